#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "catalogue/EditList.h"
#include "pages/RequiredItemsCommand.h"

namespace kestavel {
namespace {

constexpr const char* kPrefix = "https://steamcommunity.com/sharedfiles/filedetails/?id=";

// "检查依赖项" over fake EditWindow controls and real item folders: records 1 to 6 have 编码 901
// to 906, and the list shows some of them in an order of its own.
class RequiredItemsCommandTest : public test::PagesTest {
  protected:
    RequiredItemsCommandTest() {
        window.context.window.progress = ProgressVariant::AlwaysShown;
        window.progressBox.visible = true;
        window.pagePrefix.value = kPrefix;
        for (int n = 1; n <= 6; ++n) addItem(code(n));
    }
    static std::string code(int n) { return std::to_string(900 + n); }

    // The list shows these records, in this order.
    void show(const std::vector<int>& records) {
        for (const int n : records) {
            window.list.appendRow(
                {CatalogueText::fromAscii(std::to_string(n)), CatalogueText::fromAscii(code(n))});
        }
    }
    void savePageRequiring(int n, std::vector<workshop::RequiredLink> items, bool live = true) {
        workshop::ItemPage page;
        page.id = code(n);
        page.requiredItems = std::move(items);
        page.live = live;
        page.requiredDlc = {"Mass Transit"};
        page.targetBytes = 12 * 1024;
        savePage(code(n), workshop::BuildItemPage(page));
    }
    std::vector<int> highlighted() const { return window.list.highlightedRows(); }
};

TEST_F(RequiredItemsCommandTest, ReportsMissingItemsInTheOrderFirstMetAndCopiesTheirAddresses) {
    // A sorted and filtered list: record 4 is not shown, yet its 编码 is in the catalogue.
    show({3, 1, 2, 5, 6});
    savePageRequiring(3, {{"777", "Seven &amp; Co"}, {"904", "Shown nowhere"}, {"903", "Itself"}});
    savePageRequiring(1, {{"888", ""}, {"777", "Other name"}, {"902", "Two"}});
    // Record 2 has no page; record 5's page is dead and read all the same; 6 requires nothing.
    savePageRequiring(5, {{"999", "Nine"}}, false);
    savePageRequiring(6, {});
    window.list.setPicked(2, true);
    window.list.setHighlighted(4, true);
    window.shell.clipboard = "before";

    CheckRequiredItems(window.context);

    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n检查依赖项完成，共检查文档4个，缺少依赖项的MOD个数：3"
              "\r\n序号是：3，1，5"
              "\r\n缺少的依赖项3个："
              "\r\n777 Seven & Co（需要它的序号：3，1）"
              "\r\n888（需要它的序号：1）"
              "\r\n999 Nine（需要它的序号：5）"
              "\r\n没有网页文档的MOD个数：1"
              "\r\n缺少的依赖项的网页地址已复制到剪贴板。");
    EXPECT_EQ(window.shell.clipboard,
              std::string(kPrefix) + "777\n" + kPrefix + "888\n" + kPrefix + "999\n");
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 1, 3}));
    // Scrolled to the first as a find scrolls to a hit near the end: the last row, then it.
    EXPECT_EQ(window.list.madeVisible, (std::vector<int>{4, 0}));
    EXPECT_EQ(window.list.focusCount, 1);
    EXPECT_EQ(window.list.current, -1);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(window.list.isPicked(row), row == 2) << row;
    const std::vector<std::string> progress(window.progressBox.history.begin(),
                                            window.progressBox.history.end() - 1);
    EXPECT_EQ(progress, (std::vector<std::string>{
                            "正在检查依赖项，序号：3，目录名：903",
                            "正在检查依赖项，序号：1，目录名：901",
                            "正在检查依赖项，序号：2，目录名：902",
                            "正在检查依赖项，序号：5，目录名：905",
                            "正在检查依赖项，序号：6，目录名：906",
                        }));
    EXPECT_EQ(window.progressBox.value, "检查依赖项完成，共检查文档4个，缺少依赖项的MOD个数：3");
    EXPECT_TRUE(window.dialogs.asked.empty());
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
}

TEST_F(RequiredItemsCommandTest, WithNothingMissingNothingIsHighlightedOrCopied) {
    show({1, 2, 3});
    savePageRequiring(1, {{"902", "Two"}, {"906", "Six, not in the list"}});
    savePageRequiring(2, {});
    savePageRequiring(3, {{"901", "One"}});
    window.list.setHighlighted(1, true);
    window.shell.clipboard = "before";

    CheckRequiredItems(window.context);

    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n检查依赖项完成，共检查文档3个，缺少依赖项的MOD个数：0"
              "\r\n序号是："
              "\r\n缺少的依赖项0个：");
    EXPECT_EQ(window.shell.clipboard, "before");
    EXPECT_TRUE(highlighted().empty());
    EXPECT_TRUE(window.list.madeVisible.empty());
}

// Window events run between the items: a sort and a filter let through then move the rows,
// and the highlights land where the rows stand at the end.
TEST_F(RequiredItemsCommandTest, HighlightsFollowTheRowsWhereTheyStandAtTheEnd) {
    show({1, 2, 3, 4, 5, 6});
    for (int n = 1; n <= 6; ++n) savePageRequiring(n, {{n % 2 ? "700" : "701", "Missing"}});
    window.list.setPicked(0, true);
    window.list.setPicked(2, true);
    window.list.setPicked(3, true);
    window.list.setPicked(4, true);
    window.pump.atRun(3, [this] {
        window.list.reorderRows({5, 4, 3, 2, 1, 0});
        KeepPickedRows(window.list);
    });

    CheckRequiredItems(window.context);

    // Rows 5, 4, 3 and 1 were left, in that order; every record missed an item.
    ASSERT_EQ(window.list.column(0), (std::vector<std::string>{"5", "4", "3", "1"}));
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 1, 2, 3}));
    // The first row shown, not the first record checked, is scrolled to.
    EXPECT_EQ(window.list.madeVisible, (std::vector<int>{3, 0}));
    EXPECT_NE(window.resultBox.value.find("\r\n序号是：1，2，3，4，5，6\r\n"), std::string::npos)
        << window.resultBox.value;
}

TEST_F(RequiredItemsCommandTest, AStopEndsAtTheNextItemAndLeavesTheClipboard) {
    show({1, 2, 3, 4});
    for (int n = 1; n <= 4; ++n) savePageRequiring(n, {{"700", "Missing"}});
    window.shell.clipboard = "before";
    window.pump.atRun(2, [this] { window.host.requestStop(); });

    CheckRequiredItems(window.context);

    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n检查依赖项完成，共检查文档2个，缺少依赖项的MOD个数：2"
              "\r\n序号是：1，2"
              "\r\n缺少的依赖项1个："
              "\r\n700 Missing（需要它的序号：1，2）");
    EXPECT_EQ(window.shell.clipboard, "before");
    EXPECT_FALSE(window.busy.busy);
}

TEST_F(RequiredItemsCommandTest, ACatalogueThatCannotBeOpenedIsReportedAndNothingIsChecked) {
    show({1});
    savePageRequiring(1, {{"700", "Missing"}});
    DeleteFile(CataloguePath(runDirectory));

    CheckRequiredItems(window.context);

    ASSERT_EQ(window.dialogs.asked.size(), 1u);
    EXPECT_TRUE(window.dialogs.asked[0].text.starts_with("DEVodu.edb无法打开，检查依赖项未进行。"))
        << window.dialogs.asked[0].text;
    EXPECT_EQ(window.resultBox.value, "");
    EXPECT_TRUE(highlighted().empty());
    EXPECT_FALSE(window.busy.busy);
}

}  // namespace
}  // namespace kestavel

/*
 * Runs ExtractPreviewAddresses over items whose pages are saved into the fixture's workshop
 * folders and checks its effects. Those are the catalogue field and list cell it writes, the
 * progress lines, the closing count in the result box and the window's busy state. The cases cover
 * a fixture page, raw bytes kept as they are, capital and indented link lines, a link line too
 * short to cut, skipped records, a missing page and a reordered list.
 */
#include <gtest/gtest.h>

#include <string>

#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "pages/PageCommands.h"

namespace kestavel {
namespace {

class PreviewAddressTest : public test::PagesTest {
  protected:
    // The fake window's context is passed in, so every effect lands in the fakes that the
    // assertions read.
    void run() { ExtractPreviewAddresses(window.context); }
    // Builds a full item page from BuildItemPage with only the id and preview base set.
    std::string fixturePage(const std::string& id, const std::string& previewBase) {
        workshop::ItemPage item;
        item.id = id;
        item.previewBase = previewBase;
        return workshop::BuildItemPage(item);
    }
};

TEST_F(PreviewAddressTest, StoresTheAddressInRecordAndRow) {
    addItem("3000000001");
    fillList();
    const std::string base = "http://127.0.0.1:8080/ugc/943175241238290455/39F914077B539C7B/";
    savePage("3000000001", fixturePage("3000000001", base));
    run();
    // The stored address is compared as raw bytes and must equal the base with nothing cut from
    // its end.
    EXPECT_EQ(bytes(1, Field::PictureAddress), base);
    EXPECT_EQ(cell(0, Field::PictureAddress), base);
    EXPECT_EQ(window.progressBox.history,
              (std::vector<std::string>{"正在获取预览图地址，序号：1，目录名：3000000001",
                                        "获取预览图地址完成，共获取预览图地址1个"}));
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取预览图地址完成，共获取预览图地址1个");
    // The progress box must be hidden and busy mode left by the end, after being entered exactly
    // once.
    EXPECT_EQ(window.pump.runs, (std::vector<int>{1, 1000}));
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
    EXPECT_FALSE(window.progressBox.visible);
}

TEST_F(PreviewAddressTest, TheAddressIsNotConverted) {
    addItem("1");
    fillList();
    // UTF-8 bytes and character references stay exactly as in the page.
    const std::string address = "http://h/ugc/1/\xE4\xB8\xAD&amp;x/";
    savePage("1", "<link rel=\"image_src\" href=\"" + address + "?imw=200&imh=200\" />\n");
    run();
    EXPECT_EQ(bytes(1, Field::PictureAddress), address);
    EXPECT_EQ(window.list.cell(0, 4).bytes(), address);
}

TEST_F(PreviewAddressTest, CapitalsCountAndAnIndentedLinkIsReadUpToItsQuery) {
    addItem("caps");
    addItem("tab");
    fillList();
    savePage("caps",
             "<html>\r\n<LINK REL=\"IMAGE_SRC\" HREF=\"http://a/b/?imw=200&imh=200\" />\r\n");
    savePage("tab",
             "<html>\r\n\t<link rel=\"image_src\" href=\"http://a/b/?imw=200&imh=200\" />\r\n");
    run();
    EXPECT_EQ(text(1, Field::PictureAddress), "http://a/b/");
    EXPECT_EQ(text(2, Field::PictureAddress), "http://a/b/");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取预览图地址完成，共获取预览图地址2个");
}

TEST_F(PreviewAddressTest, A48ByteLinkLineStoresAnEmptyAddress) {
    addItem("1");
    fillList();
    window.list.setCell(0, 4, CatalogueText::fromAscii("stale cell"));
    // 28 marker bytes plus 20 'q' make 48 bytes, so the cut is empty. It still replaces the stale
    // cell and still counts toward the total.
    savePage("1", "<link rel=\"image_src\" href=\"" + std::string(20, 'q') + "\n");
    run();
    EXPECT_EQ(text(1, Field::PictureAddress), "");
    EXPECT_EQ(cell(0, Field::PictureAddress), "");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取预览图地址完成，共获取预览图地址1个");
}

TEST_F(PreviewAddressTest, GoneItemsKeepTheirAddressAndFilledOnesAreSkipped) {
    addItem("gone");
    addItem("filled");
    addItem("goneEmpty");
    setField(1, Field::Gone, true);
    setField(1, Field::PictureAddress, CatalogueText::fromAscii("http://old/"));
    setField(2, Field::PictureAddress, CatalogueText::fromAscii("http://kept/"));
    setField(3, Field::Gone, true);
    fillList();
    // Every record gets a page, so the kept values show skipping, not a missing page.
    for (const char* code : {"gone", "filled", "goneEmpty"}) {
        savePage(code, fixturePage(code, "http://new/" + std::string(code) + "/"));
    }
    run();
    EXPECT_EQ(text(1, Field::PictureAddress), "http://old/");
    EXPECT_EQ(text(2, Field::PictureAddress), "http://kept/");
    EXPECT_EQ(text(3, Field::PictureAddress), "");
    // The single entry is the closing line, so skipped records write no progress line.
    EXPECT_TRUE(window.progressBox.history.size() == 1u);
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取预览图地址完成，共获取预览图地址0个");
}

TEST_F(PreviewAddressTest, AMissingPageIsNotCountedButItsProgressLineIsWritten) {
    addItem("nopage");
    addItem("dead");
    fillList();
    // "nopage" has no saved page, and its progress line is written without being counted. The
    // removed-item page has no link line and is counted with an empty address.
    savePage("dead", "<html><body>There was a problem accessing the item.</body></html>");
    run();
    EXPECT_EQ(window.progressBox.history,
              (std::vector<std::string>{"正在获取预览图地址，序号：1，目录名：nopage",
                                        "正在获取预览图地址，序号：2，目录名：dead",
                                        "获取预览图地址完成，共获取预览图地址1个"}));
    EXPECT_EQ(text(2, Field::PictureAddress), "");
}

TEST_F(PreviewAddressTest, ASortedListGetsTheCellInTheRowOfItsNumber) {
    addItem("a");
    addItem("b");
    fillList();
    // After the rows are swapped, row 0 holds record 2, so the cells must follow the record
    // numbers in column 0, not the row order.
    window.list.reorderRows({1, 0});
    savePage("a", fixturePage("a", "http://a/"));
    savePage("b", fixturePage("b", "http://b/"));
    run();
    EXPECT_EQ(window.list.column(0), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(cell(0, Field::PictureAddress), "http://b/");
    EXPECT_EQ(cell(1, Field::PictureAddress), "http://a/");
}

}  // namespace
}  // namespace kestavel

/*
 * Tests the full-picture download and the full-picture check, driven through the edit list of a
 * fake window. The download reads each picked item's saved page, takes picture addresses on three
 * local servers whose base addresses serve as the markers, and saves them as numbered files in the
 * item's folder. The check highlights the picked rows whose folders hold no full picture and
 * reports their 序号 and 编码. The fixture builds rows, folders, pages and server answers, and each
 * download first queues the answer to the confirming dialog the command asks.
 */
#include "pictures/FullPictureCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "pages/PagesTestSupport.h"

namespace kestavel {
namespace {

using workshop::Answer;

// The body's size is what the replacement rule measures against 10240 bytes, and the status lets a
// large body still count as a failure.
Answer Picture(std::size_t size, char fill, int status = 200) {
    Answer answer;
    answer.status = status;
    answer.body = std::string(size, fill);
    answer.contentType = "image/jpeg";
    return answer;
}

// Three local hosts stand for the cloud host, the image host and today's image host; the pages
// name pictures on them, in the letters each test chooses.
class FullPictureTest : public test::PagesTest {
  protected:
    FullPictureTest() {
        // The views are set only after every text is final, because each view reads its text's
        // storage in markerTexts.
        for (std::size_t i = 0; i < servers.size(); ++i) markerTexts[i] = servers[i].base() + "/";
        for (std::size_t i = 0; i < servers.size(); ++i) markers[i] = markerTexts[i];
    }

    // Row n − 1 of the edit list: 序号 n and this 编码, picked unless told otherwise.
    void addRow(const std::string& code, bool picked = true) {
        // 序号 is one more than the row count, so the first row is 序号 1 at index 0, which is why the
        // pick uses n − 1.
        const int n = window.list.rowCount() + 1;
        window.list.appendRow(
            {CatalogueText::fromAscii(std::to_string(n)), CatalogueText::fromAscii(code)});
        window.list.setPicked(n - 1, picked);
    }
    // An item with its folder, its saved page and a picked row.
    void addPage(const std::string& code, const std::string& page) {
        CreateDirectory(JoinPath(workshop, code));
        savePage(code, page);
        addRow(code);
    }
    std::string address(std::size_t host, const std::string& path) const {
        return markerTexts[host] + path;
    }
    void serve(std::size_t host, const std::string& path, Answer answer) {
        // Paths are given without the leading slash so that address() and serve() share one
        // spelling: "ugc/1/A/" is served at "/ugc/1/A/" and named on the page as the base plus
        // "/ugc/1/A/".
        servers[host].setAnswer("/" + path, std::move(answer));
    }
    std::string file(const std::string& code, const std::string& name) const {
        return JoinPath(JoinPath(workshop, code), name);
    }
    std::string contents(const std::string& code, const std::string& name) const {
        return ReadWholeFile(file(code, name)).value_or("<none>");
    }
    std::vector<std::string> folder(const std::string& code) const {
        auto names = ListDirectory(JoinPath(workshop, code), ListFilter::Everything);
        // Sorted so that comparisons with expected lists do not depend on the order the directory
        // gives.
        std::sort(names.begin(), names.end());
        return names;
    }
    void download(bool confirm = true) {
        // The queued answer goes to the confirming dialog; false cancels the command before it
        // starts.
        window.dialogs.answers.push_back(confirm);
        FullPictureDownload(window.context, markers);
    }

    std::array<workshop::WorkshopServer, 3> servers;
    std::array<std::string, 3> markerTexts;
    std::array<std::string_view, 3> markers;
};

// Indexes into servers; the cloud host comes first because its pictures are numbered first.
constexpr std::size_t kCloud = 0;
constexpr std::size_t kImageHost = 1;
constexpr std::size_t kToday = 2;

TEST_F(FullPictureTest, EachAddressGivesOneFileNumberedCloudFirstThenTheImageHosts) {
    for (auto layout : {workshop::PageLayout::Classic, workshop::PageLayout::Current}) {
        const std::string code = layout == workshop::PageLayout::Classic ? "100" : "200";
        workshop::ItemPage page;
        page.layout = layout;
        // Each picture stands on three lines of the page.
        page.pictures = {
            address(kImageHost, "ugc/" + code + "/A/"), address(kCloud, "ugc/" + code + "/B/"),
            address(kToday, "ugc/" + code + "/C/"), address(kImageHost, "ugc/" + code + "/D/")};
        addPage(code, workshop::BuildItemPage(page));
        serve(kImageHost, "ugc/" + code + "/A/", Picture(20000, 'a'));
        serve(kCloud, "ugc/" + code + "/B/", Picture(20000, 'b'));
        serve(kToday, "ugc/" + code + "/C/", Picture(20000, 'c'));
        serve(kImageHost, "ugc/" + code + "/D/", Picture(20000, 'd'));
    }
    download();
    // The page order is A, B, C, D on the image host, cloud, today's host and image host, so the
    // files run B, A, D, C: cloud first, then the image host in page order, then today's host.
    for (const std::string code : {"100", "200"}) {
        EXPECT_EQ(contents(code, code + "_pic1.jpg"), std::string(20000, 'b')) << code;
        EXPECT_EQ(contents(code, code + "_pic2.jpg"), std::string(20000, 'a')) << code;
        EXPECT_EQ(contents(code, code + "_pic3.jpg"), std::string(20000, 'd')) << code;
        EXPECT_EQ(contents(code, code + "_pic4.jpg"), std::string(20000, 'c')) << code;
        // A stands on three lines of the page yet is fetched once.
        EXPECT_EQ(servers[kImageHost].requestCount("/ugc/" + code + "/A/"), 1u);
    }
    EXPECT_EQ(window.resultBox.value,
              "\r\n正在统计数据...\r\n正在下载图片...\r\n下载完成，共下载图片8个。");
    EXPECT_EQ(window.progressBox.value, "\r\n下载完成，共下载图片8个。");
    // Item 200 is 序号 2, and its third file holds D.
    EXPECT_NE(std::find(window.progressBox.history.begin(), window.progressBox.history.end(),
                        "正在下载图片，序号：2，目录名：200，文件名：200_pic3.jpg"),
              window.progressBox.history.end());
    // The command enters the busy state once and leaves it when it ends.
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
}

TEST_F(FullPictureTest, ALineGivesOnlyItsFirstCompleteAddressWhateverItsLetters) {
    std::string upper = address(kImageHost, "ugc/5/E/");
    // Only the first four letters, the scheme, are upper-cased; the address must still be found.
    std::transform(upper.begin(), upper.begin() + 4, upper.begin(), ::toupper);  // "HTTP"
    // On the first line the href address comes first, so F is never fetched; "ugc/7" has no
    // closing slash and is not taken as a complete address, so the server sees one request.
    addPage("100", "<a href=\"" + upper + "\">" + address(kImageHost, "ugc/6/F/") + "</a>\n" +
                       "<img src=\"" + address(kImageHost, "ugc/7") + "\">\n");
    serve(kImageHost, "ugc/5/E/", Picture(20000, 'e'));
    serve(kImageHost, "ugc/6/F/", Picture(20000, 'f'));
    download();
    EXPECT_EQ(contents("100", "100_pic1.jpg"), std::string(20000, 'e'));
    EXPECT_EQ(servers[kImageHost].requestCount(), 1u);
    EXPECT_EQ(folder("100"), (std::vector<std::string>{"100.info.txt", "100_pic1.jpg"}));
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n下载完成，共下载图片1个。"));
}

// A picture replaces the old one of its number only when it is larger than 10240 bytes and
// came with a success; every fetched address counts, and nothing but the pictures is left.
TEST_F(FullPictureTest, OnlyALargeSuccessfulPictureReplacesTheOldOne) {
    struct Case {
        const char* code;
        Answer answer;
        bool replaced;
    };
    Answer dropped = Picture(30000, 'n');
    dropped.drop = true;
    // 10241 replaces and 10240 does not, so the size bound is strict; an empty body, a 404 and a
    // dropped connection all keep the old file.
    const Case cases[] = {
        {"101", Picture(10241, 'n'), true},
        {"102", Picture(1000, 'n'), false},
        {"103", Picture(5000, 'n'), false},
        {"104", Picture(10240, 'n'), false},
        {"105", Picture(0, 'n'), false},
        {"106", Picture(30000, 'n', 404), false},
        {"107", dropped, false},
    };
    for (const Case& c : cases) {
        addPage(c.code,
                "<img src=\"" + address(kToday, std::string("ugc/") + c.code + "/P/") + "\">");
        dir.write(std::string("workshop/") + c.code + "/" + c.code + "_pic1.jpg", "old picture");
        serve(kToday, std::string("ugc/") + c.code + "/P/", c.answer);
    }
    // Neither 108, with no pictures, nor 109, with no folder and no page, adds to the count.
    addPage("108", "<html>no pictures</html>");
    addRow("109");  // no folder and no page
    download();
    for (const Case& c : cases) {
        const std::string code = c.code;
        EXPECT_EQ(contents(code, code + "_pic1.jpg"), c.replaced ? c.answer.body : "old picture")
            << code;
        // Only the page and the picture remain, so no partial or temporary file is left behind.
        EXPECT_EQ(folder(code), (std::vector<std::string>{code + ".info.txt", code + "_pic1.jpg"}))
            << code;
    }
    EXPECT_EQ(folder("108"), std::vector<std::string>{"108.info.txt"});
    // Seven counts every fetched address, including those whose picture was not kept.
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n下载完成，共下载图片7个。"))
        << window.resultBox.value;
}

TEST_F(FullPictureTest, NothingPickedOrCancelledFetchesNothing) {
    addPage("100", "<img src=\"" + address(kCloud, "ugc/1/A/") + "\">");
    serve(kCloud, "ugc/1/A/", Picture(20000, 'a'));
    download(false);
    // A cancel leaves no text and never enters the busy state; the question itself begins with six
    // spaces.
    EXPECT_EQ(window.resultBox.value, "");
    EXPECT_EQ(window.busy.entered, 0);
    EXPECT_EQ(window.dialogs.asked.at(0).text.substr(0, 6), "      ");

    // With no row picked, the command stops after counting and makes no request.
    window.list.setPicked(0, false);
    download();
    EXPECT_EQ(window.resultBox.value, "\r\n正在统计数据...\r\n请选择至少一项进行下载。");
    EXPECT_EQ(window.progressBox.value, "请选择至少一项进行下载。");
    EXPECT_EQ(servers[kCloud].requestCount(), 0u);
    EXPECT_FALSE(window.busy.busy);
}

TEST_F(FullPictureTest, AStopCutsThePicturesInFlightAndKeepsTheEndedOne) {
    for (const std::string code : {"100", "200", "300", "400", "500", "600"}) {
        addPage(code, "<img src=\"" + address(kCloud, "ugc/" + code + "/A/") + "\">");
        Answer picture = Picture(20000, code[0]);
        // Only the first answers at once: the next ones are in flight at the stop.
        if (code != "100") picture.delay = std::chrono::seconds(20);
        serve(kCloud, "ugc/" + code + "/A/", picture);
    }
    // The stop is asked for on the first pump run after 100's picture exists.
    window.pump.onRun = [this] {
        if (PathExists(file("100", "100_pic1.jpg"))) window.host.requestStop();
    };
    download();
    EXPECT_TRUE(PathExists(file("100", "100_pic1.jpg")));
    for (const std::string code : {"200", "300", "400", "500", "600"}) {
        EXPECT_EQ(folder(code), std::vector<std::string>{code + ".info.txt"}) << code;
    }
    // Four at once at most, and none started after the stop.
    EXPECT_LE(servers[kCloud].requestCount(), 5u);
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n下载完成，共下载图片1个。"));
}

class FullPictureCheckTest : public FullPictureTest {
  protected:
    std::vector<int> highlighted() const { return window.list.highlightedRows(); }
    bool anyPicked() const {
        for (int row = 0; row < window.list.rowCount(); ++row) {
            if (window.list.isPicked(row)) return true;
        }
        return false;
    }
};

TEST_F(FullPictureCheckTest, HighlightsAndListsThePickedItemsWithoutFullPictures) {
    // The name matches whatever the letters' case, and a .tmp.jpg name counts as a picture, while
    // 700's .jpg.tmp name does not.
    dir.write("workshop/100/100_Pic1.JPG", "picture");
    dir.write("workshop/200/200_pic3.tmp.jpg", "left over");  // counts as a full picture
    dir.write("workshop/300/300.jpg", "only the preview");
    dir.write("workshop/600/600.jpg", "only the preview");
    dir.write("workshop/700/700_pic1.jpg.tmp", "a download a kill cut short");
    addRow("100");
    addRow("200");
    addRow("300");
    addRow("400");  // no folder
    // 600 is not picked, so it is neither reported nor kept highlighted, even though row 4 was
    // highlighted before.
    addRow("600", false);
    addRow("700");
    window.list.setHighlighted(4, true);
    FullPictureCheck(window.context);
    // Rows 2, 3 and 5 are 序号 3, 4 and 6; every pick is cleared, and the last highlighted row is
    // scrolled into view.
    EXPECT_EQ(highlighted(), (std::vector<int>{2, 3, 5}));
    EXPECT_FALSE(anyPicked());
    EXPECT_EQ(
        window.resultBox.value,
        "\r\n正在统计数据...\r\n正在检查是否下载过网页全图..."
        "\r\n已检测完毕，共有3个MOD未下载网页全图。\r\n序号是：3，4，6\r\n编码是：300，400，700");
    EXPECT_EQ(window.progressBox.value, "\r\n已检测完毕，共有3个MOD未下载网页全图。");
    EXPECT_EQ(window.list.madeVisible.back(), 5);
    EXPECT_EQ(window.list.focusCount, 1);
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
}

// A sort let through by the pause after the pick marks were read moves the rows: the rows of
// the items without full pictures are highlighted where they stand then.
TEST_F(FullPictureCheckTest, HighlightsTheItemsRowsWhereASortHasMovedThem) {
    dir.write("workshop/100/100_pic1.jpg", "picture");
    addRow("100");
    addRow("200");
    addRow("300");
    // At the second pump run the rows are reversed, so 300 stands at row 0 and 200 at row 1, while
    // the report keeps 序号 order.
    window.pump.atRun(2, [this] { window.list.reorderRows({2, 1, 0}); });
    FullPictureCheck(window.context);
    std::vector<std::string> highlightedCodes;
    for (int row : highlighted()) highlightedCodes.push_back(window.list.column(1)[row]);
    EXPECT_EQ(highlightedCodes, (std::vector<std::string>{"300", "200"}));
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n序号是：2，3\r\n编码是：200，300"));
}

TEST_F(FullPictureCheckTest, WithEveryPictureThereOrNothingPickedItListsNothing) {
    dir.write("workshop/100/100_pic1.jpg", "picture");
    addRow("100");
    addRow("200", false);
    window.list.setHighlighted(1, true);
    FullPictureCheck(window.context);
    // With every picked item holding a picture, the old highlight on the unpicked row is cleared.
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n已检测完毕，共有0个MOD未下载网页全图。"));
    EXPECT_TRUE(highlighted().empty());

    window.resultBox.value.clear();
    window.list.setHighlighted(1, true);
    // The first check cleared the picks, so this run stops with the prompt and leaves the
    // highlight as it was set.
    FullPictureCheck(window.context);
    EXPECT_EQ(window.resultBox.value, "\r\n正在统计数据...\r\n请选择至少一项进行更新。");
    EXPECT_EQ(highlighted(), std::vector<int>{1});
}

}  // namespace
}  // namespace kestavel

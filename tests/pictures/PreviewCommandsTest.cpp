/*
 * Tests for the preview picture download and refresh commands, run against a local workshop server
 * that answers per path. The fixture adds catalogue items whose picture address points at the
 * server's /ugc/<code>/, queues a dialog answer before each command runs, and wires fake hour
 * boxes and a backup check box into the window context. Download tries the variant suffixes
 * 637x358.resizedimage, 512x0.resizedimage and the bare address in that order and keeps the first
 * one answered with status 200. Refresh works over the ticked edit list rows, filters files by age
 * in hours and replaces an old picture by a size rule, sometimes keeping a backup. Assertions read
 * the result box, the progress box history, the busy counter and the server's request counts.
 */
#include "pictures/PreviewCommands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <ctime>

#include "WorkshopServer.h"
#include "pages/PagesTestSupport.h"
#include "pictures/PreviewFiles.h"
#include "platform/HttpClient.h"
#include "support/ShortTimeouts.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;
using workshop::Answer;

// Status defaults to 200; the tests pass other statuses to make a variant fail.
Answer Picture(std::string body, int status = 200) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = "image/jpeg";
    return answer;
}

class PreviewTest : public test::PagesTest {
  protected:
    // An item whose address is served at /ugc/<code>/ plus the variant suffix.
    int addPictureItem(const std::string& code, bool withFolder = true) {
        const int n = addItem(code, withFolder);
        // The stored address is base(code), which ends in a slash, so a variant suffix can be
        // appended straight onto it.
        setField(n, Field::PictureAddress, CatalogueText::fromAscii(base(code)));
        return n;
    }
    std::string base(const std::string& code) const { return server.base() + "/ugc/" + code + "/"; }
    // An empty suffix serves the bare address itself.
    void serveVariant(const std::string& code, const std::string& suffix, Answer answer) {
        server.setAnswer("/ugc/" + code + "/" + suffix, std::move(answer));
    }
    PreviewFiles files(const std::string& code) const {
        return PreviewFiles::of(workshop, CatalogueText::fromAscii(code));
    }
    std::string contents(const std::string& path) const {
        return ReadWholeFile(path).value_or("<none>");
    }
    void download(bool confirm = true) {
        // The command asks for confirmation before doing anything, so the answer has to be queued
        // first; false makes it cancel.
        window.dialogs.answers.push_back(confirm);
        PreviewDownload(window.context);
    }
    // Ticks the rows of these codes in an edit list that holds the catalogue's rows.
    void pickInEditList(std::initializer_list<std::string> codes) {
        auto catalogue = openCatalogue();
        // Record numbers start at 1; each row holds the record number as text and the item code.
        for (int n = 1; n <= catalogue->recordCount(); ++n) {
            catalogue->goToRecord(n);
            const CatalogueText code = std::get<CatalogueText>(catalogue->read(Field::Code));
            window.list.appendRow({CatalogueText::fromAscii(std::to_string(n)), code});
            for (const std::string& picked : codes) {
                // The row just appended is the last one, so that is the one ticked.
                if (picked == code.bytes()) window.list.setPicked(window.list.rowCount() - 1, true);
            }
        }
    }
    void refresh(const std::string& least = "", const std::string& most = "", bool backup = true) {
        leastHours.value = least;
        mostHours.value = most;
        keepBackup.checked = backup;
        // Refresh also asks for confirmation, and every call here says yes.
        window.dialogs.answers.push_back(true);
        PreviewRefresh(window.context);
    }
    static void age(const std::string& path, std::chrono::seconds old) {
        // Access and modification times are both set to the given age before now, which is what
        // the hour window in refresh measures.
        const std::time_t when = std::time(nullptr) - old.count();
        utimbuf times{when, when};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    // The progress box value holds the last status line shown, which is the final summary after a
    // command.
    std::string lastSummary() const { return window.progressBox.value; }

    workshop::WorkshopServer server;
    test::FakeTextBox leastHours;
    test::FakeTextBox mostHours;
    test::FakeCheckBox keepBackup;

    void SetUp() override {
        // The context keeps pointers to these fixture fields, so they must live as long as the
        // test.
        window.context.window.leastHours = &leastHours;
        window.context.window.mostHours = &mostHours;
        window.context.window.keepPreviewBackup = &keepBackup;
    }
};

TEST_F(PreviewTest, DownloadTakesTheFirstVariantThatAnswers) {
    addPictureItem("100");
    addPictureItem("200");
    addPictureItem("300");
    // Item 100 gets the large variant; 200's large one answers 503 and 300's answers 429, so 200
    // falls to medium and 300, with no medium, falls to the bare address.
    serveVariant("100", "637x358.resizedimage", Picture("large-100"));
    serveVariant("100", "512x0.resizedimage", Picture("medium-100"));
    serveVariant("200", "637x358.resizedimage", Picture("busy", 503));
    serveVariant("200", "512x0.resizedimage", Picture("medium-200"));
    serveVariant("300", "637x358.resizedimage", Picture("slow down", 429));
    serveVariant("300", "", Picture("plain-300"));
    addPictureItem("400");
    // A 404 with an HTML body is still a failure, so the error page is never stored and 400 takes
    // the medium variant.
    serveVariant("400", "637x358.resizedimage", Picture("<html>no such picture</html>", 404));
    serveVariant("400", "512x0.resizedimage", Picture("medium-400"));
    download();
    EXPECT_EQ(contents(files("100").picture), "large-100");
    EXPECT_EQ(contents(files("200").picture), "medium-200");
    EXPECT_EQ(contents(files("300").picture), "plain-300");
    EXPECT_EQ(contents(files("400").picture), "medium-400");
    // The result box gets two CRLFs before the summary, while the progress box holds the summary
    // alone.
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载预览图完成，共下载预览图4个");
    EXPECT_EQ(lastSummary(), "下载预览图完成，共下载预览图4个");
    EXPECT_EQ(window.progressBox.history.front(), "准备下载...");
    // Progress lines give the row number and the folder name of each item being downloaded.
    EXPECT_EQ(window.progressBox.history[1], "正在下载预览图，序号：1，目录名：100");
    EXPECT_FALSE(window.progressBox.visible);
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
    EXPECT_EQ(window.pump.runs.back(), 1000);
}

TEST_F(PreviewTest, DownloadSkipsPicturesThatExistAndItemsWithoutAddress) {
    addPictureItem("100");
    addItem("200");  // no address
    // A picture already on disk is kept even if its contents are bad; together with the item that
    // has no address this leaves nothing to fetch, so no request is made and the count is 0.
    dir.write("workshop/100/100.jpg", "broken but present");
    serveVariant("100", "637x358.resizedimage", Picture("new"));
    download();
    EXPECT_EQ(contents(files("100").picture), "broken but present");
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载预览图完成，共下载预览图0个");
}

TEST_F(PreviewTest, AGoneItemStartsAtTheMediumVariant) {
    const int n = addPictureItem("100");
    // A gone item skips the large variant entirely: it is never requested.
    setField(n, Field::Gone, true);
    serveVariant("100", "637x358.resizedimage", Picture("large"));
    serveVariant("100", "512x0.resizedimage", Picture("medium"));
    download();
    EXPECT_EQ(contents(files("100").picture), "medium");
    EXPECT_EQ(server.requestCount("/ugc/100/637x358.resizedimage"), 0u);
}

TEST_F(PreviewTest, FailuresAreReportedAndLeaveNoFile) {
    addPictureItem("100");
    addPictureItem("111");
    addPictureItem("150");
    // 100 and 111 have nothing served; 222 is served, but with no folder it cannot be written.
    addPictureItem("222", false);  // its folder is missing: the picture cannot be stored
    serveVariant("150", "", Picture("plain"));
    serveVariant("222", "", Picture("plain"));
    download();
    EXPECT_FALSE(PathExists(files("100").picture));
    EXPECT_FALSE(PathExists(files("111").picture));
    EXPECT_EQ(contents(files("150").picture), "plain");
    // The count of 4 includes the three failures; failures are listed by row number (1, 2, 4) and
    // by code.
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载预览图完成，共下载预览图4个\r\n\r\n其中下载失败3个，序号是：\r\n1，2，4"
              "\r\n\r\n编码是：\r\n100，111，222");
    // The failed item's folder is left empty, so no partial or temporary file remains.
    EXPECT_TRUE(ListDirectory(JoinPath(workshop, "100"), ListFilter::Everything).empty());
}

TEST_F(PreviewTest, CancelledDownloadDoesNothing) {
    addPictureItem("100");
    serveVariant("100", "637x358.resizedimage", Picture("large"));
    download(false);
    EXPECT_FALSE(PathExists(files("100").picture));
    // Saying no means the busy state is never entered.
    EXPECT_EQ(window.busy.entered, 0);
    EXPECT_EQ(window.dialogs.asked[0].text.substr(0, 6), "      ");
    // The download prompt has an ASCII full stop at this point, while the refresh prompt has a
    // full-width one.
    EXPECT_NE(window.dialogs.asked[0].text.find("假死现象.如果"), std::string::npos);
}

TEST_F(PreviewTest, RefreshOfAnIdenticalPictureLeavesTheFileButCountsIt) {
    addPictureItem("100");
    dir.write("workshop/100/100.jpg", std::string(3000, 'p'));
    // At 100 hours old with both hour boxes empty, the file is inside the window and gets fetched.
    age(files("100").picture, 100h);
    const auto before = test::LastWriteTime(files("100").picture);
    serveVariant("100", "637x358.resizedimage", Picture(std::string(3000, 'p')));
    pickInEditList({"100"});
    refresh();
    // The fresh bytes equal the old ones, so the file keeps its write time and no temporary or
    // backup file is left, yet it still counts as downloaded.
    EXPECT_EQ(test::LastWriteTime(files("100").picture), before);
    EXPECT_FALSE(PathExists(files("100").temporary));
    EXPECT_FALSE(PathExists(files("100").backup));
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n\r\n更新预览图完成，共下载预览图1个"));
    EXPECT_NE(window.dialogs.asked[0].text.find("假死现象。如果"), std::string::npos);
}

// From the cases: a larger fresh picture replaces the old one and a backup is kept only when the
// box is ticked; a smaller one replaces it only when over 1024 bytes, and then the backup is kept
// even with the box unticked.
TEST_F(PreviewTest, RefreshReplacesByTheSizeRule) {
    struct Case {
        const char* what;
        std::size_t oldSize;
        std::string fresh;
        bool backupBox;
        bool replaced;
        bool backupKept;  // the old picture stands at the backup name afterwards
    };
    const Case cases[] = {
        {"larger, backup box ticked", 2000, std::string(3000, 'n'), true, true, true},
        {"larger, backup box not ticked", 2000, std::string(3000, 'n'), false, true, false},
        {"smaller but over 1024 bytes keeps a backup anyway", 3000, std::string(2000, 'n'), false,
         true, true},
        {"a short error page", 3000, "<html>error</html>", true, false, false},
        {"exactly 1024 bytes and smaller", 3000, std::string(1024, 'n'), true, false, false},
    };
    for (const Case& c : cases) {
        PreviewFiles f = files("100");
        // The item and its ticked row are added on the first pass only; later passes reuse them
        // and rewrite the files.
        if (window.list.rowCount() == 0) {
            addPictureItem("100");
            pickInEditList({"100"});
        }
        const std::string old(c.oldSize, 'o');
        WriteWholeFile(f.picture, old);
        // A backup written beforehand shows whether the command touched it: left alone it still
        // reads "an older backup".
        WriteWholeFile(f.backup, "an older backup");
        serveVariant("100", "637x358.resizedimage", Picture(c.fresh));
        refresh("", "", c.backupBox);
        EXPECT_EQ(contents(f.picture), c.replaced ? c.fresh : old) << c.what;
        if (c.backupKept) {
            EXPECT_EQ(contents(f.backup), old) << c.what;
        } else if (c.replaced) {
            EXPECT_FALSE(PathExists(f.backup)) << c.what;
        } else {
            EXPECT_EQ(contents(f.backup), "an older backup") << c.what;
        }
        EXPECT_FALSE(PathExists(f.temporary)) << c.what;
    }
}

TEST_F(PreviewTest, RefreshFetchesOnlyPicturesInsideTheHourWindow) {
    struct Case {
        const char* least;
        const char* most;
        std::chrono::seconds age;
        bool fetched;
    };
    // With 24 and 48, an age of 23h59m is too young and 49h too old, while 24h and 48h30m are
    // inside. With 5 in the first box and the second empty, a 100 hour old file is not fetched.
    const Case cases[] = {
        {"", "", 1h, true},       {"24", "48", 23h + 59min, false},
        {"24", "48", 24h, true},  {"24", "48", 48h + 30min, true},
        {"24", "48", 49h, false}, {"5", "", 100h, false},
    };
    addPictureItem("100");
    pickInEditList({"100"});
    // 5000 fresh bytes against the old file's 2000 mean each fetch replaces it, so every pass
    // rewrites and re-ages the picture.
    serveVariant("100", "637x358.resizedimage", Picture(std::string(5000, 'n')));
    for (const Case& c : cases) {
        WriteWholeFile(files("100").picture, std::string(2000, 'o'));
        age(files("100").picture, c.age);
        // Request counts pile up across passes, so only the rise during this pass is compared.
        const std::size_t before = server.requestCount();
        refresh(c.least, c.most);
        EXPECT_EQ(server.requestCount() > before, c.fetched) << c.least << "/" << c.most;
        EXPECT_EQ(window.progressBox.value,
                  std::string("更新预览图完成，共下载预览图") + (c.fetched ? "1" : "0") + "个");
    }
}

TEST_F(PreviewTest, RefreshFetchesMissingPicturesAndReportsFailures) {
    addPictureItem("100");
    addPictureItem("111");
    addPictureItem("222");
    // 100 has no file and no large variant, so it gets the medium one. 111 has nothing served. 222
    // has a file but nothing served, so its refresh fails and the old file stays.
    serveVariant("100", "512x0.resizedimage", Picture("medium"));
    dir.write("workshop/222/222.jpg", std::string(2000, 'o'));
    pickInEditList({"100", "111", "222"});
    refresh();
    EXPECT_EQ(contents(files("100").picture), "medium");
    EXPECT_FALSE(PathExists(files("111").picture));
    EXPECT_EQ(contents(files("222").picture), std::string(2000, 'o'));
    // All three picked rows count as downloaded, and failures are listed by row number and code
    // after the status lines the refresh adds.
    EXPECT_EQ(window.resultBox.value,
              "\r\n正在统计数据...\r\n正在下载图片...\r\n\r\n更新预览图完成，共下载预览图3个"
              "\r\n\r\n其中更新失败2个，序号是：\r\n2，3\r\n\r\n编码是：\r\n111，222");
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
    // Refresh reports through the result box only and never touches the progress box.
    EXPECT_FALSE(window.progressBox.visible);  // never shown or hidden by the refresh
}

TEST_F(PreviewTest, RefreshWithoutPicksAsksForOne) {
    addPictureItem("100");
    pickInEditList({});
    refresh();
    // With nothing ticked, the command stops after its counting line and asks for a pick, leaving
    // the busy state off.
    EXPECT_EQ(window.resultBox.value, "\r\n正在统计数据...\r\n请选择至少一项进行更新。");
    EXPECT_FALSE(window.busy.busy);
}

TEST_F(PreviewTest, EachPickedRowGetsItsOwnItemsPictureInAnyOrder) {
    addPictureItem("100");
    addPictureItem("200");
    addPictureItem("300");
    for (const char* code : {"100", "200", "300"}) {
        serveVariant(code, "637x358.resizedimage", Picture(std::string("picture of ") + code));
    }
    pickInEditList({"100", "300"});
    // As after a sort and "显示选择项目": the rows stand in another order and row 2 is gone.
    window.list.reorderRows({2, 0});
    refresh();
    EXPECT_EQ(contents(files("100").picture), "picture of 100");
    EXPECT_EQ(contents(files("300").picture), "picture of 300");
    EXPECT_FALSE(PathExists(files("200").picture));
}

}  // namespace
}  // namespace kestavel

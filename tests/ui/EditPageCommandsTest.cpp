/*
 * Clicks the edit window's real buttons — "按钮_更新文档" to fetch saved item pages again, "按钮_提取分类" to
 * read categories and dates from them, "按钮_检查依赖" to find required items missing from the catalogue
 * — over a catalogue and item folders in a temporary directory, with a local server answering the
 * fetches. open builds one record and one folder per code, then shows the main window and opens
 * the edit window. The helpers write pages with chosen modification times and read back the result
 * box, the progress box, the list cells and the stored fields. pump hooks act partway through a
 * command, such as closing the window or sorting the list, and dialogs.answers must hold the reply
 * to a confirmation before the click that asks it.
 */
#include <utime.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "catalogue/DisplayText.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/PageDocument.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "platform/SqliteDatabase.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/ShortTimeouts.h"
#include "support/TempDir.h"
#include "ui/EditWindow.h"
#include "ui/ItemListView.h"
#include "ui/MainWindow.h"
#include "ui/ServedWindows.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;

// The result box's starting text; a command that writes nothing leaves results() equal to it.
constexpr const char* kWelcome = "本窗口为信息显示窗口，欢迎使用！";
// Ends the fetch command's summary; it starts with its own line break.
constexpr const char* kReextract =
    "\r\n请关闭此编辑窗口并在主窗口中重新获取MOD信息，否则更新的文档信息无法生效。";

// EditWindow's "更新网页文档" and "提取分类及时间", clicked on the real window over a catalogue of
// items whose pages lie in their folders and are answered by a local server.
class EditPageCommandsTest : public test::ServedWindows {
  protected:
    // Record n has 编码 codes[n − 1] and an item folder; `fill` may set further fields.
    void open(const std::vector<std::string>& codes,
              const std::function<void(ModCatalogue&)>& fill = {}) {
        // The inner block ends the catalogue handle before showMainWindow, so the windows open
        // over the finished records.
        test::MakeEmptyCatalogue(CataloguePath(dir.path()));
        {
            auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
            for (std::size_t i = 0; i < codes.size(); ++i) {
                // Records are numbered from 1: codes[i] becomes record i + 1. AddRecord's result
                // is not checked here.
                test::AddRecord(*catalogue, static_cast<std::int64_t>(i + 1),
                                CatalogueText::fromAscii(codes[i]));
                // Each code gets a folder under workshop, where ItemFolder finds its page and
                // temporary page.
                CreateDirectory(JoinPath(workshop, codes[i]));
            }
            // fill runs after all records exist and before any window opens.
            if (fill) fill(*catalogue);
        }
        showMainWindow();
        openEditWindow();
    }

    std::string pagePath(const std::string& code) const {
        return ItemFolder(workshop, CatalogueText::fromAscii(code)).page();
    }
    std::string temporaryPath(const std::string& code) const {
        return ItemFolder(workshop, CatalogueText::fromAscii(code)).temporaryPage();
    }
    std::string pageOf(const std::string& code) const {
        // "<no page>" makes a missing file compare unequal to any built page.
        return ReadWholeFile(pagePath(code)).value_or("<no page>");
    }
    static void setWritten(const std::string& path, std::time_t when) {
        // Sets both access and modification time to when; the hour bounds and the year of a
        // yearless date read the modification time.
        utimbuf times{when, when};
        ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
    }
    void savePage(const std::string& code, const std::string& body, std::chrono::seconds age = 0s) {
        ASSERT_TRUE(WriteWholeFile(pagePath(code), body));
        // An age of 0s stamps the page as written now; 30h puts it 30 hours back.
        setWritten(pagePath(code), std::time(nullptr) - age.count());
    }
    static std::string livePage(const std::string& code, const std::string& title) {
        workshop::ItemPage page;
        page.id = code;
        page.title = title;
        // Equal code and title give equal bytes, so comparing a saved page with livePage(code,
        // "Fresh") or livePage(code, "Old") tells whether it was replaced.
        page.targetBytes = 6 * 1024;
        return workshop::BuildItemPage(page);
    }

    void savePageRequiring(const std::string& code, std::vector<workshop::RequiredLink> items) {
        workshop::ItemPage page;
        page.id = code;
        // A page in the 2025 layout that lists the required items, each as an id and a name.
        page.layout = workshop::PageLayout::Current2025;
        page.requiredItems = std::move(items);
        page.targetBytes = 16 * 1024;
        savePage(code, workshop::BuildItemPage(page));
    }
    // The address form that the required-items check puts on the clipboard.
    std::string pageAddress(const std::string& id) const { return server.pagePrefix() + id; }

    void click(const char* button) {
        auto* found = edit->findChild<QPushButton*>(QString::fromUtf8(button));
        // A failed ASSERT here returns only from click, so the test goes on without the click.
        ASSERT_TRUE(found) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    void tickAll() {
        for (int row = 0; row < edit->list()->rowCount(); ++row) edit->list()->setPicked(row, true);
    }
    void setBounds(const char* least, const char* most) {
        // Both bounds are hours; an empty field leaves that bound unset.
        edit->findChild<QLineEdit*>(QStringLiteral("编辑框_最少时间"))
            ->setText(QString::fromUtf8(least));
        edit->findChild<QLineEdit*>(QStringLiteral("编辑框_最多时间"))
            ->setText(QString::fromUtf8(most));
    }
    void refresh() {
        // The fetch command asks for confirmation first; true is queued for it before the click.
        dialogs.answers.push_back(true);
        click("按钮_更新文档");
    }

    std::string results() const { return edit->context().window.resultBox->text(); }
    std::string progress() const { return edit->context().window.progressBox->text(); }
    std::string cell(int row, int column) const {
        // Cells hold GB18030 bytes and are converted so they compare with UTF-8 literals.
        return Gb18030ToUtf8(edit->list()->cell(row, column));
    }
    bool mainIdle() const {
        // The main window's 按钮_新建索引 being enabled is taken to mean that no command holds the main
        // window.
        return main->findChild<QPushButton*>(QStringLiteral("按钮_新建索引"))->isEnabled();
    }
    // A stored field as its display text, UTF-8.
    std::string stored(int n, Field field) const {
        // Reopens the catalogue on each call to read what was committed; EXPECT rather than ASSERT
        // lets a failed open return "".
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
        EXPECT_TRUE(catalogue && catalogue->goToRecord(n));
        return catalogue ? Gb18030ToUtf8(DisplayText(catalogue->read(field))) : "";
    }
};

TEST_F(EditPageCommandsTest, TheHourWindowChoosesTheSavedPagesFetchedAgain) {
    // Saved live pages of these ages, and a fifth item without a page.
    const std::vector<std::string> codes = {"801", "802", "803", "804", "805"};
    // Ages straddle the bounds: 23h59m just under 24, 24h1m just over, 48h1m just over 48, 49h1m
    // over it.
    const std::chrono::seconds ages[] = {23h + 59min, 24h + 1min, 48h + 1min, 49h + 1min};
    open(codes);
    for (const std::string& code : codes) server.setPage(code, livePage(code, "Fresh " + code));
    struct Case {
        const char* least;
        const char* most;
        std::array<bool, 5> fetched;
    };
    // With 24 and 48, only pages older than 24 h and younger than 48 h are fetched (802, 803),
    // plus 805 with no page, giving 3. A lower bound without an upper fetches only the missing
    // page, while empty or zero bounds fetch all five.
    const Case cases[] = {
        {"24", "48", {false, true, true, false, true}},
        {"5", "", {false, false, false, false, true}},  // L without U: only the missing page
        {"", "", {true, true, true, true, true}},
        {"0", "0", {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.least) + "/" + c.most);
        // Pages are reset each case, because the case before replaced some of them.
        for (std::size_t i = 0; i < 4; ++i) savePage(codes[i], livePage(codes[i], "Old"), ages[i]);
        DeleteFile(pagePath(codes[4]));
        tickAll();
        setBounds(c.least, c.most);
        refresh();
        int fetched = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::string expected =
                c.fetched[i] ? livePage(codes[i], "Fresh " + codes[i]) : livePage(codes[i], "Old");
            EXPECT_EQ(pageOf(codes[i]), expected) << codes[i];
            // No temporary page is left behind, whether the copy was kept or not.
            EXPECT_FALSE(PathExists(temporaryPath(codes[i])));
            fetched += c.fetched[i] ? 1 : 0;
        }
        EXPECT_TRUE(results().ends_with("\r\n\r\n更新网页文档完成，共下载文档" +
                                        std::to_string(fetched) + "个" + kReextract))
            << results();
        EXPECT_TRUE(mainIdle());
    }
}

TEST_F(EditPageCommandsTest, FreshCopiesThatAreNotCompleteLivePagesLeaveTheSavedPage) {
    const std::vector<std::string> codes = {"901", "902", "903", "904", "905", "906", "907"};
    open(codes);
    for (std::size_t i = 0; i < 6; ++i) savePage(codes[i], livePage(codes[i], "Old"), 30h);
    // A saved page that is dead is neither fetched nor counted.
    savePage(codes[6], workshop::BuildRemovedItemPage(codes[6], 4096), 30h);
    // A body far too short to be a complete live page.
    server.setPage(codes[0], "ab");
    // An overloaded or failing server's error pages.
    for (const auto& [i, status] : {std::pair{1, 503}, std::pair{2, 429}}) {
        workshop::Answer error;
        error.status = status;
        error.body = std::string(5000, 'x');
        server.setPage(codes[static_cast<std::size_t>(i)], error);
    }
    workshop::Answer cut;
    cut.body = livePage(codes[3], "Fresh");
    // The whole fresh page, with drop set on the answer.
    cut.drop = true;
    server.setPage(codes[3], cut);
    // Today's removed-item page holds the session marker but is dead all the same.
    server.setPage(codes[4], workshop::BuildRemovedItemPage(codes[4], 4096, "\r\n",
                                                            workshop::PageLayout::Current));
    server.setPage(codes[5], livePage(codes[5], "Fresh"));
    tickAll();
    refresh();

    // None of the first five fresh copies replaced its saved page; the fifth was dead, the others
    // failed.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pageOf(codes[i]), livePage(codes[i], "Old")) << codes[i];
    }
    EXPECT_EQ(pageOf(codes[5]), livePage(codes[5], "Fresh"));
    EXPECT_EQ(pageOf(codes[6]), workshop::BuildRemovedItemPage(codes[6], 4096));
    // Item 907's saved page is dead, so its address is never requested.
    EXPECT_EQ(
        server.requestCount(std::string(workshop::WorkshopServer::kPagePath) + "?id=" + codes[6]),
        0u);
    for (const std::string& code : codes) EXPECT_FALSE(PathExists(temporaryPath(code))) << code;
    // All six fetched copies are counted as downloaded; only the four broken ones are failures,
    // listed by record number and then by code, while 905's dead copy is in neither list.
    EXPECT_EQ(results(), std::string(kWelcome) +
                             "\r\n正在统计数据...\r\n正在下载文档..."
                             "\r\n\r\n更新网页文档完成，共下载文档6个"
                             "\r\n\r\n其中更新失败4个，序号是：\r\n1，2，3，4"
                             "\r\n\r\n编码是：\r\n901，902，903，904" +
                             kReextract);
    EXPECT_EQ(progress(),
              "更新网页文档完成，共下载文档6个。请关闭此编辑窗口并在主窗口中重新获取"
              "MOD信息，否则更新的文档信息无法生效！！！");
}

TEST_F(EditPageCommandsTest, WithoutATickedRowNothingIsFetched) {
    open({"811", "812"});
    // The first click is answered false: the command stops after its one question, titled 提示, and
    // adds nothing to the results.
    dialogs.answers.push_back(false);
    click("按钮_更新文档");
    EXPECT_EQ(results(), kWelcome);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "提示");

    // Confirmed, but with no ticked row, the command stops after counting and makes no request.
    refresh();
    EXPECT_EQ(results(), std::string(kWelcome) + "\r\n正在统计数据...\r\n请选择至少一项进行更新。");
    EXPECT_EQ(progress(), "请选择至少一项进行更新。");
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(mainIdle());
}

TEST_F(EditPageCommandsTest, ClosingTheWindowCutsTheFetchesInFlightAndKeepsTheEndedOne) {
    const std::vector<std::string> codes = {"821", "822", "823", "824", "825"};
    open(codes);
    for (const std::string& code : codes) {
        savePage(code, livePage(code, "Old"), 30h);
        workshop::Answer fresh;
        fresh.body = livePage(code, "Fresh");
        // Only the first answers at once: the others are in flight when the window closes.
        fresh.delay = code == codes[0] ? 0ms : 20s;
        server.setPage(code, fresh);
    }
    tickAll();
    // Closes the window once the first item's fresh page is on disk, while the other four are
    // still in flight.
    pump.onceAfter([&] { return pageOf(codes[0]) == livePage(codes[0], "Fresh"); },
                   [this] { edit->close(); });
    const auto started = std::chrono::steady_clock::now();
    refresh();
    // Cut within about a second, not after the server's 20 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // The window outlives the command that was running in it; the close takes effect only once
    // events settle.
    ASSERT_TRUE(edit) << "the window went while its command ran";
    // Only the completed fetch is counted.
    EXPECT_TRUE(results().ends_with("共下载文档1个" + std::string(kReextract))) << results();
    test::SettleEvents();
    EXPECT_FALSE(edit);
    EXPECT_EQ(pageOf(codes[0]), livePage(codes[0], "Fresh"));
    // The cut fetches leave their saved pages as they were.
    for (std::size_t i = 1; i < codes.size(); ++i) {
        EXPECT_EQ(pageOf(codes[i]), livePage(codes[i], "Old")) << codes[i];
    }
    for (const std::string& code : codes) EXPECT_FALSE(PathExists(temporaryPath(code))) << code;
    EXPECT_TRUE(mainIdle());
}

// A header click let through while the command runs sorts the list under it: each row still
// gets its own item's categories, and the catalogue holds them all.
TEST_F(EditPageCommandsTest, ASortDuringTheCategoryCommandLeavesEachRowItsOwnCategories) {
    // Stored in descending 编码 order, so that the first header click on 编码 turns them over.
    const std::vector<std::string> codes = {"856", "855", "854", "853", "852", "851"};
    // Category pages: item code gets group "Group" + code and a single tag "Tag" + code.
    open(codes);
    for (const std::string& code : codes) {
        workshop::ItemPage page;
        page.id = code;
        page.tagGroup = "Group" + code;
        page.tags = {"Tag" + code};
        savePage(code, workshop::BuildItemPage(page));
    }
    // Pumps: the two announcements, then one before each item; the sort comes after item 2.
    pump.atRun(4, [this] { Q_EMIT edit->list()->horizontalHeader()->sectionClicked(1); });

    click("按钮_提取分类");

    ASSERT_EQ(edit->list()->rowCount(), 6);
    // Row 0 holds 851 only if the header click was applied while the command ran.
    EXPECT_EQ(cell(0, 1), "851") << "the list was not sorted during the command";
    for (int row = 0; row < 6; ++row) {
        const std::string code = cell(row, 1);
        EXPECT_EQ(cell(row, 5), "Group" + code) << row;
        EXPECT_EQ(cell(row, 6), "Tag" + code) << row;
    }
    // Stored values are checked by record number, which keeps codes' order however the list is
    // sorted.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(stored(n, Field::MainCategory), "Group" + codes[n - 1]) << n;
    }
}

// A 2015 page (its year from the file's last write) and one of today's; an item without a page
// keeps what the catalogue holds, though the rebuilt list shows it empty.
TEST_F(EditPageCommandsTest, CategoriesAndDatesFromPagesOfBothLayouts) {
    open({"831", "832", "833"}, [](ModCatalogue& catalogue) {
        catalogue.goToRecord(2);
        // Record 2 is marked gone and holds a third detail; record 3 holds an older category and
        // date, and has no page.
        catalogue.write(Field::Gone, true);
        catalogue.write(Field::Detail3, CatalogueText::fromAscii("Older3"));
        catalogue.goToRecord(3);
        catalogue.write(Field::MainCategory, CatalogueText::fromAscii("Older"));
        catalogue.write(Field::UpdateDate,
                        std::optional<LocalDateTime>(LocalDateTime{2014, 2, 3, 4, 5, 0}));
    });
    workshop::ItemPage classic;
    classic.id = "831";
    classic.tagGroup = "Mod";
    // Five tags, of which only the first three have columns (6–8) and fields.
    classic.tags = {"A", "B", "C", "D", "E"};
    // A posted date without a year and no update date: the shown date comes from posted, with the
    // year taken from the file.
    classic.posted = "3 Oct @ 2:05pm";
    classic.updated = "";
    savePage("831", workshop::BuildItemPage(classic));
    std::tm june2015{};
    // tm_year counts from 1900 and tm_mon from 0, so 115 and 5 mean June 2015; tm_isdst -1 lets
    // mktime choose daylight saving.
    june2015.tm_year = 115;
    june2015.tm_mon = 5;
    june2015.tm_mday = 1;
    june2015.tm_hour = 12;
    june2015.tm_isdst = -1;
    setWritten(pagePath("831"), std::mktime(&june2015));

    workshop::ItemPage today;
    today.id = "832";
    today.layout = workshop::PageLayout::Current2025;
    today.tagGroup = "Asset";
    today.tags = {"Building", "Residential"};
    today.posted = "21 Mar, 2023 @ 5:18am";
    // "6:59pm" becomes 18时59分 in the shown and stored date.
    today.updated = "Jan 21, 2024 @ 6:59pm";
    savePage("832", workshop::BuildItemPage(today));
    // Only row 0 is ticked, yet all three rows are read, and every row ends unticked.
    edit->list()->setPicked(0, true);

    click("按钮_提取分类");

    ASSERT_EQ(edit->list()->rowCount(), 3);
    const std::vector<std::vector<std::string>> rows = {
        {"1", "831", "", "", "假", "Mod", "A", "B", "C", "2015年10月3日14时5分"},
        {"2", "832", "", "", "真", "Asset", "Building", "Residential", "", "2024年1月21日18时59分"},
        {"3", "833", "", "", "假", "", "", "", "", ""},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(cell(row, column), rows[row][column]) << row << "," << column;
        }
        EXPECT_FALSE(edit->list()->isPicked(row));
    }
    EXPECT_EQ(stored(1, Field::MainCategory), "Mod");
    EXPECT_EQ(stored(1, Field::Detail3), "C");
    EXPECT_EQ(stored(1, Field::UpdateDate), "2015年10月3日14时5分");
    EXPECT_EQ(stored(2, Field::Detail2), "Residential");
    // The page has only two tags, so the stored third detail is left as it was.
    EXPECT_EQ(stored(2, Field::Detail3), "Older3");
    EXPECT_EQ(stored(2, Field::UpdateDate), "2024年1月21日18时59分");
    EXPECT_EQ(stored(3, Field::MainCategory), "Older");
    EXPECT_EQ(stored(3, Field::UpdateDate), "2014年2月3日4时5分");
    EXPECT_EQ(results(), std::string(kWelcome) +
                             "\r\n正在重排列表...\r\n正在提取MOD分类及更新时间..."
                             "\r\nMOD分类及更新时间提取完毕。");
    EXPECT_EQ(progress(), "MOD分类及更新时间提取完毕。");
    EXPECT_TRUE(mainIdle());
    EXPECT_TRUE(dialogs.asked.empty());

    // A second run over the same pages has nothing to write: it ends as the first did even while
    // another program holds the catalogue's write lock.
    auto other =
        SqliteDatabase::open(CataloguePath(dir.path()), SqliteDatabase::Mode::ReadWrite, nullptr);
    // BEGIN IMMEDIATE takes the write lock, so any write by the command would fail while it is
    // held.
    ASSERT_TRUE(other && other->execute("BEGIN IMMEDIATE"));
    click("按钮_提取分类");
    other->execute("ROLLBACK");
    EXPECT_TRUE(dialogs.asked.empty());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(cell(row, column), rows[row][column]) << row << "," << column;
        }
    }
    // The second run appends the same three steps, with no dialog.
    EXPECT_TRUE(
        results().ends_with("\r\nMOD分类及更新时间提取完毕。\r\n正在重排列表..."
                            "\r\n正在提取MOD分类及更新时间...\r\nMOD分类及更新时间提取完毕。"));
}

TEST_F(EditPageCommandsTest, AFailedCatalogueWriteSaysSoAndClaimsNothing) {
    open({"841", "842"});
    for (const std::string code : {"841", "842"}) {
        workshop::ItemPage page;
        page.id = code;
        savePage(code, workshop::BuildItemPage(page));
    }
    const std::string catalogue = CataloguePath(dir.path());
    // The file's bytes before the run, to show that the aborted command changed nothing.
    const auto before = ReadWholeFile(catalogue);
    auto other = SqliteDatabase::open(catalogue, SqliteDatabase::Mode::ReadWrite, nullptr);
    ASSERT_TRUE(other && other->execute("BEGIN IMMEDIATE"));
    click("按钮_提取分类");
    other->execute("ROLLBACK");

    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_TRUE(dialogs.asked.back().text.starts_with("DEVodu.edb无法写入，提取分类及时间已中止。"))
        << dialogs.asked.back().text;
    // The command does not report completion after the failed write.
    EXPECT_EQ(results().find("提取完毕"), std::string::npos) << results();
    EXPECT_EQ(ReadWholeFile(catalogue), before);
    for (int row = 0; row < 2; ++row) {
        // Columns 5 to 9, categories and date, stay empty in the list.
        for (int column = 5; column < 10; ++column) EXPECT_EQ(cell(row, column), "") << row;
    }
    EXPECT_TRUE(mainIdle());
}

TEST_F(EditPageCommandsTest, AMissingCatalogueEndsTheProgram) {
    open({"851"});
    // The catalogue is deleted after both windows are open.
    DeleteFile(CataloguePath(dir.path()));
    click("按钮_提取分类");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "DEVodu.edb文件不存在！");
    // The program ends after the dialog, and the results are left untouched.
    EXPECT_TRUE(main->hasEnded());
    EXPECT_EQ(results(), kWelcome);
}

TEST_F(EditPageCommandsTest, ClosingTheWindowEndsTheCategoryCommandAtTheNextItem) {
    const std::vector<std::string> codes = {"861", "862", "863", "864", "865"};
    open(codes);
    for (const std::string& code : codes) {
        workshop::ItemPage page;
        page.id = code;
        savePage(code, workshop::BuildItemPage(page));
    }
    // Pumps 1 and 2 come before the items; 4 is the second item's.
    pump.atRun(4, [this] { edit->close(); });
    click("按钮_提取分类");
    test::SettleEvents();
    EXPECT_FALSE(edit);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(stored(n, Field::MainCategory), n <= 2 ? "Mod" : "") << n;
    EXPECT_TRUE(mainIdle());
}

// "检查依赖项": two items need the same missing item, one needs an item that is there, two have
// no saved page. The rows that miss an item are highlighted, the missing item's address is on
// the clipboard, and neither the list's focus, which comes only when the window is active
// again, nor a current row made by it takes the clipboard's text.
TEST_F(EditPageCommandsTest, RequiredItemsMissingFromTheCatalogue) {
    open({"1001", "1002", "1003", "1004", "1005"});
    // Items 1001 and 1002 need 2000; 1002 and 1003 need 1004, which is in the catalogue; 1004 and
    // 1005 have no page.
    savePageRequiring("1001", {{"2000", "Shared &amp; Missing"}});
    savePageRequiring("1002", {{"1004", "There"}, {"2000", "Named otherwise"}});
    savePageRequiring("1003", {{"1004", "There"}});
    // The main window is made active so the edit window is inactive while the check runs, and its
    // list has no current row.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ASSERT_EQ(edit->list()->currentRow(), -1);

    click("按钮_检查依赖");
    // Activating the edit window afterwards is what gives the list its focus, and the checks below
    // show that focus sets no current row.
    edit->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit));
    test::SettleEvents();

    EXPECT_EQ(results(), std::string(kWelcome) +
                             "\r\n\r\n检查依赖项完成，共检查文档3个，缺少依赖项的MOD个数：2"
                             "\r\n序号是：1，2"
                             "\r\n缺少的依赖项1个："
                             "\r\n2000 Shared & Missing（需要它的序号：1，2）"
                             "\r\n没有网页文档的MOD个数：2"
                             "\r\n缺少的依赖项的网页地址已复制到剪贴板。");
    EXPECT_EQ(progress(), "检查依赖项完成，共检查文档3个，缺少依赖项的MOD个数：2");
    EXPECT_EQ(edit->list()->highlightedRows(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(edit->list()->hasFocus());
    EXPECT_EQ(edit->list()->currentRow(), -1);
    // One address per missing item, each followed by "\n".
    EXPECT_EQ(shell.clipboard, pageAddress("2000") + "\n");
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(mainIdle());
}

TEST_F(EditPageCommandsTest, WithNoRequiredItemMissingNothingIsHighlightedOrCopied) {
    open({"1101", "1102"});
    savePageRequiring("1101", {{"1102", "Two"}});
    savePageRequiring("1102", {});
    // A highlight from before is cleared, and the clipboard is left alone when nothing is missing.
    edit->list()->setHighlighted(1, true);
    shell.clipboard = "before";

    click("按钮_检查依赖");
    test::SettleEvents();

    EXPECT_EQ(results(), std::string(kWelcome) +
                             "\r\n\r\n检查依赖项完成，共检查文档2个，缺少依赖项的MOD个数：0"
                             "\r\n序号是：\r\n缺少的依赖项0个：");
    EXPECT_TRUE(edit->list()->highlightedRows().empty());
    EXPECT_EQ(shell.clipboard, "before");
}

// The list sorted by a header click and cut down by "显示选择项目": an item of the catalogue that
// the list no longer shows is not missing, the rows are checked and highlighted as they are
// shown, and the current row stays where it was.
TEST_F(EditPageCommandsTest, RequiredItemsOfASortedAndFilteredList) {
    // Stored in descending 编码 order, so that a header click on 编码 turns them over.
    open({"1204", "1203", "1202", "1201"});
    // Record 1 (1204) needs 3000; record 2 (1203) needs 1201, which is in the catalogue though
    // filtered out; record 3 (1202) needs 3001 and 3000; record 4 (1201) needs nothing.
    savePageRequiring("1204", {{"3000", "A from 1"}});
    savePageRequiring("1203", {{"1201", "Record 4, filtered out"}});
    savePageRequiring("1202", {{"3001", "Missing B"}, {"3000", "A from 3"}});
    savePageRequiring("1201", {});
    // After the sort the rows read 1201, 1202, 1203, 1204; ticking rows 1–3 and 按钮_选择显示 leaves
    // 1202, 1203 and 1204, which are records 3, 2 and 1.
    Q_EMIT edit->list()->horizontalHeader()->sectionClicked(1);
    ASSERT_EQ(cell(0, 1), "1201");
    for (int row = 1; row < 4; ++row) edit->list()->setPicked(row, true);
    click("按钮_选择显示");
    ASSERT_EQ(edit->list()->rowCount(), 3);
    edit->list()->setCurrentRow(1);

    click("按钮_检查依赖");
    test::SettleEvents();

    EXPECT_EQ(results(), std::string(kWelcome) +
                             "\r\n\r\n检查依赖项完成，共检查文档3个，缺少依赖项的MOD个数：2"
                             "\r\n序号是：3，1"
                             "\r\n缺少的依赖项2个："
                             "\r\n3001 Missing B（需要它的序号：3）"
                             "\r\n3000 A from 3（需要它的序号：3，1）"
                             "\r\n缺少的依赖项的网页地址已复制到剪贴板。");
    // Rows 0 and 2 are highlighted; row 1's need, 1201, is in the catalogue.
    EXPECT_EQ(edit->list()->highlightedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(edit->list()->currentRow(), 1);
    EXPECT_EQ(shell.clipboard, pageAddress("3001") + "\n" + pageAddress("3000") + "\n");
    // The check leaves the ticks as they were.
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(edit->list()->isPicked(row)) << row;
}

TEST_F(EditPageCommandsTest, ClosingTheWindowEndsTheRequiredItemsCheckAtTheNextItem) {
    const std::vector<std::string> codes = {"1301", "1302", "1303", "1304", "1305"};
    open(codes);
    for (const std::string& code : codes) savePageRequiring(code, {{"4000", "Missing"}});
    shell.clipboard = "before";
    // The pump before the second item.
    pump.atRun(2, [this] { edit->close(); });
    click("按钮_检查依赖");
    ASSERT_TRUE(edit) << "the window went while its command ran";
    EXPECT_TRUE(
        results().ends_with("\r\n\r\n检查依赖项完成，共检查文档2个，缺少依赖项的MOD个数：2"
                            "\r\n序号是：1，2"
                            "\r\n缺少的依赖项1个："
                            "\r\n4000 Missing（需要它的序号：1，2）"))
        << results();
    test::SettleEvents();
    EXPECT_FALSE(edit);
    // The interrupted check leaves the clipboard untouched, though it found a missing item.
    EXPECT_EQ(shell.clipboard, "before");
    EXPECT_TRUE(mainIdle());
}

}  // namespace
}  // namespace kestavel

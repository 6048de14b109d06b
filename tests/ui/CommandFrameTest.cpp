#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/PageDocument.h"
#include "pictures/PreviewFiles.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/ShortTimeouts.h"
#include "support/TempDir.h"
#include "ui/EditWindow.h"
#include "ui/ItemListView.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/ServedWindows.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;

// Both windows over a catalogue of items whose pictures and pages a local server answers; the
// pump lets the test close a window in the middle of a command, as a click would.
class CommandFrameTest : public test::ServedWindows {
  protected:
    void open(int records) {
        test::MakeEmptyCatalogue(CataloguePath(dir.path()));
        {
            auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
            for (int n = 1; n <= records; ++n) {
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(code(n)));
                catalogue->goToRecord(n);
                catalogue->write(Field::PictureAddress,
                                 CatalogueText::fromAscii(server.base() + "/ugc/" + code(n) + "/"));
                CreateDirectory(JoinPath(workshop, code(n)));
                workshop::Answer picture;
                picture.body = std::string(4000, static_cast<char>('a' + n));
                picture.contentType = "image/jpeg";
                server.setAnswer("/ugc/" + code(n) + "/637x358.resizedimage", picture);
                workshop::Answer page;
                page.body = workshop::BuildItemPage({});
                page.delay = 50ms;
                server.setPage(code(n), page);
            }
        }
        showMainWindow();
    }
    static std::string code(int n) { return std::to_string(700 + n); }
    std::string picture(int n) const {
        return PreviewFiles::of(workshop, CatalogueText::fromAscii(code(n))).picture;
    }
    // The pictures and pages of the items after the first answer after this delay: with 20 s
    // they are still in flight when a window closes.
    void answerAfterTheFirstAfter(int records, std::chrono::milliseconds delay) {
        for (int n = 2; n <= records; ++n) {
            workshop::Answer picture;
            picture.body = std::string(4000, 'x');
            picture.delay = delay;
            server.setAnswer("/ugc/" + code(n) + "/637x358.resizedimage", picture);
            workshop::Answer page;
            page.body = workshop::BuildItemPage({});
            page.delay = delay;
            server.setPage(code(n), page);
        }
    }
};

TEST_F(CommandFrameTest, ClosingEditWindowDuringAPictureRefreshCutsTheFetchesInFlight) {
    open(5);
    answerAfterTheFirstAfter(5, 20s);
    openEditWindow();
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_全选"), Qt::LeftButton);
    dialogs.answers = {true};
    pump.onceAfter([this] { return PathExists(picture(1)); }, [this] { edit->close(); });
    const auto started = std::chrono::steady_clock::now();
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_更新图片"), Qt::LeftButton);
    ASSERT_TRUE(edit) << "the window went while its command ran";
    // Cut within about a second, not after the server's 20 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_NE(edit->context().window.resultBox->text().find("更新预览图完成，共下载预览图1个"),
              std::string::npos);
    test::SettleEvents();
    EXPECT_FALSE(edit);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(PathExists(picture(1)));
    for (int n = 2; n <= 5; ++n) EXPECT_FALSE(PathExists(picture(n))) << n;
    EXPECT_TRUE(test::Child<QPushButton>(main.get(), "按钮_新建索引")->isEnabled());
}

TEST_F(CommandFrameTest, ClosingMainWindowDuringEditWindowsCommandEndsTheProgramAfterIt) {
    open(5);
    answerAfterTheFirstAfter(5, 20s);
    openEditWindow();
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_全选"), Qt::LeftButton);
    dialogs.answers = {true};
    pump.onceAfter([this] { return PathExists(picture(1)); }, [this] { main->close(); });
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_更新图片"), Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());  // not while the command ran
    test::SettleEvents();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(edit);
    EXPECT_TRUE(PathExists(picture(1)));
    for (int n = 2; n <= 5; ++n) EXPECT_FALSE(PathExists(picture(n))) << n;
}

TEST_F(CommandFrameTest, ClosingMainWindowDuringANewIndexStoresWhatTheSummaryCounts) {
    open(0);
    for (int n = 1; n <= 600; ++n) CreateDirectory(JoinPath(workshop, std::to_string(n)));
    dialogs.answers = {true};
    pump.atRun(100, [this] { main->close(); });
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_新建索引"), Qt::LeftButton);
    test::SettleEvents();
    EXPECT_FALSE(main->isVisible());
    const int stored = ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount();
    EXPECT_GE(stored, 99);
    EXPECT_LT(stored, 600);
    EXPECT_EQ(main->list()->rowCount(), stored);
    const std::string results = main->context().window.resultBox->text();
    EXPECT_TRUE(results.ends_with("索引完成，共索引目录" + std::to_string(stored) + "个"))
        << results;
}

TEST_F(CommandFrameTest, ClosingMainWindowDuringAPageDownloadCutsTheFetchesAndEnds) {
    open(6);
    answerAfterTheFirstAfter(6, 20s);
    dialogs.answers = {true};
    const auto saved = [this](int n) {
        return PathExists(ItemFolder(workshop, CatalogueText::fromAscii(code(n))).page());
    };
    pump.onceAfter([&] { return saved(1); }, [this] { main->close(); });
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_下载网页源码"), Qt::LeftButton);
    test::SettleEvents();
    EXPECT_FALSE(main->isVisible());
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(saved(n), n == 1) << n;
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(
            PathExists(ItemFolder(workshop, CatalogueText::fromAscii(code(n))).temporaryPage()))
            << n;
    }
    // Four in flight at most; none started after the close.
    EXPECT_LE(server.requestCount(), 5u);
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with("共下载文档1个"));
}

// While one command waits for its fetches with events running, no window starts another.
TEST_F(CommandFrameTest, WhileACommandRunsNeitherWindowStartsAnother) {
    open(3);
    openEditWindow();
    std::vector<bool> seen;
    pump.onRun = [&] {
        seen.push_back(test::Child<QPushButton>(main.get(), "按钮_下载网页源码")->isEnabled() ||
                       test::Child<QPushButton>(edit, "按钮_更新文档")->isEnabled() ||
                       test::Child<QPushButton>(edit, "按钮_提取分类")->isEnabled() ||
                       test::Child<QPushButton>(edit, "按钮_查找编码")->isEnabled() ||
                       test::Child<QPushButton>(edit, "按钮_检查依赖")->isEnabled());
    };
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_下载网页源码"), Qt::LeftButton);
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_全选"), Qt::LeftButton);
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_更新图片"), Qt::LeftButton);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
    EXPECT_TRUE(test::Child<QPushButton>(main.get(), "按钮_下载网页源码")->isEnabled());
    EXPECT_TRUE(test::Child<QPushButton>(edit, "按钮_更新文档")->isEnabled());
    EXPECT_TRUE(test::Child<QPushButton>(edit, "按钮_查找编码")->isEnabled());
    EXPECT_TRUE(test::Child<QPushButton>(edit, "按钮_检查依赖")->isEnabled());
}

// EditWindow's commands read its own boxes, not MainWindow's.
TEST_F(CommandFrameTest, EditWindowsContextHoldsItsOwnControls) {
    open(1);
    openEditWindow();
    test::Child<QCheckBox>(edit, "选择框_模糊查找")->setChecked(false);
    test::Child<QLineEdit>(edit, "编辑框_查找条件")->setText(QStringLiteral("道路"));
    EXPECT_FALSE(edit->context().window.fuzzySearch->isChecked());
    EXPECT_TRUE(main->context().window.fuzzySearch->isChecked());
    EXPECT_EQ(edit->context().window.searchCondition->text(), "道路");
    EXPECT_EQ(main->context().window.searchCondition->text(), "");
    EXPECT_NE(edit->context().window.progressBox, main->context().window.progressBox);
    EXPECT_EQ(edit->context().settings.workshopFolder, main->context().settings.workshopFolder);
}

// The page scroll rule counts on 24 whole rows in the main list and 19 in the edit list.
TEST_F(CommandFrameTest, TheListsShowTheWholeRowsThePageRuleCountsOn) {
    open(60);
    openEditWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    for (auto [view, rows] : {std::pair{main->list(), 24}, std::pair{edit->list(), 19}}) {
        int whole = 0;
        const QRect area = view->viewport()->rect();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (area.contains(view->visualRect(view->model()->index(row, 0)))) ++whole;
        }
        EXPECT_EQ(whole, rows) << view->objectName().toStdString();
        EXPECT_GE(view->rowHeight(0), view->fontMetrics().height());  // Chinese text unclipped
    }
}

// A backup taken from the window restores exactly its records: EditWindow closes first and the
// list shows the restored catalogue.
TEST_F(CommandFrameTest, BackupAndRestoreFromTheWindowSwapTheWholeCatalogue) {
    open(3);
    openEditWindow();
    const std::string backup = dir.file("saved.edb");
    dialogs.paths = {backup};
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_备份"), Qt::LeftButton);
    ASSERT_TRUE(PathExists(backup));

    {
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
        ASSERT_TRUE(test::AddRecord(*catalogue, 4, CatalogueText::fromAscii("999")));
    }
    // A picked item with a preview opens the picture window.
    WriteWholeFile(picture(1), "not even a picture");
    main->list()->setPicked(0, true);
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_图片选择"), Qt::LeftButton);
    auto pictureWindows = [] {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowTitle() == QStringLiteral("Kestavel - 图片选择窗口") &&
                window->isVisible())
                ++shown;
        }
        return shown;
    };
    ASSERT_EQ(pictureWindows(), 1);

    dialogs.paths = {backup};
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_恢复"), Qt::LeftButton);
    test::SettleEvents();
    EXPECT_FALSE(edit);
    EXPECT_EQ(pictureWindows(), 0);
    EXPECT_EQ(ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount(), 3);
    EXPECT_EQ(main->list()->rowCount(), 3);
}

// "恢复" asks first and changes nothing until the restore is certain: cancelled during a
// download that waits on a slow server, the download goes on to its end.
TEST_F(CommandFrameTest, ARestoreCancelledDuringACommandLeavesItRunning) {
    open(6);
    answerAfterTheFirstAfter(6, 300ms);
    const auto saved = [this](int n) {
        return PathExists(ItemFolder(workshop, CatalogueText::fromAscii(code(n))).page());
    };
    const std::string notAStore = dir.write("notes.edb", "not a catalogue");
    const struct {
        const char* what;
        std::optional<std::string> chosen;
        std::deque<bool> answers;  // the download's question, then the restore's
    } cancels[] = {
        {"dialog cancelled", std::nullopt, {true}},
        {"question cancelled", dir.file("saved.edb"), {true, false}},
        {"not a catalogue", notAStore, {true}},
    };
    test::MakeEmptyCatalogue(dir.file("saved.edb"));
    for (const auto& cancel : cancels) {
        SCOPED_TRACE(cancel.what);
        for (int n = 1; n <= 6; ++n) {
            DeleteFile(ItemFolder(workshop, CatalogueText::fromAscii(code(n))).page());
        }
        dialogs.paths = {cancel.chosen};
        dialogs.answers = cancel.answers;
        pump.onceAfter([&] { return saved(1); },
                       [this] {
                           QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_恢复"),
                                             Qt::LeftButton);
                       });
        QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_下载网页源码"),
                          Qt::LeftButton);
        test::SettleEvents();
        EXPECT_TRUE(dialogs.paths.empty());
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_TRUE(main->context().window.resultBox->text().ends_with("共下载文档6个"))
            << main->context().window.resultBox->text();
        for (int n = 1; n <= 6; ++n) EXPECT_TRUE(saved(n)) << n;
        EXPECT_EQ(main->list()->rowCount(), 6);
    }
}

// Once the restore is certain, the running command stops at its next item and the catalogue is
// swapped after it has: no command holds the catalogue while it is swapped.
TEST_F(CommandFrameTest, ARestoreConfirmedDuringACommandSwapsOnceItHasStopped) {
    open(6);
    const std::string backup = dir.file("saved.edb");
    dialogs.paths = {backup};
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_备份"), Qt::LeftButton);
    {
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
        ASSERT_TRUE(test::AddRecord(*catalogue, 7, CatalogueText::fromAscii("999")));
    }

    dialogs.answers = {true, true};
    dialogs.paths = {backup};
    answerAfterTheFirstAfter(6, 20s);
    pump.onceAfter(
        [this] {
            return PathExists(ItemFolder(workshop, CatalogueText::fromAscii(code(1))).page());
        },
        [this] {
            QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_恢复"), Qt::LeftButton);
            // Asked at once; the swap waits for the download.
            EXPECT_TRUE(dialogs.paths.empty());
            EXPECT_TRUE(dialogs.answers.empty());
            EXPECT_EQ(ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount(), 7);
        });
    const auto started = std::chrono::steady_clock::now();
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_下载网页源码"), Qt::LeftButton);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with("共下载文档1个"));
    test::SettleEvents();
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with("\r\n已成功恢复数据库文件" +
                                                                   backup + "。"));
    EXPECT_EQ(ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount(), 6);
    EXPECT_EQ(main->list()->rowCount(), 6);
    EXPECT_TRUE(main->isVisible());
    // Later commands are not stopped by the restore's request.
    dialogs.answers = {true};
    pump.onRun = nullptr;
    answerAfterTheFirstAfter(6, 50ms);
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_下载网页源码"), Qt::LeftButton);
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with("共下载文档5个"));
}

TEST_F(CommandFrameTest, EditWindowsFindButtonsReadItsRadioButtonsAndSearchBox) {
    open(3);
    {
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
        catalogue->goToRecord(2);
        catalogue->write(Field::Detail2, CatalogueText::fromAscii("Roads"));
        catalogue->goToRecord(3);
        catalogue->write(Field::MainCategory, CatalogueText::fromAscii("Roads"));
    }
    openEditWindow();
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_全部显示"), Qt::LeftButton);
    test::Child<QLineEdit>(edit, "编辑框_查找条件")->setText(QStringLiteral("roads"));
    auto results = [this] { return edit->context().window.resultBox->text(); };
    // Just after opening, "主分类" is the chosen category: column 5.
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_查找分类"), Qt::LeftButton);
    EXPECT_EQ(edit->list()->highlightedRows(), std::vector<int>{2});
    EXPECT_TRUE(results().ends_with("序号是：3")) << results();
    test::Child<QRadioButton>(edit, "单选框_分类2")->setChecked(true);
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_查找分类"), Qt::LeftButton);
    EXPECT_EQ(edit->list()->highlightedRows(), std::vector<int>{1});
    EXPECT_TRUE(results().ends_with("序号是：2")) << results();
    EXPECT_TRUE(main->list()->highlightedRows().empty());  // never MainWindow's list

    // No hit: a count of 0 and nothing after "序号是：".
    test::Child<QLineEdit>(edit, "编辑框_查找条件")->setText(QStringLiteral("no such code"));
    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_查找编码"), Qt::LeftButton);
    EXPECT_TRUE(edit->list()->highlightedRows().empty());
    EXPECT_TRUE(results().ends_with("序号是：")) << results();

    // And MainWindow's search never reaches the edit list.
    test::Child<QLineEdit>(main.get(), "编辑框_查找条件")->setText(QStringLiteral("702"));
    test::Child<QComboBox>(main.get(), "组合框_查找项目")->setCurrentIndex(1);
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_文本输入查找"), Qt::LeftButton);
    EXPECT_EQ(main->list()->highlightedRows(), std::vector<int>{1});
    EXPECT_TRUE(edit->list()->highlightedRows().empty());

    QTest::mouseClick(test::Child<QPushButton>(edit, "按钮_多列排序"), Qt::LeftButton);
    int sortWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == QStringLiteral("多列排序(Cobbletide)") && window->isVisible())
            ++sortWindows;
    }
    EXPECT_EQ(sortWindows, 1);
}

TEST(QtFileFilter, TurnsCaptionAndPatternPairsIntoQtFilters) {
    EXPECT_EQ(QtFileFilter("文本文件（*.txt）|*.txt"), QStringLiteral("文本文件（*.txt） (*.txt)"));
    EXPECT_EQ(QtFileFilter("EDB数据库文件（*.edb）|*.edb|所有文件（*.*）|*.*"),
              QStringLiteral("EDB数据库文件（*.edb） (*.edb);;所有文件（*.*） (*.*)"));
    EXPECT_EQ(QtFileFilter(""), QString());
}

// The copies of the windows, over items whose one file takes many chunks to copy.
class CopyCommandTest : public CommandFrameTest {
  protected:
    void openLargeItems() {
        open(2);
        for (int n = 1; n <= 2; ++n) {
            WriteWholeFile(JoinPath(JoinPath(workshop, code(n)), "big.crp"), large);
        }
        openEditWindow();
    }
    // Picks every row of the window and starts its copy into a new folder named after it and
    // `what`; gives the folder.
    std::string startCopy(QWidget* window, const std::string& what) {
        QTest::mouseClick(
            test::Child<QPushButton>(window, window == edit ? "按钮_全选" : "按钮_全部选择"),
            Qt::LeftButton);
        const std::string target = dir.makeFolder(window->objectName().toStdString() + "-" + what);
        dialogs.paths.push_back(target);
        dialogs.answers.push_back(true);
        QTest::mouseClick(test::Child<QPushButton>(window, "按钮_复制到"), Qt::LeftButton);
        EXPECT_FALSE(test::Child<QPushButton>(window, "按钮_复制到")->isEnabled());
        return target;
    }
    // Everything the window's result box shows, kept after the window has gone.
    std::shared_ptr<std::string> watchResults(QWidget* window) {
        auto shown = std::make_shared<std::string>();
        auto* box = test::Child<QPlainTextEdit>(window, "编辑框_查找结果");
        QObject::connect(box, &QPlainTextEdit::textChanged, box,
                         [box, shown] { *shown = box->toPlainText().toStdString(); });
        return shown;
    }
    // Each copied file is whole, and no temporary file is left.
    void expectNoCutFile(const std::string& target) {
        for (int n = 1; n <= 2; ++n) {
            const std::string copied = JoinPath(JoinPath(target, code(n)), "big.crp");
            if (PathExists(copied)) {
                EXPECT_TRUE(ReadWholeFile(copied) == large) << copied;
            }
            EXPECT_TRUE(
                ListDirectory(JoinPath(target, code(n)), ListFilter::Everything, ".kestavel-*")
                    .empty());
        }
    }

    // Large enough that a stop asked for right after the start finds the copy running.
    const std::string large = std::string(std::size_t{48} << 20, 'k');
};

// A window's close during its copy: No keeps the window and the copy, which ends with its normal
// summary; Yes stops the copy between two chunks, as the window's other commands stop, and the
// window closes only once the copy has reported what it copied.
TEST_F(CopyCommandTest, ClosingDuringACopyAsksAndYesClosesOnceTheCopyHasStopped) {
    openLargeItems();
    for (QWidget* window : {static_cast<QWidget*>(edit), static_cast<QWidget*>(main.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        QPointer<QWidget> alive = window;
        auto* copyButton = test::Child<QPushButton>(window, "按钮_复制到");
        const auto results = watchResults(window);

        const std::string kept = startCopy(window, "kept");
        dialogs.answers.push_back(false);  // close: No
        EXPECT_FALSE(window->close());
        ASSERT_TRUE(QTest::qWaitFor([&] { return copyButton->isEnabled(); }, 60000));
        EXPECT_TRUE(window->isVisible());
        EXPECT_NE(results->find("复制完毕！成功复制文件2个，失败：0个。"), std::string::npos);
        for (int n = 1; n <= 2; ++n) {
            EXPECT_TRUE(ReadWholeFile(JoinPath(JoinPath(kept, code(n)), "big.crp")) == large);
        }

        const std::string stopped = startCopy(window, "stopped");
        dialogs.answers.push_back(true);  // close: Yes
        EXPECT_FALSE(window->close());    // not under its copy
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alive || !window->isVisible(); }, 60000));
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_NE(results->find("复制已停止！成功复制文件"), std::string::npos) << *results;
        expectNoCutFile(stopped);
    }
    EXPECT_FALSE(edit);
}

// MainWindow takes EditWindow along without asking about its copy: EditWindow goes, and
// MainWindow closes, once the copy has stopped.
TEST_F(CopyCommandTest, ClosingMainWindowStopsEditWindowsCopyWithoutAsking) {
    openLargeItems();
    const auto editResults = watchResults(edit);
    const std::string target = startCopy(edit, "closed");
    const std::size_t asked = dialogs.asked.size();
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 60000));
    EXPECT_FALSE(edit);
    EXPECT_EQ(dialogs.asked.size(), asked);
    EXPECT_NE(editResults->find("复制已停止！"), std::string::npos) << *editResults;
    expectNoCutFile(target);
}

// A stop signal reaches the copies as it reaches every command: the program ends without a
// question once they have stopped.
TEST_F(CopyCommandTest, AStopSignalStopsEveryWindowsCopyWithoutAsking) {
    openLargeItems();
    const auto editResults = watchResults(edit);
    const auto mainResults = watchResults(main.get());
    const std::string editTarget = startCopy(edit, "signalled");
    const std::string mainTarget = startCopy(main.get(), "signalled");
    const std::size_t asked = dialogs.asked.size();
    main->commandHost().stopFlag() = true;  // what the signal handler sets
    main->stopAndQuit();
    EXPECT_TRUE(edit);
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 60000));
    EXPECT_FALSE(edit);
    EXPECT_EQ(dialogs.asked.size(), asked);
    for (const auto& [results, target] :
         {std::pair{editResults, editTarget}, std::pair{mainResults, mainTarget}}) {
        EXPECT_NE(results->find("复制已停止！"), std::string::npos) << *results;
        expectNoCutFile(target);
    }
}

// A restore confirmed during EditWindow's copy stops the copy like any command; the swap, which
// closes EditWindow, comes once the copy has reported.
TEST_F(CopyCommandTest, ARestoreSwapsOnceTheCopiesHaveStopped) {
    openLargeItems();
    const std::string backup = dir.file("saved.edb");
    dialogs.paths = {backup};
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_备份"), Qt::LeftButton);
    {
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
        ASSERT_TRUE(test::AddRecord(*catalogue, 3, CatalogueText::fromAscii("999")));
    }

    const auto editResults = watchResults(edit);
    const std::string target = startCopy(edit, "restored");
    dialogs.paths = {backup};
    dialogs.answers = {true};
    QTest::mouseClick(test::Child<QPushButton>(main.get(), "按钮_恢复"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(edit);  // the swap waits for the copy
    EXPECT_EQ(ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit; }, 60000));
    EXPECT_NE(editResults->find("复制已停止！"), std::string::npos) << *editResults;
    expectNoCutFile(target);
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with("\r\n已成功恢复数据库文件" +
                                                                   backup + "。"));
    EXPECT_EQ(ModCatalogue::open(CataloguePath(dir.path()), nullptr)->recordCount(), 2);
    EXPECT_EQ(main->list()->rowCount(), 2);
    EXPECT_TRUE(main->isVisible());
}

}  // namespace
}  // namespace kestavel

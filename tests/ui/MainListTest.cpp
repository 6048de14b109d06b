/*
 * Drives MainWindow's item list through its own buttons, keys and mouse events, then checks what
 * the list, the preview group box, the result box and the fake shell and dialogs report. Each test
 * calls open with a row count. That writes a fresh catalogue of that many records into a temporary
 * folder, adds the settings file, shows the window and keeps its list for the checks. The fakes
 * handed to MainWindow::create record what the window asks of dialogs and the shell, so tests read
 * those records after acting.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "catalogue/ModCatalogue.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/QtPrinting.h"
#include "support/TempDir.h"
#include "ui/EditWindow.h"
#include "ui/ItemListView.h"
#include "ui/MainWindow.h"
#include "ui/WindowPump.h"

namespace kestavel {
namespace {

// MainWindow over a catalogue of `rows` items with ids 1001, 1002, … shown and laid out offscreen.
class MainListTest : public ::testing::Test {
  protected:
    // Must be called once at the start of each test, before any helper touches window or list,
    // which stay null until then. Record n gets id 1000 + n and lands on row n - 1, so row 6 shows
    // 1007.
    void open(int rows) {
        test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
        {
            // The catalogue handle is destroyed at the end of this block, so the file is closed
            // before MainWindow::create opens it.
            auto catalogue = ModCatalogue::open(dir.file("DEVodu.edb"), nullptr);
            for (int n = 1; n <= rows; ++n) {
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(std::to_string(1000 + n)));
            }
        }
        workshop = dir.makeFolder("workshop");
        // The settings file's first line is the workshop folder and its second the page prefix.
        // The double-click test expects opened folders under this workshop path.
        dir.write("VODarer.txt", workshop + "\nhttp://127.0.0.1/?id=\n");
        window = MainWindow::create(dir.path(), {&dialogs, &pump, &shell});
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list = window->list();
    }
    template <typename W>
    W* child(const char* name) {
        // Unlike the other fixtures' helpers, this one reports nothing when the name is not found.
        return window->findChild<W*>(QString::fromUtf8(name));
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    std::string results() const { return window->context().window.resultBox->text(); }
    int firstVisibleRow() const { return list->rowAt(0); }
    // Gives the row under the viewport's last pixel line; rowAt gives -1 when no row reaches that
    // far down.
    int lastVisibleRow() const { return list->rowAt(list->viewport()->height() - 1); }

    test::TempDir dir;
    std::string workshop;
    test::ScriptedDialogs dialogs;
    test::WindowPump pump;
    test::RecordingShell shell;
    std::unique_ptr<MainWindow> window;
    ItemListView* list = nullptr;
};

TEST_F(MainListTest, ChangingTheCurrentRowShowsItsItem) {
    open(10);
    // Row 6 is record 7, so a file at this path is its preview file.
    dir.write("workshop/1007/1007.jpg", "not really a picture");
    list->setCurrentIndex(list->model()->index(6, 0));
    EXPECT_EQ(child<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图:7/1007"));
    // Making a row current also copies its id through the recording shell.
    EXPECT_EQ(shell.clipboard, "1007");
    // Only the file's existence counts for the link, whatever it holds.
    EXPECT_TRUE(child<QWidget>("超级链接框_无预览图")->isHidden());

    // Row 7 has no preview file, so the link is shown again and both info boxes are empty.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(child<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图:8/1008"));
    EXPECT_FALSE(child<QWidget>("超级链接框_无预览图")->isHidden());
    EXPECT_EQ(child<QTextBrowser>("编辑框_MOD信息")->toPlainText(), QString());
    EXPECT_EQ(window->context().itemView.description->text(), "");
}

TEST_F(MainListTest, DoubleClickOpensTheItemFolderOrNamesItWhenNothingOpensFolders) {
    open(3);
    const auto doubleClick = [this](int row) {
        list->setCurrentIndex(list->model()->index(row, 1));
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // A real double-click follows a press and a release, so those are sent first to give the
        // view the same sequence.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(1);
    ASSERT_FALSE(shell.opened.empty());
    // Column 1 holds the id, and the opened path is the workshop folder joined with that id.
    EXPECT_EQ(shell.opened.back(), workshop + "/1002");
    EXPECT_TRUE(dialogs.asked.empty());

    // With the shell reporting that it cannot open folders, the window still asks it and then
    // names the path in one information dialog.
    shell.opensFolders = false;
    doubleClick(2);
    EXPECT_EQ(shell.opened.back(), workshop + "/1003");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "信息：");
    EXPECT_EQ(dialogs.asked[0].text,
              "系统中没有能打开文件夹的程序，请自行打开：\r\n" + workshop + "/1003");
}

TEST_F(MainListTest, PickButtonsTickRowsAndReport) {
    open(10);
    click("按钮_全部选择");
    EXPECT_TRUE(list->isPicked(0) && list->isPicked(9));
    click("按钮_取消选择");
    EXPECT_FALSE(list->isPicked(0) || list->isPicked(9));

    list->setPicked(8, true);
    list->setHighlighted(1, true);
    list->setHighlighted(4, true);
    // 选择 ticks the highlighted rows 1 and 4 on top of the already ticked row 8.
    click("按钮_选择");
    EXPECT_TRUE(list->isPicked(1) && list->isPicked(4) && list->isPicked(8));
    // Each click appends its own report: 10 after 全部选择, 0 after 取消选择, then 2 new and 3 in all.
    // They are listed by 1-based number as 2, 5, 9.
    EXPECT_TRUE(results().ends_with(
        "\r\n\r\n已选择MOD个数：10\r\n\r\n已选择MOD个数：0"
        "\r\n\r\n本次选择MOD个数：2\r\n当前共选择MOD个数：3\r\n序号是：2，5，9"))
        << results();
    // The pick buttons hand the focus back to the list.
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(MainListTest, PickingWithNothingTickedLeavesTheNumberListEmpty) {
    // With no rows, the number list after 序号是 stays empty.
    open(0);
    click("按钮_全部选择");
    click("按钮_选择");
    EXPECT_TRUE(results().ends_with(
        "\r\n\r\n已选择MOD个数：0\r\n\r\n本次选择MOD个数：0\r\n当前共选择MOD个数：0\r\n序号是："));
}

TEST_F(MainListTest, JumpPutsTheRowAtTheTopOrShowsTheLastPage) {
    open(100);
    auto* jumpBox = child<QLineEdit>("编辑框_跳转");
    // Row 3 is highlighted first, so the check below shows that a jump leaves only its own row
    // selected.
    list->setHighlighted(3, true);
    jumpBox->setText(QStringLiteral("10"));
    click("按钮_跳转");
    // The box takes a 1-based number, so 10 puts row 9 at the top.
    EXPECT_EQ(firstVisibleRow(), 9);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->isHighlighted(9));
    EXPECT_EQ(child<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图:10/1010"));

    jumpBox->setText(QStringLiteral("95"));
    click("按钮_跳转");
    // Row 94 has too few rows after it to reach the top, so the list ends on its last row, 99,
    // instead.
    EXPECT_EQ(lastVisibleRow(), 99);
    EXPECT_LE(firstVisibleRow(), 94);
    EXPECT_TRUE(list->isHighlighted(94));
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(MainListTest, JumpsThatGoNowhereDoNothing) {
    open(20);
    auto* jumpBox = child<QLineEdit>("编辑框_跳转");
    // Zero, empty, negative, non-numeric and one past the 20 rows: each leaves the preview title
    // bare and nothing selected.
    for (const char* text : {"0", "", "-3", "abc", "21"}) {
        jumpBox->setText(QString::fromUtf8(text));
        click("按钮_跳转");
        EXPECT_EQ(child<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图")) << text;
        EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty()) << text;
    }
}

TEST_F(MainListTest, TheJumpBoxRefusesMinusAndSelectsItsTextForTheNextNumber) {
    open(30);
    auto* jumpBox = child<QLineEdit>("编辑框_跳转");
    jumpBox->setFocus();
    // The box drops each minus sign as it is typed, so -1-2 becomes 12.
    QTest::keyClicks(jumpBox, QStringLiteral("-1-2"));
    EXPECT_EQ(jumpBox->text(), QStringLiteral("12"));
    QTest::keyClick(jumpBox, Qt::Key_Return);
    EXPECT_TRUE(list->isHighlighted(11));
    EXPECT_TRUE(jumpBox->hasFocus());
    // After a jump its text stays selected, so the next digit typed replaces it: 3, not 123.
    EXPECT_EQ(jumpBox->selectedText(), QStringLiteral("12"));
    QTest::keyClicks(jumpBox, QStringLiteral("3"));
    EXPECT_EQ(jumpBox->text(), QStringLiteral("3"));

    jumpBox->deselect();
    // A mouse click also selects the whole text.
    QTest::mouseClick(jumpBox, Qt::LeftButton);
    EXPECT_EQ(jumpBox->selectedText(), QStringLiteral("3"));
}

TEST_F(MainListTest, PreviewDoubleClickScrollsBackToTheShownItem) {
    open(100);
    auto* picture = child<QWidget>("图片框_预览图");
    QTest::mouseDClick(picture, Qt::LeftButton);  // nothing shown yet: only the focus moves
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(firstVisibleRow(), 0);

    // Row 39 is made current and then scrolled away. A double-click on the picture brings it back
    // to the top without ticking it.
    list->setCurrentIndex(list->model()->index(39, 0));
    list->scrollToTop();
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_EQ(firstVisibleRow(), 39);
    EXPECT_FALSE(list->isPicked(39));
}

TEST_F(MainListTest, SearchRunsFromTheButtonAndFromEnter) {
    open(30);
    auto* item = child<QComboBox>("组合框_查找项目");
    auto* condition = child<QLineEdit>("编辑框_查找条件");
    condition->setFocus();
    QTest::keyClicks(condition, QStringLiteral("-1-2"));
    EXPECT_EQ(condition->text(), QStringLiteral("12"));  // "-" refused under "序号"
    QTest::keyClick(condition, Qt::Key_Return);
    EXPECT_TRUE(list->isHighlighted(11));
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(condition->hasFocus());
    EXPECT_EQ(condition->selectedText(), QStringLiteral("12"));

    item->setCurrentIndex(1);  // 编码
    condition->clear();
    // Under this item the minus sign is kept.
    QTest::keyClicks(condition, QStringLiteral("-1"));
    EXPECT_EQ(condition->text(), QStringLiteral("-1"));
    // 1020 is the id of record 20, found at row 19.
    condition->setText(QStringLiteral("1020"));
    click("按钮_文本输入查找");
    EXPECT_TRUE(list->isHighlighted(19));
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
}

TEST_F(MainListTest, HeaderClicksSortAndShareTheDirectionWithTheEditList) {
    open(12);
    // The test makes the header clickable itself, then clicks 10 pixels inside column 1's section.
    list->horizontalHeader()->setSectionsClickable(true);
    const QRect header = list->horizontalHeader()->geometry();
    const int column1 = list->horizontalHeader()->sectionViewportPosition(1) + 10;
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(column1, header.height() / 2));
    // The first sort runs ascending, from 1001 to 1012. It reports in the progress box and puts an
    // icon on column 1's title.
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("1001"));
    EXPECT_EQ(list->model()->index(11, 1).data().toString(), QStringLiteral("1012"));
    EXPECT_TRUE(window->context().window.progressBox->text().starts_with(
        "对第1列中的12条记录排序，共耗时："));
    EXPECT_FALSE(list->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());

    // The next sort anywhere runs the other way.
    QTest::mouseClick(child<QPushButton>("按钮_新窗口"), Qt::LeftButton);
    // The edit window opened by 按钮_新窗口 shows the same twelve records.
    ItemListView* editList = window->editWindow()->list();
    const int editColumn1 = editList->horizontalHeader()->sectionViewportPosition(1) + 10;
    QTest::mouseClick(editList->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(editColumn1, editList->horizontalHeader()->height() / 2));
    // A sort in the edit window's list now runs descending, so 1012 comes first.
    EXPECT_EQ(editList->model()->index(0, 1).data().toString(), QStringLiteral("1012"));
}

}  // namespace
}  // namespace kestavel

/*
 * Tests the edit window that MainWindow opens. The fixture writes a catalogue file with a chosen
 * number of records and a settings file, then creates MainWindow with scripted dialogs, a window
 * pump and a recording shell. It clicks the new-window button and waits until the edit window is
 * exposed. Each test must call open() first, since main, edit and list are only set there. Tests
 * find controls by object name, drive them with QTest and check list cells, geometry, the result
 * box and the effects on MainWindow.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "catalogue/ModCatalogue.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/QtPrinting.h"
#include "support/TempDir.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowTexts.h"
#include "ui/ItemListView.h"
#include "ui/MainWindow.h"
#include "ui/ServedWindows.h"
#include "ui/SortWindow.h"
#include "ui/TablePlace.h"
#include "ui/WindowPump.h"

namespace kestavel {
namespace {

class EditWindowTest : public ::testing::Test {
  protected:
    // Record n gets code 500+n, so record 2 shows as "502". Only record 2 is marked Gone. Each
    // record gets a picture address, which lets the column test check that no cell ever shows it.
    void open(int records) {
        const std::string path = dir.file("DEVodu.edb");
        test::MakeEmptyCatalogue(path);
        {
            auto catalogue = ModCatalogue::open(path, nullptr);
            for (int n = 1; n <= records; ++n) {
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(std::to_string(500 + n)));
                catalogue->goToRecord(n);
                catalogue->write(Field::PictureAddress,
                                 CatalogueText::fromAscii("https://images/" + std::to_string(n)));
                catalogue->write(Field::Gone, n == 2);
                // The "<br>" in the description is what the row-click test later expects as "\r\n"
                // in MainWindow's description and as "\n" in its text browser.
                catalogue->write(Field::Description1,
                                 CatalogueText::fromAscii("line" + std::to_string(n) + "<br>more"));
                // Every record has the same update date, which column 9 shows as
                // "2015年10月4日12时30分".
                catalogue->write(Field::UpdateDate, std::optional<LocalDateTime>(
                                                        LocalDateTime{2015, 10, 4, 12, 30, 0}));
            }
        }
        // AMissingSettingsFileEndsTheProgram deletes this file to make the next new-window click
        // end the program.
        dir.write("VODarer.txt", dir.makeFolder("workshop") + "\nhttp://127.0.0.1/?id=\n");
        main = MainWindow::create(dir.path(), {&dialogs, &pump, &shell});
        ASSERT_TRUE(main);
        main->show();
        // The edit window only exists after this click; main->editWindow() then returns it.
        QTest::mouseClick(mainChild<QPushButton>("按钮_新窗口"), Qt::LeftButton);
        edit = main->editWindow();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        list = edit->list();
    }
    template <typename W>
    W* mainChild(const char* name) {
        return main->findChild<W*>(QString::fromUtf8(name));
    }
    // Unlike mainChild, this records a test failure naming the missing widget, and still returns
    // null.
    template <typename W>
    W* editChild(const char* name) {
        W* found = edit->findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(const char* button) {
        QTest::mouseClick(editChild<QPushButton>(button), Qt::LeftButton);
    }
    QString cell(int row, int column) const {
        return list->model()->index(row, column).data().toString();
    }
    // Messages in the result box are joined with "\r\n", as the expected strings in
    // PickButtonsReportOnlyWhereTheyShould show.
    std::string results() const { return edit->context().window.resultBox->text(); }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    test::WindowPump pump;
    test::RecordingShell shell;
    std::unique_ptr<MainWindow> main;
    // Set by open(); both stay null until it runs.
    EditWindow* edit = nullptr;
    ItemListView* list = nullptr;
};

TEST_F(EditWindowTest, ShowsTenColumnsWithoutPictureAddresses) {
    open(3);
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("Kestavel - 编辑窗口"));
    ASSERT_EQ(list->model()->rowCount(), 3);
    ASSERT_EQ(list->model()->columnCount(), 10);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("502"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("假"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("真"));
    EXPECT_EQ(cell(2, 9), QStringLiteral("2015年10月4日12时30分"));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 10; ++c)
            EXPECT_FALSE(cell(r, c).contains(QStringLiteral("images"))) << r << c;
    }
    // The widths are lower bounds only, checked with EXPECT_GE.
    const int widths[] = {50, 80, 150, 120, 80, 120, 150, 150, 150, 160};
    const char* titles[] = {"1.序号",   "2.编码",      "3.名称",      "4.作者",      "5.是否失效",
                            "6.主分类", "7.明细分类1", "8.明细分类2", "9.明细分类3", "10.更新日期"};
    for (int c = 0; c < 10; ++c) {
        EXPECT_GE(list->columnWidth(c), widths[c]);
        EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(titles[c]));
    }
    EXPECT_TRUE(mainChild<QPushButton>("按钮_新窗口")->isEnabled());  // the busy state was left
}

// open(0) gives an empty catalogue, so only layout and first states are checked.
TEST_F(EditWindowTest, PlacesItsControlsWithTheirFirstStates) {
    open(0);
    struct Place {
        const char* name;
        QRect rect;
    };
    // The table's places, with one row of buttons more in the groups for 检查依赖项: the groups,
    // the frame and the window that much higher, the progress row and the list that much lower.
    constexpr int row = 32;
    const Place places[] = {
        {"分组框_编辑", {8, 8, 976, 576 + row}},    {"分组框1", {8, 24, 136, 176 + row}},
        {"编辑框_最少时间", {16, 20, 64, 20}},      {"编辑框_最多时间", {16, 44, 64, 20}},
        {"按钮_更新文档", {16, 72, 104, 24}},       {"按钮_更新图片", {16, 104, 104, 24}},
        {"按钮_下载全图", {16, 136, 104, 24}},      {"标签3", {119, 8, 14, 14}},
        {"分组框3", {152, 24, 112, 176 + row}},     {"按钮_全选", {16, 16, 80, 24}},
        {"编辑框_跳转", {16, 112, 56, 24}},         {"按钮_全图检测", {16, 144, 80, 24}},
        {"编辑框_查找结果", {8, 20, 232, 148}},     {"选择框_备份预览图", {8, 72, 80, 16}},
        {"按钮_复制到", {8, 104, 80, 64}},          {"按钮_提取分类", {16, 16, 96, 24}},
        {"按钮_全部显示", {16, 112, 96, 24}},       {"按钮_检查依赖", {16, 176, 96, 24}},
        {"分组框5", {632, 24, 128, 176 + row}},     {"编辑框_查找条件", {8, 16, 184, 24}},
        {"单选框_分类3", {120, 64, 56, 16}},        {"按钮_选中作者查作品", {8, 144, 184, 24}},
        {"编辑框_复制框", {8, 208 + row, 616, 16}}, {"进度条1", {632, 208 + row, 208, 16}},
        {"进度条2", {848, 208 + row, 120, 16}},     {"超级列表框1", {8, 232 + row, 960, 336}},
    };
    for (const Place& place : places) {
        auto* widget = editChild<QWidget>(place.name);
        EXPECT_TRUE(widget) << place.name;
        if (widget) test::ExpectTablePlace(*widget, place.rect);
    }
    EXPECT_EQ(edit->height(), 619 + row);
    EXPECT_GE(edit->width(), 998);
    // Below MainWindow's item view, whose row clicks it shows there.
    EXPECT_FALSE(edit->frameGeometry().intersects(test::ItemViewOnScreen(*main)));
    for (const char* box : {"选择框_进度显示", "选择框_模糊查找", "选择框_备份预览图"}) {
        EXPECT_TRUE(editChild<QCheckBox>(box)->isChecked()) << box;
    }
    EXPECT_TRUE(editChild<QRadioButton>("单选框_主分类")->isChecked());
    EXPECT_FALSE(editChild<QRadioButton>("单选框_分类1")->isChecked());
    EXPECT_TRUE(editChild<QLineEdit>("编辑框_复制框")->isVisible());
    EXPECT_EQ(results(), "本窗口为信息显示窗口，欢迎使用！");
    EXPECT_EQ(editChild<QPushButton>("按钮_复制到")->text(), QStringLiteral("复制"));
    // The tooltip uses "\n" while kHourWindowTip may hold "\r\n", so the expected text is
    // normalised before the comparison.
    const auto tip = [](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    EXPECT_EQ(editChild<QLabel>("标签3")->toolTip(), tip(kHourWindowTip));
    EXPECT_TRUE(
        editChild<QLabel>("标签3")->toolTip().startsWith(QStringLiteral("提示：\n    更新时间为")));
    EXPECT_EQ(editChild<QPushButton>("按钮_复制到")->toolTip(),
              QStringLiteral("复制到选定文件夹。"));
    EXPECT_EQ(editChild<QPushButton>("按钮_全图检测")->toolTip(),
              QStringLiteral("检测是否有没下载过全图的MOD。"));
}

// "检查依赖项" stands whole inside the window, its caption unclipped, and covers no other control.
TEST_F(EditWindowTest, TheRequiredItemsButtonStandsFreeAndWhole) {
    open(0);
    auto* button = editChild<QPushButton>("按钮_检查依赖");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("检查依赖项"));
    EXPECT_TRUE(button->isVisible());
    // Maps the widget's top-left corner into the edit window, so widgets inside different groups
    // can be compared in the same coordinates.
    const auto inWindow = [this](const QWidget* widget) {
        return QRect(widget->mapTo(edit, QPoint(0, 0)), widget->size());
    };
    const QRect place = inWindow(button);
    EXPECT_TRUE(edit->rect().contains(place)) << place.x() << "," << place.y();
    // Walks every ancestor up to, but not including, the window, so the button must lie inside
    // each enclosing group and not be clipped by one.
    for (const QWidget* above = button->parentWidget(); above != edit;
         above = above->parentWidget()) {
        EXPECT_TRUE(inWindow(above).contains(place)) << above->objectName().toStdString();
    }
    // A size hint no larger than the real size means the caption fits without clipping.
    EXPECT_LE(button->sizeHint().width(), button->width());
    EXPECT_LE(button->sizeHint().height(), button->height());
    for (const QWidget* other : edit->findChildren<QWidget*>()) {
        // Ancestors contain the button and descendants lie inside it by nature, and hidden widgets
        // cover nothing, so these are skipped.
        if (other == button || !other->isVisible() || other->isAncestorOf(button) ||
            button->isAncestorOf(other)) {
            continue;
        }
        EXPECT_FALSE(inWindow(other).intersects(place)) << other->objectName().toStdString();
    }
}

TEST_F(EditWindowTest, ShowingPickedRowsAndAllRowsAgain) {
    open(3);
    // Picks the rows with codes 501 and 503. After 按钮_选择显示 they become rows 0 and 1 and stay
    // picked.
    list->setPicked(0, true);
    list->setPicked(2, true);
    click("按钮_选择显示");
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("501"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("503"));
    EXPECT_TRUE(list->isPicked(0) && list->isPicked(1));

    // 全部显示 brings back all three rows with every pick cleared.
    click("按钮_全部显示");
    ASSERT_EQ(list->model()->rowCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(list->isPicked(r));
    EXPECT_TRUE(mainChild<QPushButton>("按钮_新建索引")->isEnabled());
}

TEST_F(EditWindowTest, PickButtonsReportOnlyWhereTheyShould) {
    open(4);
    click("按钮_全选");
    // The count is appended after a blank line. The check after 按钮_取消选择 shows that the clear
    // button adds no message.
    EXPECT_EQ(results(), "本窗口为信息显示窗口，欢迎使用！\r\n\r\n已选择MOD个数：4");
    click("按钮_取消选择");
    EXPECT_EQ(results(), "本窗口为信息显示窗口，欢迎使用！\r\n\r\n已选择MOD个数：4");
    EXPECT_FALSE(list->isPicked(0));
    // With highlighted row 1, 按钮_选择 picks it and reports serial number 2, which is the row plus
    // one.
    list->setHighlighted(1, true);
    click("按钮_选择");
    EXPECT_TRUE(
        results().ends_with("\r\n\r\n本次选择MOD个数：1\r\n当前共选择MOD个数：1\r\n序号是：2"));
}

TEST_F(EditWindowTest, ARowClickMovesMainWindowToTheItem) {
    open(3);
    click("按钮_全部显示");
    // Making row 2 current moves MainWindow to that item. The preview title shows "3/503", and the
    // code 503 goes to the recording shell's clipboard.
    list->setCurrentIndex(list->model()->index(2, 0));
    EXPECT_EQ(mainChild<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图:3/503"));
    EXPECT_EQ(shell.clipboard, "503");
    EXPECT_EQ(main->context().itemView.description->text(), "line3\r\nmore\r\n");
    EXPECT_EQ(mainChild<QTextBrowser>("编辑框_MOD信息")->toPlainText(),
              QStringLiteral("line3\nmore"));
    EXPECT_EQ(main->list()->currentRow(), 2);
}

TEST_F(EditWindowTest, JumpUsesItsOwnPageLength) {
    // Thirty rows are more than one view holds, so the jumps really scroll.
    open(30);
    auto* jumpBox = editChild<QLineEdit>("编辑框_跳转");
    jumpBox->setFocus();
    jumpBox->setText(QStringLiteral("5"));
    QTest::keyClick(jumpBox, Qt::Key_Return);
    // Jumping to 5 brings row 4 to the top of the view.
    EXPECT_EQ(list->rowAt(0), 4);
    EXPECT_TRUE(list->isHighlighted(4));
    EXPECT_EQ(mainChild<QGroupBox>("分组框_预览图")->title(), QStringLiteral("预览图:5/505"));
    // Focus stays in the jump box with its text selected, so the next number replaces it.
    EXPECT_TRUE(jumpBox->hasFocus());
    EXPECT_EQ(jumpBox->selectedText(), QStringLiteral("5"));

    jumpBox->setText(QStringLiteral("20"));
    QTest::keyClick(jumpBox, Qt::Key_Return);
    // Row 19 cannot come to the top, because the last row, 29, already reaches the bottom of the
    // view. The list therefore ends there, with row 19 somewhere in view.
    EXPECT_EQ(list->rowAt(list->viewport()->height() - 1), 29);
    EXPECT_LE(list->rowAt(0), 19);
    EXPECT_TRUE(list->isHighlighted(19));
}

TEST_F(EditWindowTest, ASecondOpenOnlyBringsTheWindowToTheFront) {
    open(2);
    list->setPicked(1, true);
    {
        auto catalogue = ModCatalogue::open(dir.file("DEVodu.edb"), nullptr);
        test::AddRecord(*catalogue, 3, CatalogueText::fromAscii("999"));
    }
    QTest::mouseClick(mainChild<QPushButton>("按钮_新窗口"), Qt::LeftButton);
    EXPECT_EQ(main->editWindow(), edit);
    EXPECT_EQ(list->model()->rowCount(), 2);
    // The pick made before the second click survives, so the window was brought to the front and
    // not rebuilt.
    EXPECT_TRUE(list->isPicked(1));
}

// A second click on "选择多列排序" brings the open SortWindow to the front.
TEST_F(EditWindowTest, ASecondSortWindowIsNeverOpened) {
    open(2);
    // Collects every top-level SortWindow, so the test can count how many are open.
    const auto sortWindows = [] {
        std::vector<SortWindow*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* sort = qobject_cast<SortWindow*>(window)) found.push_back(sort);
        }
        return found;
    };
    click("按钮_多列排序");
    ASSERT_EQ(sortWindows().size(), 1u);
    // The QPointer turns null once the window is deleted, which the check after close() relies on.
    QPointer<SortWindow> first = sortWindows()[0];
    // Hidden first, so the second click has to show it again for isVisible to hold.
    first->hide();
    click("按钮_多列排序");
    test::SettleEvents();
    ASSERT_EQ(sortWindows().size(), 1u);
    EXPECT_EQ(sortWindows()[0], first.data());
    EXPECT_TRUE(first->isVisible());

    // Once it has closed, the button opens a new one.
    first->close();
    test::SettleEvents();
    EXPECT_FALSE(first);
    click("按钮_多列排序");
    ASSERT_EQ(sortWindows().size(), 1u);
    // The test deletes the newly opened sort window itself before ending.
    delete sortWindows()[0];
}

TEST_F(EditWindowTest, HourBoxesRefuseMinusAndKeepTheUpperBoundAboveTheLower) {
    open(1);
    auto* least = editChild<QLineEdit>("编辑框_最少时间");
    auto* most = editChild<QLineEdit>("编辑框_最多时间");
    least->setFocus();
    // The minus is refused, so typing "-5" leaves "5".
    QTest::keyClicks(least, QStringLiteral("-5"));
    EXPECT_EQ(least->text(), QStringLiteral("5"));
    most->setFocus();
    QTest::keyClicks(most, QStringLiteral("3"));
    // Leaving the upper box with 3, which is not above the lower bound of 5, raises it to 6.
    least->setFocus();
    EXPECT_EQ(most->text(), QStringLiteral("6"));

    most->setFocus();
    most->setText(QStringLiteral("8"));
    least->setFocus();
    // An upper bound of 8 is already above 5, so it is kept.
    EXPECT_EQ(most->text(), QStringLiteral("8"));
}

TEST_F(EditWindowTest, AMissingSettingsFileEndsTheProgram) {
    open(1);
    click("按钮_全部显示");
    EXPECT_FALSE(main->hasEnded());
    DeleteFile(dir.file("VODarer.txt"));
    // With the settings file gone, this click ends the program and shows the message checked
    // below.
    QTest::mouseClick(mainChild<QPushButton>("按钮_新窗口"), Qt::LeftButton);
    EXPECT_TRUE(main->hasEnded());
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, "VODarer.txt文件不存在！");
    // Gone once the handler that ended the program has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main->editWindow());
}

TEST_F(EditWindowTest, ClosingGivesTheFrontBackAndMainWindowTakesItAlong) {
    open(1);
    // close() returns true, and the window is gone only after the deferred delete is processed.
    EXPECT_TRUE(edit->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main->editWindow());

    QTest::mouseClick(mainChild<QPushButton>("按钮_新窗口"), Qt::LeftButton);
    ASSERT_TRUE(main->editWindow());
    // Closing MainWindow returns true and removes the reopened edit window with it. No dialog is
    // asked on the way.
    EXPECT_TRUE(main->close());  // during a copy as well: see CopyCommandTest
    EXPECT_FALSE(main->editWindow());
    EXPECT_TRUE(dialogs.asked.empty());
}

}  // namespace
}  // namespace kestavel

/*
 * Drives the picture selection window from end to end through MainWindow and EditWindow. Each test
 * builds a temporary catalogue and workshop folder and opens MainWindow over scripted dialogs, a
 * recording window pump and a recording shell. It then ticks rows, presses the picture button and
 * inspects the PictureWindow found among the top-level widgets. The fixture's helpers read
 * captions and thumbnails straight from the picture list's model, and read the window's own result
 * box through its command context. The tests cover layout, the 76-picture limit, refilling,
 * choosing, removing, double-click opening, closing during a copy or a fill, and EditWindow's
 * full-picture buttons.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "WorkshopPictures.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pictures/PreviewFiles.h"
#include "pictures/Thumbnail.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/QtPrinting.h"
#include "support/TempDir.h"
#include "ui/EditWindow.h"
#include "ui/ItemListView.h"
#include "ui/MainWindow.h"
#include "ui/PictureListView.h"
#include "ui/PictureWindow.h"
#include "ui/ServedWindows.h"
#include "ui/TablePlace.h"
#include "ui/WindowPump.h"

namespace kestavel {
namespace {

// MainWindow over a catalogue of items 801, 802, …; the items named get a preview picture of
// their own colours.
class PictureWindowTest : public ::testing::Test {
  protected:
    // The body runs before any member is destroyed, so the close happens while dir and the fakes
    // still exist; main stays null when open never reached create.
    ~PictureWindowTest() override {
        // MainWindow takes the picture window along, asking nothing.
        if (main) main->close();
    }
    // Builds items 801 to 800 + records, each with an empty workshop folder. Only the numbers in
    // withPicture get a 320×180 JPEG, and its third argument 1000 + 97·n differs per item (n = 3
    // gives 1291). An ASSERT here returns early from this void helper, so a failed write leaves
    // main unset.
    void open(int records, const std::vector<int>& withPicture) {
        test::MakeEmptyCatalogue(CataloguePath(dir.path()));
        {
            // Scoped to the block so this catalogue object is destroyed before MainWindow::create
            // opens the same path.
            auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
            for (int n = 1; n <= records; ++n) {
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(code(n)));
                CreateDirectory(JoinPath(workshop, code(n)));
            }
        }
        for (int n : withPicture) {
            ASSERT_TRUE(WriteWholeFile(picture(n), workshop::MakeJpeg(320, 180, 1000u + 97u * n)));
        }
        // Written into dir's root before MainWindow::create, with the workshop folder as its first
        // line.
        dir.write("VODarer.txt", workshop + "\nhttp://127.0.0.1/?id=\n");
        // The window is given pointers to fixture members; main is declared last, so it is
        // destroyed before any of them.
        main = MainWindow::create(dir.path(), {&dialogs, &pump, &shell});
        ASSERT_TRUE(main);
        main->show();
    }
    // Maps a 1-based item number to its code: n = 3 gives "803".
    static std::string code(int n) { return std::to_string(800 + n); }
    // Path that open writes for items with a picture, and that the thumbnail checks compare
    // against.
    std::string picture(int n) const {
        return PreviewFiles::of(workshop, CatalogueText::fromAscii(code(n))).picture;
    }
    // Ticks rows first to last (counted from 1) of a list and asks for the pictures.
    static void fill(QWidget* window, ItemListView* list, int first, int last) {
        // row + 1 turns the 0-based row into the 1-based count; first > last, as in fill(…, 1, 0),
        // unticks every row.
        for (int row = 0; row < list->rowCount(); ++row) {
            list->setPicked(row, row + 1 >= first && row + 1 <= last);
        }
        QTest::mouseClick(child<QPushButton>(window, "按钮_图片选择"), Qt::LeftButton);
    }
    void fillFromMain(int first, int last) { fill(main.get(), main->list(), first, last); }
    // First PictureWindow among the top-level widgets, or null when none is open.
    static PictureWindow* pictureWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<PictureWindow*>(window)) return found;
        }
        return nullptr;
    }
    template <typename W>
    static W* child(QWidget* window, const char* name) {
        W* found = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(pictureWindow(), button), Qt::LeftButton);
    }
    // Display text of column 0 for every row, in view order.
    static std::vector<std::string> captions(PictureListView* list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list->rowCount(); ++row) {
            texts.push_back(list->model()->index(row, 0).data().toString().toStdString());
        }
        return texts;
    }
    // Decoration role as a QImage; a row whose role holds no image gives an empty QImage.
    static QImage thumbnail(PictureListView* list, int row) {
        return list->model()->index(row, 0).data(Qt::DecorationRole).value<QImage>();
    }
    // Read through the picture window's own context, not MainWindow's.
    std::string pictureResults() const {
        return pictureWindow()->context().window.resultBox->text();
    }

    // Declared before workshop because workshop's initializer calls dir.makeFolder, and members
    // initialise in declaration order.
    test::TempDir dir;
    std::string workshop = dir.makeFolder("workshop");
    test::ScriptedDialogs dialogs;
    test::WindowPump pump;
    test::RecordingShell shell;
    std::unique_ptr<MainWindow> main;
};

TEST_F(PictureWindowTest, PlacesItsControlsAndKeepsItsOwnContext) {
    open(1, {1});
    fillFromMain(1, 1);
    PictureWindow* window = pictureWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestavel - 图片选择窗口"));
    EXPECT_EQ(window->height(), 747);
    EXPECT_GE(window->width(), 1072);
    EXPECT_FALSE(window->frameGeometry().intersects(test::ItemViewOnScreen(*main)));
    struct Place {
        const char* name;
        QRect rect;
        const char* caption;
    };
    // A null caption skips the caption check, while an empty one requires the widget's text or
    // title to be empty.
    const Place places[] = {
        {"分组框1", {8, 8, 1048, 608}, "图片选择区"},
        {"超级列表框1", {8, 16, 1032, 584}, nullptr},
        {"画板1", {400, 232, 256, 145}, nullptr},
        {"进度条1", {8, 624, 736, 10}, nullptr},
        {"进度条2", {8, 638, 736, 10}, nullptr},
        {"分组框2", {8, 648, 736, 64}, ""},
        {"编辑框_查找结果", {3, 10, 729, 48}, nullptr},
        {"编辑框_目标目录", {752, 624, 240, 24}, nullptr},
        {"选择框_默认目标目录", {1000, 624, 56, 24}, "默认目标目录"},
        {"按钮_选择", {752, 656, 96, 24}, "选择"},
        {"按钮_全选", {856, 656, 96, 24}, "全部选择"},
        {"按钮_全部删除", {960, 656, 96, 24}, "全部删除"},
        {"按钮_取消选择", {752, 688, 96, 24}, "取消选择"},
        {"按钮_复制到", {856, 688, 96, 24}, "复制到"},
        {"按钮_删除", {960, 688, 96, 24}, "删除"},
    };
    for (const Place& place : places) {
        QWidget* widget = child<QWidget>(window, place.name);
        if (!widget) continue;
        test::ExpectTablePlace(*widget, place.rect);
        if (!place.caption) continue;
        QString caption;
        // A widget that is neither a button nor a group box leaves caption empty.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) caption = group->title();
        EXPECT_EQ(caption, QString::fromUtf8(place.caption)) << place.name;
    }
    EXPECT_FALSE(child<QLabel>(window, "画板1")->isVisible());
    EXPECT_EQ(child<QWidget>(window, "超级列表框1")->parentWidget()->objectName(),
              QStringLiteral("分组框1"));
    EXPECT_FALSE(child<QCheckBox>(window, "选择框_默认目标目录")->isChecked());
    EXPECT_EQ(window->list()->iconSize(), QSize(192, 108));

    // The picture window writes only to its own result box and list, has no progress box and has
    // its own host, while it shares the workshop folder setting with MainWindow.
    const CommandContext& own = window->context();
    EXPECT_EQ(own.window.progress, ProgressVariant::ResultBoxOnly);
    EXPECT_EQ(own.window.list, window->list());
    EXPECT_NE(own.window.resultBox, main->context().window.resultBox);
    EXPECT_EQ(own.window.progressBox, nullptr);
    EXPECT_NE(own.services.host, main->context().services.host);
    EXPECT_EQ(own.settings.workshopFolder, main->context().settings.workshopFolder);
}

TEST_F(PictureWindowTest, SeventySixPickedRowsOpenTheWindowSeventySevenDoNot) {
    open(77, [] {
        std::vector<int> all;
        for (int n = 1; n <= 77; ++n) all.push_back(n);
        return all;
    }());
    // MainWindow's result text before any fill, so the refusal's lines can be matched exactly
    // after it.
    const std::string usage = main->context().window.resultBox->text();
    // Nothing ticked: no window opens, and the refusal reaches both MainWindow's progress box and
    // its results.
    fillFromMain(1, 0);
    EXPECT_FALSE(pictureWindow());
    EXPECT_EQ(main->context().window.progressBox->text(), "请选择至少一项进行操作。");
    EXPECT_EQ(main->context().window.resultBox->text(),
              usage + "\r\n正在统计数据...\r\n请选择至少一项进行操作。");

    // 76 rows, the most allowed, opens the window; both windows log the preview run and no dialog
    // is asked.
    fillFromMain(1, 76);
    PictureWindow* window = pictureWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->list()->rowCount(), 76);
    EXPECT_EQ(pictureResults(), "正在生成预览图，请稍等...\r\n预览图生成完毕...");
    EXPECT_TRUE(main->context().window.resultBox->text().ends_with(
        "\r\n正在统计数据...\r\n正在生成预览图...\r\n预览图生成完毕..."));
    EXPECT_EQ(main->context().window.progressBox->text(), "预览图生成完毕...");
    EXPECT_TRUE(dialogs.asked.empty());

    // A pick made in the picture window must survive the refused 77-row fill, as must its rows and
    // results.
    window->list()->setPicked(3, true);
    fillFromMain(1, 77);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "图片预览方式一次最多显示76张图片，您当前已经选择了77个MOD，请重新选择。");
    EXPECT_EQ(dialogs.asked[0].title, "信息：");
    EXPECT_EQ(pictureWindow(), window);
    EXPECT_EQ(window->list()->rowCount(), 76);
    EXPECT_TRUE(window->list()->isPicked(3));
    EXPECT_EQ(pictureResults(), "正在生成预览图，请稍等...\r\n预览图生成完毕...");
}

// EditWindow's picked rows, in the order its list shows them; each entry shows its own item.
TEST_F(PictureWindowTest, RowsWithoutPicturesAreLeftOutAndEachEntryShowsItsOwnPicture) {
    // Items 803 and 805 have no picture.
    open(6, {1, 2, 4, 6});
    QTest::mouseClick(child<QPushButton>(main.get(), "按钮_新窗口"), Qt::LeftButton);
    EditWindow* edit = main->editWindow();
    ASSERT_TRUE(edit);
    // After reversing, the list shows 806 down to 801, so rows 1 to 5 hold 806 to 802; 805 and 803
    // drop out, leaving three entries.
    edit->list()->reorderRows({5, 4, 3, 2, 1, 0});
    fill(edit, edit->list(), 1, 5);  // 806 to 802
    PictureListView* list = pictureWindow()->list();
    ASSERT_EQ(captions(list), (std::vector<std::string>{"806", "804", "802"}));
    const int items[] = {6, 4, 2};
    // Each entry must match its own item's thumbnail, not be blank white at (96, 20), and differ
    // from the next entry; % 3 compares row 2 with row 0.
    for (int row = 0; row < 3; ++row) {
        const QImage shown = thumbnail(list, row);
        EXPECT_EQ(shown.size(), QSize(192, 108));
        EXPECT_EQ(shown, MakeThumbnail(picture(items[row]))) << row;
        EXPECT_NE(shown.pixel(96, 20), qRgb(255, 255, 255)) << row;
        EXPECT_NE(shown, thumbnail(list, (row + 1) % 3)) << row;
    }
    EXPECT_TRUE(edit->context().window.resultBox->text().ends_with(
        "\r\n正在统计数据...\r\n正在生成预览图...\r\n预览图生成完毕..."));
}

TEST_F(PictureWindowTest, ASecondFillReplacesThePicturesAndTheirPickMarks) {
    open(5, {1, 2, 3, 4, 5});
    fillFromMain(1, 3);
    PictureWindow* window = pictureWindow();
    // 全选 picks every entry and reports the count, here 3.
    click("按钮_全选");
    EXPECT_TRUE(window->list()->isPicked(2));
    const std::string before = pictureResults();
    EXPECT_TRUE(before.ends_with("\r\n已选择MOD个数：3"));

    // The same window is refilled: 804 and 805 replace the old entries, with no picks carried
    // over; the new lines follow the old text with no line break.
    fillFromMain(4, 5);
    EXPECT_EQ(pictureWindow(), window);
    EXPECT_EQ(captions(window->list()), (std::vector<std::string>{"804", "805"}));
    EXPECT_FALSE(window->list()->isPicked(0) || window->list()->isPicked(1));
    EXPECT_EQ(thumbnail(window->list(), 0), MakeThumbnail(picture(4)));
    EXPECT_EQ(pictureResults(), before + "正在生成预览图，请稍等...\r\n预览图生成完毕...");
}

TEST_F(PictureWindowTest, ChoosingReportsThisChoiceAndEveryPickInListOrder) {
    open(8, {1, 2, 3, 4, 5, 6, 7, 8});
    fillFromMain(1, 8);
    PictureListView* list = pictureWindow()->list();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pictureWindow()));
    // Picks by a click on each picture's check box, in its top left corner.
    for (int row : {0, 3, 7}) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        // Half the spare cell width centres the 192-wide icon; the box is then 10 in from its left
        // and 14 down from the cell top.
        const QPoint box(cell.left() + (cell.width() - 192) / 2 + 10, cell.top() + 14);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
        EXPECT_TRUE(list->isPicked(row)) << row;
    }
    // The highlighted rows (802, 806) are this choice's 2; together with the picked 801, 804 and
    // 808 they give 5, listed in list order.
    list->setHighlighted(1, true);
    list->setHighlighted(5, true);
    click("按钮_选择");
    EXPECT_TRUE(
        pictureResults().ends_with("\r\n\r\n本次选择MOD个数：2\r\n当前共选择MOD个数：5"
                                   "\r\n编号是：801，802，804，806，808"))
        << pictureResults();
    EXPECT_TRUE(list->hasFocus());

    const std::string chosen = pictureResults();
    // 取消选择 clears every pick but writes nothing to the results.
    click("按钮_取消选择");
    for (int row = 0; row < 8; ++row) EXPECT_FALSE(list->isPicked(row)) << row;
    EXPECT_EQ(pictureResults(), chosen);
}

// "删除" takes out the highlighted pictures and no other: after a removal the view moves its
// current entry to a neighbour, which a second press must leave alone.
TEST_F(PictureWindowTest, RemovingPicturesTakesTheHighlightedOnesOutOfTheViewOnly) {
    open(5, {1, 2, 3, 4, 5});
    fillFromMain(1, 5);
    PictureListView* list = pictureWindow()->list();
    // Removal goes by highlight only: neither an empty selection nor a bare current row removes
    // anything.
    click("按钮_删除");  // nothing is highlighted
    EXPECT_EQ(list->rowCount(), 5);
    list->setCurrentRow(0);  // current, but not highlighted
    click("按钮_删除");
    EXPECT_EQ(list->rowCount(), 5);

    // Chosen as a click chooses: current and highlighted.
    list->setCurrentIndex(list->model()->index(1, 0));
    click("按钮_删除");
    EXPECT_EQ(captions(list), (std::vector<std::string>{"801", "803", "804", "805"}));
    // After 802 goes, the neighbour becomes current without being highlighted, so this press
    // removes nothing.
    click("按钮_删除");
    EXPECT_EQ(captions(list), (std::vector<std::string>{"801", "803", "804", "805"}));

    // Highlights 801 and 804 in the remaining list; 803 and 805 are left.
    list->setHighlighted(0, true);
    list->setHighlighted(2, true);
    click("按钮_删除");
    EXPECT_EQ(captions(list), (std::vector<std::string>{"803", "805"}));
    // Row 1 now shows 805's picture, so thumbnails move with their entries.
    EXPECT_EQ(thumbnail(list, 1), MakeThumbnail(picture(5)));
    click("按钮_删除");
    EXPECT_EQ(list->rowCount(), 2);

    // After 全部删除, 全选 on the empty list reports 0.
    click("按钮_全部删除");
    EXPECT_EQ(list->rowCount(), 0);
    click("按钮_全选");
    EXPECT_TRUE(pictureResults().ends_with("\r\n已选择MOD个数：0"));
    // Removal only touches the view: the preview files stay on disk, and MainWindow's list keeps
    // its rows and ticks.
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(PathExists(picture(n))) << n;
    EXPECT_EQ(main->list()->rowCount(), 5);
    EXPECT_TRUE(main->list()->isPicked(1));
}

TEST_F(PictureWindowTest, ADoubleClickOpensTheItemsFolder) {
    open(3, {1, 2, 3});
    fillFromMain(1, 3);
    PictureListView* list = pictureWindow()->list();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pictureWindow()));
    const QPoint centre = list->visualRect(list->model()->index(2, 0)).center();
    // A single click comes before the double click, as with a real one; the shell must record
    // exactly one open, of 803's workshop folder.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], JoinPath(workshop, "803"));
}

// The copy counts as running until the window thread has taken its end; a close answered Yes
// stops it, and the window goes once it has reported.
TEST_F(PictureWindowTest, ClosingDuringItsCopyAsksAndYesClosesOnceTheCopyHasStopped) {
    open(2, {1, 2});
    // 48 << 20 is 50,331,648 bytes, which keeps the copy running long enough to close the window
    // during it.
    const std::string large(std::size_t{48} << 20, 'x');
    dir.write("workshop/801/data.bin", large);
    const std::string target = dir.makeFolder("target");
    fillFromMain(1, 2);
    QPointer<PictureWindow> window = pictureWindow();
    child<QLineEdit>(window, "编辑框_目标目录")->setText(QString::fromStdString(target));
    child<QCheckBox>(window, "选择框_默认目标目录")->setChecked(true);
    click("按钮_全选");
    auto* copy = child<QPushButton>(window, "按钮_复制到");
    auto* resultBox = child<QPlainTextEdit>(window, "编辑框_查找结果");
    // Captured on every change because the result box is destroyed with the window in the second
    // half.
    std::string results;
    QObject::connect(resultBox, &QPlainTextEdit::textChanged, resultBox,
                     [&] { results = resultBox->toPlainText().toStdString(); });

    // Answers are taken in order: the first confirms the copy and the second answers the close
    // prompt.
    dialogs.answers = {true, false};  // copy: OK; close: No
    click("按钮_复制到");
    EXPECT_FALSE(copy->isEnabled());
    // While the copy runs, close is refused and a yes/no question is asked.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, "正在复制文件中，是否强制关闭？");
    EXPECT_EQ(dialogs.asked[1].kind, "yesno");
    // The copy button coming back on marks the copy's end; with the close answered No, the window
    // stays and reports 3 files copied.
    EXPECT_TRUE(QTest::qWaitFor([&] { return copy->isEnabled(); }, 60000));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(results.find("\n复制完毕！成功复制文件3个，失败：0个。"), std::string::npos)
        << results;
    EXPECT_TRUE(ReadWholeFile(JoinPath(target, "801/data.bin")) == large);

    // Removed so that the second copy has to write it again.
    DeleteFile(JoinPath(target, "801/data.bin"));
    dialogs.answers = {true, true};  // copy: OK; close: Yes
    click("按钮_复制到");
    // Even after Yes, close returns false and the window lives on until the stopped copy reports.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }, 60000));
    EXPECT_EQ(dialogs.asked.size(), 4u);
    EXPECT_NE(results.find("\n复制已停止！成功复制文件"), std::string::npos) << results;
    // The stopped copy leaves neither a partial data.bin nor any .kestavel-* entry in target/801.
    EXPECT_FALSE(PathExists(JoinPath(target, "801/data.bin")));
    EXPECT_TRUE(
        ListDirectory(JoinPath(target, "801"), ListFilter::Everything, ".kestavel-*").empty());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(PictureWindowTest, MainWindowTakesThePictureWindowAlongWithoutAsking) {
    open(1, {1});
    fillFromMain(1, 1);
    QPointer<PictureWindow> window = pictureWindow();
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(window);
    EXPECT_TRUE(dialogs.asked.empty());
}

// The window is not destroyed under a fill that writes into it: the fill ends at its next
// picture, and the window closes then.
TEST_F(PictureWindowTest, ClosingDuringAFillEndsItAtTheNextPicture) {
    open(5, {1, 2, 3, 4, 5});
    fillFromMain(1, 1);
    QPointer<PictureWindow> window = pictureWindow();
    // Pump 1 comes before the pictures; pump n + 1 is picture n's.
    pump.runs.clear();
    pump.onRun = [&] {
        // The third run is picture 2's, so the fill ends after 801 and 802.
        if (pump.runs.size() == 3) window->close();
    };
    fillFromMain(1, 5);
    ASSERT_TRUE(window) << "the window went while the fill ran";
    EXPECT_EQ(captions(window->list()), (std::vector<std::string>{"801", "802"}));
    // The window is deleted only once pending events run, after the fill has returned.
    test::SettleEvents();
    EXPECT_FALSE(window);
    EXPECT_TRUE(main->isVisible());
}

// EditWindow's two full-picture buttons run their commands on its own list.
TEST_F(PictureWindowTest, EditWindowsFullPictureButtonsWorkOnItsPickedRows) {
    // No preview pictures; only 801 gets a *_pic1.jpg file, so 802 and 803 are reported as missing
    // and highlighted.
    open(3, {});
    dir.write("workshop/801/801_pic1.jpg", "picture");
    QTest::mouseClick(child<QPushButton>(main.get(), "按钮_新窗口"), Qt::LeftButton);
    EditWindow* edit = main->editWindow();
    ASSERT_TRUE(edit);
    QTest::mouseClick(child<QPushButton>(edit, "按钮_全选"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(edit, "按钮_全图检测"), Qt::LeftButton);
    EXPECT_TRUE(edit->context().window.resultBox->text().ends_with(
        "\r\n已检测完毕，共有2个MOD未下载网页全图。\r\n序号是：2，3\r\n编码是：802，803"));
    EXPECT_EQ(edit->list()->highlightedRows(), (std::vector<int>{1, 2}));

    const std::string before = edit->context().window.resultBox->text();
    // Declining the download prompt must leave the result text untouched.
    dialogs.answers = {false};
    QTest::mouseClick(child<QPushButton>(edit, "按钮_下载全图"), Qt::LeftButton);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("*_pic*.jpg文件到相应目录"), std::string::npos);
    EXPECT_EQ(edit->context().window.resultBox->text(), before);
}

}  // namespace
}  // namespace kestavel

// The four windows on a laptop's screen: 1366 × 728 of room, the program's own font.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "WorkshopPictures.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pictures/PreviewFiles.h"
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
#include "ui/SortWindow.h"
#include "ui/TablePlace.h"
#include "ui/WindowPump.h"

namespace kestavel {
namespace {

constexpr int kItems = 100;

std::string Code(int n) {
    return std::to_string(3000000000LL + n);
}

template <typename W>
W* Child(QWidget* window, const char* name) {
    W* found = window->findChild<W*>(QString::fromUtf8(name));
    EXPECT_TRUE(found) << name;
    return found;
}

template <typename W>
W* OpenWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(window); found && found->isVisible()) return found;
    }
    return nullptr;
}

// The controls a window's table names: every named widget but Qt's own parts of them.
std::vector<QWidget*> NamedControls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) && !control->isWindow()) {
            controls.push_back(control);
        }
    }
    return controls;
}

std::string Name(const QWidget* control) {
    return control->objectName().toStdString();
}

// MainWindow over 100 items with ten-digit ids, the first five with a preview picture, on the
// laptop's screen; the other windows opened by their buttons.
class LaptopScreenTest : public ::testing::Test {
  protected:
    ~LaptopScreenTest() override {
        if (main) main->close();
    }
    void SetUp() override {
        test::MakeEmptyCatalogue(CataloguePath(dir.path()));
        {
            auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), nullptr);
            for (int n = 1; n <= kItems; ++n) {
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(Code(n)));
                CreateDirectory(JoinPath(workshop, Code(n)));
            }
        }
        for (int n = 1; n <= 5; ++n) {
            ASSERT_TRUE(WriteWholeFile(
                PreviewFiles::of(workshop, CatalogueText::fromAscii(Code(n))).picture,
                workshop::MakeJpeg(320, 180, 1000u + 97u * n)));
        }
        dir.write("VODarer.txt", workshop + "\nhttp://127.0.0.1/?id=\n");
        main = MainWindow::create(dir.path(), {&dialogs, &pump, &shell});
        ASSERT_TRUE(main);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    EditWindow* openEditWindow() {
        QTest::mouseClick(Child<QPushButton>(main.get(), "按钮_新窗口"), Qt::LeftButton);
        EditWindow* edit = main->editWindow();
        EXPECT_TRUE(edit && QTest::qWaitForWindowExposed(edit));
        return edit;
    }
    PictureWindow* openPictureWindow() {
        for (int row = 0; row < 8; ++row) main->list()->setPicked(row, true);
        QTest::mouseClick(Child<QPushButton>(main.get(), "按钮_图片选择"), Qt::LeftButton);
        auto* pictures = OpenWindow<PictureWindow>();
        EXPECT_TRUE(pictures && QTest::qWaitForWindowExposed(pictures));
        return pictures;
    }
    SortWindow* openSortWindow(EditWindow* edit) {
        QTest::mouseClick(Child<QPushButton>(edit, "按钮_多列排序"), Qt::LeftButton);
        auto* sort = OpenWindow<SortWindow>();
        EXPECT_TRUE(sort && QTest::qWaitForWindowExposed(sort));
        return sort;
    }
    // The four windows, each opened by its button.
    std::vector<QWidget*> openAll() {
        EditWindow* edit = openEditWindow();
        PictureWindow* pictures = openPictureWindow();
        SortWindow* sort = edit ? openSortWindow(edit) : nullptr;
        return {main.get(), edit, pictures, sort};
    }

    test::TempDir dir;
    std::string workshop = dir.makeFolder("workshop");
    test::ScriptedDialogs dialogs;
    test::WindowPump pump;
    test::RecordingShell shell;
    std::unique_ptr<MainWindow> main;
};

// What a control's text needs and what it has, in the control's own font: the text's advance
// against the room the style leaves it inside the control.
struct TextRoom {
    QString text;
    int needed = 0;
    int room = 0;
};

std::vector<TextRoom> TextRooms(QWidget* control) {
    QStyle* style = control->style();
    const QFontMetrics metrics = control->fontMetrics();
    const auto advance = [&metrics](const QString& text) {
        return metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    };
    std::vector<TextRoom> rooms;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->text().isEmpty()) return rooms;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        rooms.push_back({button->text(), advance(button->text()),
                         style->subElementRect(contents, &option, button).width()});
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (!label->text().isEmpty()) {
            rooms.push_back({label->text(), advance(label->text()),
                             label->contentsRect().width() - 2 * label->margin()});
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        if (!group->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, group);
            rooms.push_back(
                {group->title(), title.left() + advance(group->title()), group->width()});
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i) {
            rooms.push_back({combo->itemText(i), advance(combo->itemText(i)), room});
        }
    } else if (auto* table = qobject_cast<QTableView*>(control)) {
        // Every column title, with room for a sort arrow beside it.
        QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = table->model()->headerData(column, Qt::Horizontal).toString();
            option.icon = QIcon(QPixmap(16, 16));
            option.section = column;
            const int needed =
                style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
            rooms.push_back({option.text, needed, header->sectionSize(column)});
        }
    }
    return rooms;
}

TEST_F(LaptopScreenTest, EveryNamedControlOfEveryWindowShowsItsWholeText) {
    for (QWidget* window : openAll()) {
        ASSERT_TRUE(window);
        for (QWidget* control : NamedControls(window)) {
            for (const TextRoom& room : TextRooms(control)) {
                EXPECT_GE(room.room, room.needed) << Name(window) << " " << Name(control) << " \""
                                                  << room.text.toStdString() << "\"";
            }
        }
    }
}

TEST_F(LaptopScreenTest, TheCodeColumnsShowATenDigitIdWhole) {
    EditWindow* edit = openEditWindow();
    ASSERT_TRUE(edit);
    for (ItemListView* list : {main->list(), edit->list()}) {
        ASSERT_EQ(list->model()->index(kItems - 1, 1).data().toString().size(), 10);
        // What the list's own cells need to show every id of the column whole.
        const QAbstractItemView* view = list;
        EXPECT_GE(list->columnWidth(1), view->sizeHintForColumn(1)) << Name(list->window());
    }
}

// On the screen's available area, every shown control inside its container, none over another
// of the same container. The progress box and bars, which lie over MainWindow's list while a
// command runs, are hidden at rest.
void ExpectOnScreenAndApart(QWidget* window) {
    SCOPED_TRACE(Name(window));
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "×" << window->frameGeometry().height();
    std::vector<QWidget*> shown;
    for (QWidget* control : NamedControls(window)) {
        if (control->isVisibleTo(window)) shown.push_back(control);
    }
    for (QWidget* control : shown) {
        const QRect place = control->geometry();
        EXPECT_TRUE(control->parentWidget()->rect().contains(place)) << Name(control);
        EXPECT_TRUE(available.contains(QRect(control->mapToGlobal(QPoint(0, 0)), place.size())))
            << Name(control);
        for (QWidget* other : shown) {
            if (other != control && other->parentWidget() == control->parentWidget()) {
                EXPECT_FALSE(place.intersects(other->geometry()))
                    << Name(control) << " over " << Name(other);
            }
        }
    }
}

TEST_F(LaptopScreenTest, EveryWindowOpensOnTheScreenWithItsControlsInsideAndApart) {
    for (QWidget* window : openAll()) {
        ASSERT_TRUE(window);
        ExpectOnScreenAndApart(window);
    }
    // Too tall for the screen, MainWindow takes the screen's height.
    EXPECT_EQ(main->frameGeometry().height(), main->screen()->availableGeometry().height());
}

TEST_F(LaptopScreenTest, TheEditAndPictureWindowsOpenClearOfTheItemView) {
    const QRect itemView = test::ItemViewOnScreen(*main);
    EditWindow* edit = openEditWindow();
    PictureWindow* pictures = openPictureWindow();
    ASSERT_TRUE(edit && pictures);
    for (QWidget* window : {static_cast<QWidget*>(edit), static_cast<QWidget*>(pictures)}) {
        EXPECT_FALSE(window->frameGeometry().intersects(itemView)) << Name(window);
    }
    SortWindow* sort = openSortWindow(edit);
    ASSERT_TRUE(sort);
    EXPECT_FALSE(sort->frameGeometry().intersects(edit->frameGeometry()));

    // Asked for again, each is shown where it stands now.
    edit->move(120, 90);
    pictures->move(140, 110);
    sort->move(160, 130);
    const QPoint editPlace = edit->pos();
    const QPoint picturesPlace = pictures->pos();
    const QPoint sortPlace = sort->pos();
    EXPECT_EQ(openEditWindow(), edit);
    EXPECT_EQ(openPictureWindow(), pictures);
    EXPECT_EQ(openSortWindow(edit), sort);
    EXPECT_EQ(edit->pos(), editPlace);
    EXPECT_EQ(pictures->pos(), picturesPlace);
    EXPECT_EQ(sort->pos(), sortPlace);
}

// Made taller or shorter, a window's list takes the difference: the controls above it stay, those
// tied to the bottom edge move with it, and down to the smallest size every control stays inside
// and apart.
TEST_F(LaptopScreenTest, TheListTakesTheRoomAsTheWindowGrowsAndShrinks) {
    EditWindow* edit = openEditWindow();
    PictureWindow* pictures = openPictureWindow();
    ASSERT_TRUE(edit && pictures);
    struct Case {
        QWidget* window;
        QAbstractItemView* list;
        int leastShown;   // what the list shows at least: four rows, or a row of pictures
        QWidget* above;   // keeps its place
        QWidget* bottom;  // moves with the bottom edge, or nothing
    };
    const int rows = main->list()->verticalHeader()->defaultSectionSize();
    const Case cases[] = {
        {main.get(), main->list(), 4 * rows, Child<QWidget>(main.get(), "按钮_新建索引"), nullptr},
        {edit, edit->list(), 4 * rows, Child<QWidget>(edit, "分组框6"), nullptr},
        {pictures, pictures->list(), pictures->list()->gridSize().height(),
         Child<QWidget>(pictures, "分组框1"), Child<QWidget>(pictures, "按钮_删除")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.window));
        const int width = c.window->width();
        const QRect list = c.list->geometry();
        const QRect above = c.above->geometry();
        const QRect bottom = c.bottom ? c.bottom->geometry() : QRect();
        c.window->resize(c.window->width(), c.window->height() - 60);
        QTest::qWait(0);
        EXPECT_EQ(c.list->height(), list.height() - 60);
        EXPECT_EQ(c.above->pos(), above.topLeft());
        if (c.bottom) {
            EXPECT_EQ(c.bottom->y(), bottom.y() - 60);
        }

        c.window->resize(c.window->width() + 40, c.window->height() + 100);
        QTest::qWait(0);
        EXPECT_EQ(c.list->size(), list.size() + QSize(40, 40));
        EXPECT_EQ(c.above->pos(), above.topLeft());
        if (c.bottom) {
            EXPECT_EQ(c.bottom->geometry(), bottom.translated(40, 40));
        }

        // No smaller than its controls need, and the list still shows something.
        c.window->resize(100, 100);
        QTest::qWait(0);
        EXPECT_EQ(c.window->width(), width);
        EXPECT_GE(c.list->viewport()->height(), c.leastShown);
        ExpectOnScreenAndApart(c.window);
    }
}

bool WhollyInView(const QTableView& list, int row) {
    const QRect cell = list.visualRect(list.model()->index(row, 0));
    return cell.isValid() && cell.top() >= 0 && cell.bottom() < list.viewport()->height();
}

int RowsInView(const QTableView& list) {
    return list.viewport()->height() / list.verticalHeader()->defaultSectionSize();
}

// The lists show fewer rows than the pages of the scroll rules count: a row the rules bring to
// the top stands there, and a row they only bring into view is in view.
TEST_F(LaptopScreenTest, ThePageScrollAndTheFindsBringTheirRowIntoViewOnAShortList) {
    ItemListView* list = main->list();
    ASSERT_LT(RowsInView(*list), 22);
    struct Case {
        const char* number;
        bool atTop;
    };
    // 100 rows: the page scroll brings row k to the top with more than 23 rows after it, the
    // main search a hit with more than 22.
    const Case jumps[] = {{"10", true}, {"76", true}, {"80", false}, {"95", false}};
    for (const Case& jump : jumps) {
        SCOPED_TRACE(jump.number);
        list->scrollToTop();
        Child<QLineEdit>(main.get(), "编辑框_跳转")->setText(QString::fromLatin1(jump.number));
        QTest::mouseClick(Child<QPushButton>(main.get(), "按钮_跳转"), Qt::LeftButton);
        const int row = std::stoi(jump.number) - 1;
        EXPECT_TRUE(WhollyInView(*list, row));
        if (jump.atTop) {
            EXPECT_EQ(list->rowAt(0), row);
        }
    }
    const Case hits[] = {{"30", true}, {"77", true}, {"81", false}, {"99", false}};
    for (const Case& hit : hits) {
        SCOPED_TRACE(hit.number);
        list->scrollToTop();
        Child<QLineEdit>(main.get(), "编辑框_查找条件")->setText(QString::fromLatin1(hit.number));
        QTest::mouseClick(Child<QPushButton>(main.get(), "按钮_文本输入查找"), Qt::LeftButton);
        const int row = std::stoi(hit.number) - 1;
        ASSERT_EQ(list->highlightedRows(), std::vector<int>{row});
        EXPECT_TRUE(WhollyInView(*list, row));
        if (hit.atTop) {
            EXPECT_EQ(list->rowAt(0), row);
        }
    }

    EditWindow* edit = openEditWindow();
    ASSERT_TRUE(edit);
    ItemListView* editList = edit->list();
    ASSERT_LT(RowsInView(*editList), 17);
    // The edit list's page is 19 rows; the find by 编码 brings a hit to the top with more than
    // 17 rows after it.
    const Case editJumps[] = {{"5", true}, {"81", true}, {"85", false}};
    auto* editJumpBox = Child<QLineEdit>(edit, "编辑框_跳转");
    for (const Case& jump : editJumps) {
        SCOPED_TRACE(jump.number);
        editList->scrollToTop();
        editJumpBox->setText(QString::fromLatin1(jump.number));
        QTest::keyClick(editJumpBox, Qt::Key_Return);
        const int row = std::stoi(jump.number) - 1;
        EXPECT_TRUE(WhollyInView(*editList, row));
        if (jump.atTop) {
            EXPECT_EQ(editList->rowAt(0), row);
        }
    }
    const Case codeHits[] = {{"70", true}, {"82", true}, {"88", false}};
    for (const Case& hit : codeHits) {
        SCOPED_TRACE(hit.number);
        editList->scrollToTop();
        const int row = std::stoi(hit.number) - 1;
        Child<QLineEdit>(edit, "编辑框_查找条件")->setText(QString::fromStdString(Code(row + 1)));
        QTest::mouseClick(Child<QPushButton>(edit, "按钮_查找编码"), Qt::LeftButton);
        ASSERT_EQ(editList->highlightedRows(), std::vector<int>{row});
        EXPECT_TRUE(WhollyInView(*editList, row));
        if (hit.atTop) {
            EXPECT_EQ(editList->rowAt(0), row);
        }
    }
}

}  // namespace
}  // namespace kestavel

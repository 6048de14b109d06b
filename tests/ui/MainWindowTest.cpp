/*
 * Checks MainWindow as MainWindow::create builds it over an empty catalogue: its title, size and
 * first place, and the text and state of its named controls. It also checks each control's
 * rectangle and caption, the list's nineteen columns and which controls the busy state disables.
 * Further tests cover a missing catalogue file, a stored row and closing. SetUp writes the
 * catalogue and a two-line settings file into a temporary folder. Each test then calls create,
 * which hands the window the fixture's fake dialogs, pump and shell so tests can read what it
 * asked.
 */
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/QtPrinting.h"
#include "support/TempDir.h"
#include "ui/ItemListView.h"
#include "ui/QtText.h"
#include "ui/TablePlace.h"
#include "ui/UsageText.h"
#include "ui/WindowPump.h"

namespace kestavel {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
        // The two lines become the texts of 编辑框_创意工坊位置 and 编辑框_创意工坊页面, as the first test checks.
        dir.write("VODarer.txt", "/steam/255710\nhttps://p/?id=\n");
    }
    std::unique_ptr<MainWindow> create() {
        // Returns null when the folder lacks its files, as MissingFilesGiveNoWindow shows.
        return MainWindow::create(dir.path(), {&dialogs, &pump, &shell});
    }
    template <typename W>
    W* child(const MainWindow& window, const char* name) {
        W* found = window.findChild<W*>(QString::fromUtf8(name));
        // A missing control is reported by name, but null is still returned, so callers skip it or
        // assert on it.
        EXPECT_TRUE(found) << name;
        return found;
    }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    test::WindowPump pump;
    test::RecordingShell shell;
};

TEST_F(MainWindowTest, OpensOnAnEmptyCatalogueInItsFirstState) {
    auto window = create();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestavel（Wrenfold V1.82） - 主窗口"));
    // On a screen that holds it, at the table's height, and as wide or wider for the texts.
    EXPECT_EQ(window->height(), 834);
    EXPECT_GE(window->width(), 1004);
    // The frame's corner, not the client area's, sits at 50, 50.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(50, 50));
    EXPECT_EQ(child<QLineEdit>(*window, "编辑框_创意工坊位置")->text(),
              QStringLiteral("/steam/255710"));
    EXPECT_EQ(child<QLineEdit>(*window, "编辑框_创意工坊页面")->text(),
              QStringLiteral("https://p/?id="));
    // An empty catalogue leaves the result box on the usage text and the description on its
    // welcome text.
    EXPECT_EQ(window->context().window.resultBox->text(), kUsageText);
    EXPECT_EQ(window->context().itemView.description->text(), "本窗口为MOD信息窗口，欢迎使用！");
    EXPECT_TRUE(child<QLabel>(*window, "图片框_预览图")->pixmap().isNull());
    EXPECT_TRUE(child<QLabel>(*window, "超级链接框_无预览图")->isHidden());
    EXPECT_TRUE(child<QLineEdit>(*window, "编辑框_复制框")->isHidden());
    EXPECT_EQ(child<QGroupBox>(*window, "分组框_预览图")->title(), QStringLiteral("预览图"));
    EXPECT_TRUE(child<QCheckBox>(*window, "选择框_模糊查找")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*window, "选择框_进度显示")->isChecked());
    auto* items = child<QComboBox>(*window, "组合框_查找项目");
    ASSERT_EQ(items->count(), 6);
    EXPECT_EQ(items->itemText(4), QStringLiteral("是否失效"));
    // Nothing is loaded, and a normal start asks no dialog.
    EXPECT_EQ(window->list()->rowCount(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(MainWindowTest, PlacesEveryControlWhereItBelongs) {
    auto window = create();
    ASSERT_TRUE(window);
    struct Place {
        const char* name;
        const char* caption;  // nullptr: not a captioned control
        // This is the expected rectangle; test::ExpectTablePlace compares the widget against it.
        QRect rect;
    };
    const Place places[] = {
        {"分组框_基本信息", "基本信息", {16, 16, 584, 224}},
        {"标签1", "创意工坊MOD文件位置", {8, 24, 120, 16}},
        {"编辑框_创意工坊位置", nullptr, {128, 16, 312, 24}},
        {"按钮_浏览创意工坊位置", "打开位置", {448, 16, 72, 24}},
        {"按钮_备份", "备份", {528, 16, 48, 24}},
        {"标签2", "创意工坊访问页面前缀", {8, 56, 120, 16}},
        {"编辑框_创意工坊页面", nullptr, {136, 48, 304, 24}},
        {"按钮_图片选择", "图片选择", {448, 48, 72, 24}},
        {"按钮_恢复", "恢复", {528, 48, 48, 24}},
        {"编辑框_MOD信息", nullptr, {8, 80, 336, 136}},
        {"编辑框_查找结果", nullptr, {352, 80, 224, 136}},
        {"分组框_预览图", "预览图", {616, 16, 368, 224}},
        {"图片框_预览图", nullptr, {8, 16, 352, 200}},
        {"超级链接框_无预览图", "无预览图！", {103, 71, 160, 48}},
        {"分组框_索引编排", "索引编排", {16, 256, 968, 536}},
        {"按钮_新建索引", "新建索引", {16, 24, 96, 24}},
        {"按钮_追加索引", "追加索引", {120, 24, 96, 24}},
        {"按钮_下载网页源码", "下载网页文档", {224, 24, 96, 24}},
        {"按钮_导入说明", "获取MOD信息", {328, 24, 96, 24}},
        {"按钮_获取预览图信息", "获取预览图地址", {432, 24, 96, 24}},
        {"按钮_下载预览图", "下载预览图片", {536, 24, 96, 24}},
        {"按钮_全部选择", "全部选择", {640, 24, 96, 24}},
        {"按钮_选择", "选择", {744, 24, 96, 24}},
        {"按钮_取消选择", "取消选择", {856, 24, 96, 24}},
        {"分组框_操作控制", "Go!", {16, 56, 936, 48}},
        {"组合框_查找项目", nullptr, {8, 18, 80, 29}},
        {"编辑框_查找条件", nullptr, {96, 16, 168, 24}},
        {"选择框_模糊查找", "模糊查找", {272, 16, 72, 24}},
        {"选择框_进度显示", "进度显示", {344, 16, 72, 24}},
        {"按钮_文本输入查找", "文本输入查找", {416, 16, 96, 24}},
        {"按钮_选中作者查作品", "选中作者查作品", {520, 16, 96, 24}},
        {"按钮_复制到", "复制到", {624, 16, 96, 24}},
        {"编辑框_跳转", nullptr, {728, 16, 64, 24}},
        {"按钮_跳转", "Go", {792, 16, 24, 24}},
        {"按钮_生成列表", "生成MOD列表", {816, 16, 96, 24}},
        {"按钮_新窗口", ">", {912, 16, 16, 24}},
        {"编辑框_复制框", nullptr, {184, 48, 600, 22}},
        {"进度条2", nullptr, {184, 136, 600, 24}},
        {"进度条1", nullptr, {184, 168, 600, 24}},
        {"超级列表框1", nullptr, {16, 112, 936, 408}},
    };
    for (const Place& place : places) {
        auto* widget = child<QWidget>(*window, place.name);
        // A missing control was already reported by child, so its place and caption are skipped.
        if (!widget) continue;
        test::ExpectTablePlace(*widget, place.rect);
        if (!place.caption) continue;
        // A widget that is none of the three kinds below leaves the caption empty, which fails
        // against any non-empty expected caption.
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
        if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) caption = group->title();
        EXPECT_EQ(caption, QString::fromUtf8(place.caption)) << place.name;
    }
}

TEST_F(MainWindowTest, TheListMirrorHasNineteenLeftAlignedColumns) {
    auto window = create();
    ASSERT_TRUE(window);
    // These are lower bounds: a column may be wider than listed, never narrower.
    const int widths[] = {64,  96,  448, 192, 640, 60,  800, 800, 800, 800,
                          800, 800, 800, 800, 80,  160, 160, 160, 160};
    const char* titles[] = {"序号",      "编码",      "名称",      "作者",    "图片地址",
                            "是否失效",  "描述1",     "描述2",     "描述3",   "描述4",
                            "描述5",     "描述6",     "描述7",     "描述8",   "主分类",
                            "明细分类1", "明细分类2", "明细分类3", "更新日期"};
    ItemListView* list = window->list();
    ASSERT_EQ(list->model()->columnCount(), 19);
    for (int c = 0; c < 19; ++c) {
        EXPECT_GE(list->columnWidth(c), widths[c]) << c;
        EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(titles[c]));
        // No column carries a sort icon before any sort; MainListTest shows one appearing after a
        // header click.
        EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal, Qt::DecorationRole), QVariant());
    }
}

TEST_F(MainWindowTest, TheBusyStateTogglesExactlyTheTwelveCommandControls) {
    auto window = create();
    ASSERT_TRUE(window);
    const std::set<QString> busyNames = {
        QStringLiteral("按钮_浏览创意工坊位置"), QStringLiteral("编辑框_创意工坊页面"),
        QStringLiteral("按钮_新建索引"),         QStringLiteral("按钮_追加索引"),
        QStringLiteral("按钮_下载网页源码"),     QStringLiteral("按钮_导入说明"),
        QStringLiteral("按钮_获取预览图信息"),   QStringLiteral("按钮_下载预览图"),
        QStringLiteral("编辑框_跳转"),           QStringLiteral("按钮_跳转"),
        QStringLiteral("超级列表框1"),           QStringLiteral("按钮_新窗口")};
    // The children are gathered once, and disabledNames reads their enabled state afresh on each
    // call.
    const auto controls = window->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively);
    auto disabledNames = [&] {
        std::set<QString> names;
        for (QWidget* control : controls) {
            // Qt's own inner widgets (named qt_…) follow their parent control.
            const QString name = control->objectName();
            if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
                !control->isEnabled()) {
                names.insert(name);
            }
        }
        return names;
    };
    EXPECT_TRUE(disabledNames().empty());
    // Two enters followed by a single leave re-enable everything, so enter and leave do not nest
    // as counted pairs.
    window->enter();
    window->enter();
    // Exactly these twelve must be disabled: any missing or extra control fails the set
    // comparison.
    EXPECT_EQ(disabledNames(), busyNames);
    window->leave();
    EXPECT_TRUE(disabledNames().empty());
}

TEST_F(MainWindowTest, MissingFilesGiveNoWindow) {
    // The empty folder lacks the catalogue. The window names the missing file in one dialog, and
    // create returns null.
    test::TempDir empty;
    auto window = MainWindow::create(empty.path(), {&dialogs, &pump, &shell});
    EXPECT_FALSE(window);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "DEVodu.edb文件不存在，现在将退出！");
}

TEST_F(MainWindowTest, ShowsTheCatalogueItStartsWith) {
    // The 名称 value is stored as a blob, and column 2 must show it as readable text.
    test::RunSql(dir.file("DEVodu.edb"),
                 "INSERT INTO ModCatalogue (\"序号\", \"编码\", \"名称\", \"是否失效\", "
                 "\"更新日期\") VALUES "
                 "(1, x'313131', x'B5C0C2B7', 1, '2015-10-03 14:05:00')");
    auto window = create();
    ASSERT_TRUE(window);
    auto* model = window->list()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("道路"));
    // A true 是否失效 shows as 真, and the stored time is spelled out in the format checked at column
    // 18. The row's tick box starts unchecked.
    EXPECT_EQ(model->index(0, 5).data().toString(), QStringLiteral("真"));
    EXPECT_EQ(model->index(0, 18).data().toString(), QStringLiteral("2015年10月3日14时5分"));
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// Closes during a copy are in CopyCommandTest.
TEST_F(MainWindowTest, ClosingWithNothingRunningAsksNothing) {
    auto window = create();
    ASSERT_TRUE(window);
    window->show();
    // With no command running, close returns true and hides the window without any dialog.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.asked.empty());
}

}  // namespace
}  // namespace kestavel

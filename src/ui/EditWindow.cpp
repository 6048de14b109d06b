/*
 * Builds the edit window: six numbered groups of buttons and options above a progress line, two
 * progress bars and the item list, placed at fixed coordinates and then stretched with the window.
 * Each button calls a command function with context_, which handlers read only at click time. The
 * constructor keeps a fixed order: controls first, then the context that points at them, then
 * bindCopy, which needs the finished context. Sorting, picture selection and the main window are
 * reached through the links handed in.
 */
#include "ui/EditWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/HourWindow.h"
#include "catalogue/EditList.h"
#include "catalogue/ListNavigation.h"
#include "catalogue/ListShape.h"
#include "catalogue/PickMarks.h"
#include "find/AuthorSearch.h"
#include "find/ColumnSort.h"
#include "find/EditFind.h"
#include "find/FindControls.h"
#include "pages/CategoryCommand.h"
#include "pages/PageRefresh.h"
#include "pages/RequiredItemsCommand.h"
#include "pictures/FullPictureCommands.h"
#include "pictures/PreviewCommands.h"
#include "ui/EditWindowTexts.h"
#include "ui/ItemListView.h"
#include "ui/JumpBox.h"
#include "ui/ProgressLineBox.h"
#include "ui/QtControls.h"
#include "ui/QtText.h"
#include "ui/QtTextBoxes.h"
#include "ui/QtWindowPoster.h"
#include "ui/ScreenPlacement.h"
#include "ui/SortWindow.h"
#include "ui/TextFit.h"
#include "ui/WidgetPlacing.h"
#include "ui/WindowStretch.h"

namespace kestavel {
namespace {

// Column titles and widths for the list. The result is indexed through EditColumn, so this order
// must match it. Name and Author are marked for character-reference decoding, and the Code column
// is sized to fit a ten-digit id.
std::vector<ItemTableModel::Column> EditColumns() {
    const std::pair<const char*, int> columns[] = {
        {"1.序号", 50},       {"2.编码", 80},      {"3.名称", 150},      {"4.作者", 120},
        {"5.是否失效", 80},   {"6.主分类", 120},   {"7.明细分类1", 150}, {"8.明细分类2", 150},
        {"9.明细分类3", 150}, {"10.更新日期", 160}};
    std::vector<ItemTableModel::Column> result;
    for (const auto& [title, width] : columns) result.push_back({QString::fromUtf8(title), width});
    for (const Field shownAsRead : {Field::Name, Field::Author}) {
        result[static_cast<std::size_t>(EditColumn(shownAsRead))].referencesDecoded = true;
    }
    result[static_cast<std::size_t>(EditColumn(Field::Code))].widestCell =
        QString::fromLatin1(kTenDigitId);
    return result;
}

QString TipText(const char* text) {
    // Converts CRLF line ends in a tip to the LF that Qt tool tips break lines on.
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The window's groups hold one row of buttons more than its table gives them, for 检查依赖项:
// they, the frame and the window are that much higher, and what lies below them that much lower.
constexpr int kAddedRow = 32;
// With the added row, the groups are 176 + 32 = 208 high. Controls below them move down by the
// same amount: the progress line, for example, sits at 208 + 32 = 240.
constexpr int kGroupHeight = 176 + kAddedRow;

// Creates a captioned radio button and places it by name and geometry through Place, like the
// other controls.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                    int h) {
    return Place(new QRadioButton(QString::fromUtf8(caption), parent), name, x, y, w, h);
}

}  // namespace

EditWindow::EditWindow(const Links& links)
    : CommandWindow(links.mainHost),
      sortState_(*links.sortState),
      endProgram_(links.endProgram),
      openPictureWindow_(links.openPictureWindow) {
    setObjectName(QStringLiteral("EditWindow"));
    setWindowTitle(QStringLiteral("Kestavel - 编辑窗口"));
    // The window is deleted once a close is accepted, which is why CommandWindow holds a close
    // back while commands still run.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    bindContext(links);
    bindCopy(CopyVariant::Edit, copyButton_, bar1_, bar2_);
}

EditWindow::~EditWindow() = default;

void EditWindow::buildControls() {
    // The frame grows by the same row: 576 + 32 = 608 high.
    QGroupBox* frame = Group(this, "分组框_编辑", "编辑选项", 8, 8, 976, 576 + kAddedRow);

    QGroupBox* refresh = Group(frame, "分组框1", "1", 8, 24, 136, kGroupHeight);
    leastHours_ = Place(new NumberBox(refresh), "编辑框_最少时间", 16, 20, 64, 20);
    Label(refresh, "标签1", "小时外", 88, 22, 40, 16);
    mostHours_ = Place(new NumberBox(refresh), "编辑框_最多时间", 16, 44, 64, 20);
    Label(refresh, "标签2", "小时内", 88, 46, 40, 16);
    connect(PushButton(refresh, "按钮_更新文档", "更新网页文档", 16, 72, 104, 24),
            &QPushButton::clicked, this, [this] { RefreshPages(context_); });
    connect(PushButton(refresh, "按钮_更新图片", "更新预览图片", 16, 104, 104, 24),
            &QPushButton::clicked, this, [this] { PreviewRefresh(context_); });
    connect(PushButton(refresh, "按钮_下载全图", "下载网页全图", 16, 136, 104, 24),
            &QPushButton::clicked, this, [this] { FullPictureDownload(context_); });
    // 14 high, where the table's 16 would reach into "小时外" below it.
    Label(refresh, "标签3", "?", 119, 8, 14, 14)->setToolTip(TipText(kHourWindowTip));
    // On leaving the upper bound, RaisedUpperBound may return a raised value computed from both
    // boxes, and that value replaces what was typed. When it returns nothing, the box stays as
    // typed.
    connect(mostHours_, &NumberBox::focusLost, this, [this] {
        auto raised = RaisedUpperBound(ToUtf8(leastHours_->text()), ToUtf8(mostHours_->text()));
        if (raised) mostHours_->setText(ToQString(*raised));
    });

    QGroupBox* picks = Group(frame, "分组框3", "2", 152, 24, 112, kGroupHeight);
    connect(PushButton(picks, "按钮_全选", "全部选择", 16, 16, 80, 24), &QPushButton::clicked, this,
            [this] { PickAllRows(context_); });
    connect(PushButton(picks, "按钮_选择", "选择", 16, 48, 80, 24), &QPushButton::clicked, this,
            [this] { PickHighlightedRows(context_); });
    connect(PushButton(picks, "按钮_取消选择", "取消选择", 16, 80, 80, 24), &QPushButton::clicked,
            this, [this] { ClearPickMarks(*context_.window.list); });
    jumpBox_ = Place(new JumpBox(picks), "编辑框_跳转", 16, 112, 56, 24);
    Label(picks, "标签4", "Go", 72, 112, 24, 24);
    auto* pictureCheck = PushButton(picks, "按钮_全图检测", "全图检测", 16, 144, 80, 24);
    pictureCheck->setToolTip(TipText(kPictureCheckTip));
    connect(pictureCheck, &QPushButton::clicked, this, [this] { FullPictureCheck(context_); });

    QGroupBox* results = Group(frame, "分组框2", "3", 272, 24, 248, kGroupHeight);
    resultBox_ = Place(new QPlainTextEdit(results), "编辑框_查找结果", 8, 20, 232, 148);
    resultBox_->setPlainText(QStringLiteral("本窗口为信息显示窗口，欢迎使用！"));

    QGroupBox* options = Group(frame, "分组框4", "4", 528, 24, 96, kGroupHeight);
    showProgress_ = Check(options, "选择框_进度显示", "进度显示", 8, 16, 72, 24);
    fuzzySearch_ = Check(options, "选择框_模糊查找", "模糊查找", 8, 40, 80, 24);
    keepBackup_ = Check(options, "选择框_备份预览图", "备份预览图", 8, 72, 80, 16);
    copyButton_ = PushButton(options, "按钮_复制到", "复制", 8, 104, 80, 64);
    copyButton_->setToolTip(TipText(kCopyTip));

    QGroupBox* views = Group(frame, "分组框5", "5", 632, 24, 128, kGroupHeight);
    connect(PushButton(views, "按钮_提取分类", "提取分类及时间", 16, 16, 96, 24),
            &QPushButton::clicked, this, [this] {
                // A false result ends the whole program through endProgram_, not just this
                // command.
                if (!ExtractCategoriesAndDates(context_)) endProgram_();
            });
    connect(PushButton(views, "按钮_多列排序", "选择多列排序", 16, 48, 96, 24),
            &QPushButton::clicked, this, [this] { openSortWindow(); });
    connect(PushButton(views, "按钮_选择显示", "显示选择项目", 16, 80, 96, 24),
            &QPushButton::clicked, this, [this] { KeepPickedRows(*context_.window.list); });
    connect(PushButton(views, "按钮_全部显示", "显示全部项目", 16, 112, 96, 24),
            &QPushButton::clicked, this, [this] {
                if (!ShowAllRows(context_)) endProgram_();
            });
    connect(PushButton(views, "按钮_图片选择", "图片选择", 16, 144, 96, 24), &QPushButton::clicked,
            this, [this] { PictureFill(context_, openPictureWindow_); });
    auto* requiredItems = PushButton(views, "按钮_检查依赖", "检查依赖项", 16, 176, 96, 24);
    connect(requiredItems, &QPushButton::clicked, this, [this] { CheckRequiredItems(context_); });

    QGroupBox* finds = Group(frame, "分组框6", "6", 768, 24, 200, kGroupHeight);
    searchBox_ = Place(new QLineEdit(finds), "编辑框_查找条件", 8, 16, 184, 24);
    Radio(finds, "单选框_主分类", "主分类", 24, 48, 56, 16)->setChecked(true);
    // The three detail radios are wrapped as check-box adapters so CategoryFind can read their
    // state. 主分类 gets no adapter and starts checked.
    detail1_ = std::make_unique<QtCheckBox>(Radio(finds, "单选框_分类1", "分类1", 120, 48, 64, 16));
    detail2_ = std::make_unique<QtCheckBox>(Radio(finds, "单选框_分类2", "分类2", 24, 64, 64, 16));
    detail3_ = std::make_unique<QtCheckBox>(Radio(finds, "单选框_分类3", "分类3", 120, 64, 56, 16));
    const std::pair<QPushButton*, EditFindColumn> columnFinds[] = {
        {PushButton(finds, "按钮_查找编码", "按编码查找", 8, 80, 88, 24), kFindByCode},
        {PushButton(finds, "按钮_查找作者", "按作者查找", 104, 80, 88, 24), kFindByAuthor},
        {PushButton(finds, "按钮_查找名称", "按名称查找", 8, 112, 88, 24), kFindByName},
    };
    // The three column buttons share one handler and differ only in the captured column.
    for (const auto& [button, column] : columnFinds) {
        connect(button, &QPushButton::clicked, this, [this, column] {
            EditFind(FindControlsOf(context_), *context_.window.searchCondition, column);
        });
    }
    connect(PushButton(finds, "按钮_查找分类", "按分类查找", 104, 112, 88, 24),
            &QPushButton::clicked, this, [this] {
                // The radio buttons are read once, before the scan.
                const EditFindColumn column = CategoryFind({*detail1_, *detail2_, *detail3_});
                EditFind(FindControlsOf(context_), *context_.window.searchCondition, column);
            });
    connect(PushButton(finds, "按钮_选中作者查作品", "按选定的作者查作品", 8, 144, 184, 24),
            &QPushButton::clicked, this,
            [this] { SelectedAuthorsSearch(FindControlsOf(context_)); });

    // The buttons of groups 1, 2, 5 and 6 are gathered for setCommandsEnabled. Group 4, which
    // holds the copy button, is left out.
    for (QGroupBox* group : {refresh, picks, views, finds}) {
        for (QPushButton* button : group->findChildren<QPushButton*>()) {
            commandButtons_.push_back(button);
        }
    }

    progressBox_ = Place(new QLineEdit(frame), "编辑框_复制框", 8, 208 + kAddedRow, 616, 16);
    // Read-only, because the commands write their progress here.
    progressBox_->setReadOnly(true);
    bar1_ = Place(new QProgressBar(frame), "进度条1", 632, 208 + kAddedRow, 208, 16);
    bar2_ = Place(new QProgressBar(frame), "进度条2", 848, 208 + kAddedRow, 120, 16);

    list_ =
        Place(new ItemListView(EditColumns(), frame), "超级列表框1", 8, 232 + kAddedRow, 960, 336);
    followWindowSize(*frame);
    // Moving the current row shows that row in the main window.
    connect(list_, &ItemListView::currentRowChanged, this,
            [this] { ShowEditRowInMainWindow(context_); });
    // A header click sorts by that column through the sortState_ shared with the main window, and
    // reports through the progress box.
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        HeaderClick(sortState_, *list_, *context_.window.progressBox, column);
    });
    connect(list_, &QAbstractItemView::doubleClicked, this,
            [this] { OpenCurrentItemFolder(context_); });
    // After a successful jump, focus returns to the jump box with its text selected, so the next
    // row number types over it. A failed jump leaves focus where it was.
    connect(jumpBox_, &QLineEdit::returnPressed, this, [this] {
        if (!JumpToTypedRow(context_, kEditPageLength)) return;
        jumpBox_->setFocus(Qt::OtherFocusReason);
        jumpBox_->selectAll();
    });
}

void EditWindow::followWindowSize(QWidget& frame) {
    // The base size is 998 by 619 + 32 = 651. WidenToTexts may then widen the window so its texts
    // fit.
    resize(998, 619 + kAddedRow);
    WidenToTexts(*this);
    // The list takes the room the window has below the groups; the progress bars keep to the
    // right edge.
    auto* stretch = new WindowStretch(*this, *list_, list_->heightShowing(kLeastShownRows));
    stretch->tie(frame, WindowStretch::Width | WindowStretch::Height);
    stretch->tie(*progressBox_, WindowStretch::Width);
    stretch->tie(*bar1_, WindowStretch::Right);
    stretch->tie(*bar2_, WindowStretch::Right);
}

void EditWindow::bindContext(const Links& links) {
    context_.runDirectory = links.runDirectory;
    // This window always shows progress, whatever a shared setting says.
    context_.window.progress = ProgressVariant::AlwaysShown;
    context_.window.list = list_;
    bindFindControls(progressBox_, resultBox_, jumpBox_, searchBox_, fuzzySearch_, showProgress_);
    context_.window.leastHours = keep(new LineEditBox(leastHours_));
    context_.window.mostHours = keep(new LineEditBox(mostHours_));
    context_.window.keepPreviewBackup = keep(new QtCheckBox(keepBackup_));

    // Settings, the item view and most services come from the links. Only host and poster are the
    // window's own, set in CommandWindow's constructor.
    context_.settings = links.settings;
    context_.itemView = links.itemView;
    context_.services.dialogs = links.services.dialogs;
    context_.services.pump = links.services.pump;
    context_.services.shell = links.services.shell;
    context_.services.busy = links.busy;
    context_.services.http = links.services.httpOptions;
}

void EditWindow::setCommandsEnabled(bool enabled) {
    // Only the buttons gathered in buildControls are switched; options, boxes and the copy button
    // keep their state.
    for (QPushButton* button : commandButtons_) button->setEnabled(enabled);
}

void EditWindow::openSortWindow() {
    // The sort window is created and placed beside this window only on first use. Later clicks
    // just bring it to the front, wherever it was moved.
    if (!sortWindow_) {
        sortWindow_ = new SortWindow(*list_, sortState_);
        PlaceBeside(*sortWindow_, frameGeometry(), frameGeometry().topLeft());
    }
    ShowInFront(*sortWindow_);
}

}  // namespace kestavel

/*
 * Builds the picture window's controls at fixed places and ties them to a WindowStretch so the
 * picture list takes any room the window gains. The command context gets the list and result box
 * of this window, and the settings, dialogs, pump and shell passed in Links. The buttons run the
 * pick commands or act on the list, and the copy is bound through bindCopy with this window's
 * bars, target box and check box. New thumbnails replace the whole list through showPictures.
 */
#include "ui/PictureWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "catalogue/ListNavigation.h"
#include "catalogue/ListShape.h"
#include "catalogue/PickMarks.h"
#include "output/CopyVariant.h"
#include "ui/PictureListView.h"
#include "ui/QtTextBoxes.h"
#include "ui/TextFit.h"
#include "ui/WidgetPlacing.h"
#include "ui/WindowStretch.h"

namespace kestavel {

PictureWindow::PictureWindow(const Links& links) : CommandWindow(links.mainHost) {
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Kestavel - 图片选择窗口"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls(links);
}

PictureWindow::~PictureWindow() = default;

void PictureWindow::buildControls(const Links& links) {
    QGroupBox* pictures = Group(this, "分组框1", "图片选择区", 8, 8, 1048, 608);
    // Places inside the group box are relative to its corner.
    list_ = Place(new PictureListView(pictures), "超级列表框1", 8, 16, 1032, 584);
    // The canvas of the window's layout; thumbnails are made without it, so it stays hidden.
    Place(new QLabel(this), "画板1", 400, 232, 256, 145)->hide();
    auto* overallBar = Place(new QProgressBar(this), "进度条1", 8, 624, 736, 10);
    auto* fileBar = Place(new QProgressBar(this), "进度条2", 8, 638, 736, 10);
    // Both bars show no percentage text, which would not fit in 10 pixels.
    for (QProgressBar* bar : {overallBar, fileBar}) bar->setTextVisible(false);
    QGroupBox* results = Group(this, "分组框2", "", 8, 648, 736, 64);
    auto* resultBox = Place(new QPlainTextEdit(results), "编辑框_查找结果", 3, 10, 729, 48);
    auto* targetFolder = Place(new QLineEdit(this), "编辑框_目标目录", 752, 624, 240, 24);
    auto* defaultTarget = Place(new QCheckBox(QStringLiteral("默认目标目录"), this),
                                "选择框_默认目标目录", 1000, 624, 56, 24);
    auto* pick = PushButton(this, "按钮_选择", "选择", 752, 656, 96, 24);
    auto* pickAll = PushButton(this, "按钮_全选", "全部选择", 856, 656, 96, 24);
    auto* removeAll = PushButton(this, "按钮_全部删除", "全部删除", 960, 656, 96, 24);
    auto* unpick = PushButton(this, "按钮_取消选择", "取消选择", 752, 688, 96, 24);
    auto* copy = PushButton(this, "按钮_复制到", "复制到", 856, 688, 96, 24);
    auto* remove = PushButton(this, "按钮_删除", "删除", 960, 688, 96, 24);

    // The size the places above were laid out for: the lowest controls end at 688+24 = 712 and the
    // rightmost at 1000+56 = 1056.
    resize(1072, 747);
    WidenToTexts(*this);
    // The pictures take the room the window has; what lies below them keeps to the bottom
    // edge, the copy's controls to the bottom right corner.
    auto* stretch = new WindowStretch(*this, *list_, list_->heightShowingOneRow());
    stretch->tie(*pictures, WindowStretch::Width | WindowStretch::Height);
    for (QWidget* below : {static_cast<QWidget*>(overallBar), static_cast<QWidget*>(fileBar),
                           static_cast<QWidget*>(results)}) {
        stretch->tie(*below, WindowStretch::Width | WindowStretch::Bottom);
    }
    // The result box widens with its group box; its height stays fixed.
    stretch->tie(*resultBox, WindowStretch::Width);
    for (QWidget* corner : std::initializer_list<QWidget*>{
             targetFolder, defaultTarget, pick, pickAll, removeAll, unpick, copy, remove}) {
        stretch->tie(*corner, WindowStretch::Right | WindowStretch::Bottom);
    }

    context_.window.progress = ProgressVariant::ResultBoxOnly;
    context_.window.list = list_;
    context_.window.resultBox = keep(new PlainTextBox(resultBox));
    context_.settings = links.settings;
    context_.services.dialogs = links.services.dialogs;
    context_.services.pump = links.services.pump;
    context_.services.shell = links.services.shell;
    bindCopy(CopyVariant::Picture, copy, overallBar, fileBar, targetFolder, defaultTarget);

    connect(pick, &QPushButton::clicked, this, [this] { PickHighlightedPictures(context_); });
    connect(pickAll, &QPushButton::clicked, this, [this] { PickAllPictures(context_); });
    // Unpicking needs only the list, not the context.
    connect(unpick, &QPushButton::clicked, this, [this] { ClearPickMarks(*list_); });
    // Both take pictures out of the view only; no file or list row goes with them.
    connect(removeAll, &QPushButton::clicked, this, [this] { list_->removeAllRows(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeHighlightedPictures(); });
    connect(list_, &QAbstractItemView::doubleClicked, this,
            [this] { OpenCurrentItemFolder(context_, kPictureCodeColumn); });
}

void PictureWindow::showPictures(std::vector<Thumbnail> pictures) {
    // Replacing every entry drops all pick marks and the selection.
    list_->pictureModel()->setPictures(std::move(pictures));
}

void PictureWindow::removeHighlightedPictures() {
    const std::vector<int> rows = list_->highlightedRows();
    // From the last, so the numbers of the rows still to go stay as they are.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // With rows {1, 3} highlighted, row 3 goes first and row 1 keeps its number; the other way
        // round old row 3 would have moved to 2.
        list_->pictureModel()->removeRows(*row, 1);
    }
}

}  // namespace kestavel

/*
 * Holds the picture window's thumbnails in a model and shows them in an icon view that answers the
 * ItemList interface the commands use, with the 编码 as its only column. Each Entry keeps a
 * thumbnail and a pick mark; highlighting is the view's Qt selection, a separate mark from the
 * pick. Pictures arrive whole through setPictures or appendPictures, while rows added by the
 * commands through appendRows get a blank QImage. Reordering resets the model, so the selection
 * does not survive it, but each entry keeps its pick mark.
 */
#include "ui/PictureListView.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "pictures/Thumbnail.h"
#include "ui/QtText.h"
#include "ui/RowChanges.h"
#include "ui/ThumbnailDelegate.h"

namespace kestavel {
namespace {
// Returned by reference for a row out of range or a column other than 0; being static, the
// reference outlives the call.
const CatalogueText kNoText;
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty QVariant, which views read as no data.
    if (!index.isValid() || !valid(index.row())) return {};
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(entry.picture.code);
        case Qt::DecorationRole:
            return entry.picture.image;
        case Qt::CheckStateRole:
            return entry.picked ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool PictureListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    // Only a value equal to Qt::Checked picks; any other value unpicks.
    setPicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool PictureListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // The whole range must lie inside the list: with 4 entries, row 3 and count 2 end at row 4, so
    // the call returns false and removes nothing.
    if (parent.isValid() || count <= 0 || !valid(row) || !valid(row + count - 1)) return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
    endRemoveRows();
    return true;
}

const CatalogueText& PictureListModel::code(int row) const {
    return valid(row) ? entries_[static_cast<std::size_t>(row)].picture.code : kNoText;
}

void PictureListModel::setCode(int row, const CatalogueText& code) {
    if (!valid(row)) return;
    entries_[static_cast<std::size_t>(row)].picture.code = code;
    const QModelIndex changed = index(row);
    // Only the caption changes, so only the display role is reported.
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

void PictureListModel::setPictures(std::vector<Thumbnail> pictures) {
    beginResetModel();
    entries_.clear();
    // Every entry starts unpicked through Entry's default member value.
    for (Thumbnail& picture : pictures) entries_.push_back({std::move(picture)});
    endResetModel();
}

void PictureListModel::appendPictures(std::vector<Thumbnail> pictures) {
    if (pictures.empty()) return;
    const int first = static_cast<int>(entries_.size());
    // The new row numbers are announced before the push: with 5 entries and 3 new pictures, rows 5
    // to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(pictures.size()) - 1);
    for (Thumbnail& picture : pictures) entries_.push_back({std::move(picture)});
    endInsertRows();
}

bool PictureListModel::isPicked(int row) const {
    return valid(row) && entries_[static_cast<std::size_t>(row)].picked;
}

void PictureListModel::setPicked(int row, bool picked) {
    // An unchanged mark returns early, so no dataChanged is emitted for it.
    if (!valid(row) || entries_[static_cast<std::size_t>(row)].picked == picked) return;
    entries_[static_cast<std::size_t>(row)].picked = picked;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
}

void PictureListModel::reorder(const std::vector<int>& order) {
    // At most 76 pictures: building them anew costs nothing worth keeping the selection for.
    beginResetModel();
    std::vector<Entry> kept;
    kept.reserve(order.size());
    for (int old : order) {
        // Numbers out of range are skipped and a repeated number copies its entry twice; with
        // three entries, order {2, 0} keeps old 2, then old 0, and old 1 goes. The pick mark
        // travels with its entry.
        if (valid(old)) kept.push_back(entries_[static_cast<std::size_t>(old)]);
    }
    entries_ = std::move(kept);
    endResetModel();
}

namespace {

// Room around a thumbnail and below it for its caption.
constexpr int kCellMargin = 4;
// Each grid cell is the thumbnail plus 4 on every side and 18 more below: a W×H thumbnail takes a
// (W+8)×(H+26) cell.
constexpr int kCaptionHeight = 18;

}  // namespace

PictureListView::PictureListView(QWidget* parent)
    : QListView(parent), model_(new PictureListModel(this)) {
    setModel(model_);
    CountRowChanges(model_, rowsVersion_);
    setViewMode(QListView::IconMode);
    // Static: pictures cannot be dragged to other places in the view.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The caption cannot be typed over in the view; setCell is the way to change it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(kThumbnailSize);
    setGridSize(kThumbnailSize + QSize(2 * kCellMargin, 2 * kCellMargin + kCaptionHeight));
    setItemDelegate(new ThumbnailDelegate(this));
}

const CatalogueText& PictureListView::cell(int row, int column) const {
    // Any column but 0 reads as kNoText, and setCell ignores it.
    return column == 0 ? model_->code(row) : kNoText;
}

void PictureListView::setCell(int row, int column, const CatalogueText& text) {
    if (column == 0) model_->setCode(row, text);
}

void PictureListView::appendRows(std::vector<ItemRow> rows) {
    std::vector<Thumbnail> pictures;
    for (ItemRow& row : rows)
        pictures.push_back({row.empty() ? CatalogueText() : row[0], QImage()});
    model_->appendPictures(std::move(pictures));
}

bool PictureListView::isHighlighted(int row) const {
    return selectionModel()->isSelected(model_->index(row));
}

void PictureListView::setHighlighted(int row, bool highlighted) {
    if (row < 0 || row >= rowCount()) return;
    selectionModel()->select(model_->index(row), highlighted ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::Deselect);
}

void PictureListView::clearHighlight() {
    selectionModel()->clearSelection();
}

void PictureListView::highlightRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (int row : rows) {
        if (row >= 0 && row < rowCount()) selection.select(model_->index(row), model_->index(row));
    }
    // All rows go in one select call, so the selection changes once instead of once per row.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

std::vector<int> PictureListView::highlightedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Sorted ascending, since the order of selectedIndexes is not defined; removing from the last
    // depends on it.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int PictureListView::currentRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    // -1 when the view has no current item.
    return current.isValid() ? current.row() : -1;
}

void PictureListView::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // NoUpdate moves the current row without changing which rows are highlighted.
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
}

void PictureListView::makeVisible(int row) {
    if (row >= 0 && row < rowCount()) scrollTo(model_->index(row));
}

void PictureListView::makeVisibleInTurn(const std::vector<int>& rows) {
    // Each row is scrolled to in turn, so the last one is the one left in view.
    for (int row : rows) makeVisible(row);
}

}  // namespace kestavel

/*
 * Keeps the report list's rows in ItemTableModel and shows them through ItemListView, which
 * presents the model to commands as an ItemList. The model stores each row's cells as catalogue
 * text and converts them to QString only in data(). It keeps one pick flag per row, shown as
 * column 0's check box, and one sort arrow per column for the header. Highlights and the current
 * row live in the view's selection model instead, so they travel with rows only through persistent
 * indexes. The view passes its model and rowsVersion_ to CountRowChanges, and rowsVersion()
 * reports that counter.
 */
#include "ui/ItemListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "pages/CharacterReferences.h"
#include "ui/HeaderArrows.h"
#include "ui/QtText.h"
#include "ui/RowChanges.h"

namespace kestavel {
namespace {
// Returned by reference from cell() for any position with no stored text, so callers always get a
// reference that outlives the call.
const CatalogueText kEmptyCell;
}

// arrows_ starts with one HeaderArrow::None per column; the arrow setters ignore any column
// outside that size.
ItemTableModel::ItemTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(std::move(columns)),
      arrows_(columns_.size(), HeaderArrow::None) {}

// A flat table: only the invisible root has rows, as Qt expects of a table model.
int ItemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// A row may hold fewer cells than there are columns, so a column past the row's end shows blank,
// just as an out-of-range row or a negative column does.
const CatalogueText& ItemTableModel::cell(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0) return kEmptyCell;
    const ItemRow& cells = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : kEmptyCell;
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        const CatalogueText& text = cell(index.row(), index.column());
        // Decoding runs on every paint: GB18030 to UTF-8 first, then the references, leaving the
        // stored cell untouched.
        if (columns_[static_cast<std::size_t>(index.column())].referencesDecoded) {
            return ToQString(DecodeCharacterReferences(Gb18030ToUtf8(text)));
        }
        return ToQString(text);
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return isPicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

// The only edit the model takes is a check-box toggle in column 0, which is how a click on the box
// reaches setPicked.
bool ItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) return false;
    // Any state other than Checked, a partial one included, counts as unpicked.
    setPicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].title;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    // Arrows appear only while shown is on, and a null pixmap gives the section no decoration.
    if (role == Qt::DecorationRole && arrowsShown_) {
        QPixmap arrow = HeaderArrowPixmap(arrows_[static_cast<std::size_t>(section)]);
        if (!arrow.isNull()) return arrow;
    }
    return {};
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only column 0 is checkable; no flag makes a cell editable.
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Positions outside the row count or column count are ignored. A short row is padded with default
// cells up to the column before the write.
void ItemTableModel::setCell(int row, int column, const CatalogueText& text) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 ||
        column >= static_cast<int>(columns_.size())) {
        return;
    }
    ItemRow& cells = rows_[static_cast<std::size_t>(row)];
    if (cells.size() <= static_cast<std::size_t>(column))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

// Empty input returns early: beginInsertRows would otherwise get a last row below the first. With
// 3 rows and 2 appended, rows 3 to 4 are announced.
void ItemTableModel::appendRows(std::vector<ItemRow> rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    if (rows_.empty()) {
        rows_ = std::move(rows);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    }
    // New rows start unpicked; existing rows keep their flags.
    picked_.resize(rows_.size(), 0);
    endInsertRows();
}

void ItemTableModel::removeAllRows() {
    beginResetModel();
    rows_.clear();
    // Also frees the capacity, which for a long list is large.
    rows_.shrink_to_fit();
    picked_.clear();
    endResetModel();
}

void ItemTableModel::setPicked(int row, bool picked) {
    if (row < 0 || row >= static_cast<int>(picked_.size())) return;
    // No signal when the mark is already as asked.
    if ((picked_[static_cast<std::size_t>(row)] != 0) == picked) return;
    picked_[static_cast<std::size_t>(row)] = picked ? 1 : 0;
    QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
}

// When order is shorter than the list, rows it leaves out are dropped. The reset clears highlights
// and the current row.
void ItemTableModel::reorderRows(const std::vector<int>& order) {
    if (order.size() != rows_.size()) {
        // Rows are dropped: rebuild, as no persistent index can follow a removed row.
        beginResetModel();
        std::vector<ItemRow> kept;
        std::vector<char> keptPicks;
        kept.reserve(order.size());
        for (int old : order) {
            kept.push_back(std::move(rows_[static_cast<std::size_t>(old)]));
            keptPicks.push_back(picked_[static_cast<std::size_t>(old)]);
        }
        rows_ = std::move(kept);
        picked_ = std::move(keptPicks);
        endResetModel();
        return;
    }
    // Same size: a layout change, so the view keeps its scroll position and highlights follow
    // their rows.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPlace(order.size());
    std::vector<ItemRow> rows(order.size());
    std::vector<char> picked(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto old = static_cast<std::size_t>(order[i]);
        rows[i] = std::move(rows_[old]);
        picked[i] = picked_[old];
        // newPlace is the inverse of order. For order {2,0,1}, newPlace[2]=0, newPlace[0]=1,
        // newPlace[1]=2, so a highlight on old row 0 ends on row 1.
        newPlace[old] = static_cast<int>(i);
    }
    rows_ = std::move(rows);
    picked_ = std::move(picked);
    // Highlights and the current row are persistent indexes: move them with their rows.
    QModelIndexList after;
    after.reserve(before.size());
    // Each persistent index keeps its column; only its row is remapped.
    for (const QModelIndex& index : before) {
        after.push_back(
            this->index(newPlace[static_cast<std::size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

HeaderArrow ItemTableModel::headerArrow(int column) const {
    if (column < 0 || column >= static_cast<int>(arrows_.size())) return HeaderArrow::None;
    return arrows_[static_cast<std::size_t>(column)];
}

void ItemTableModel::setHeaderArrow(int column, HeaderArrow arrow) {
    if (column < 0 || column >= static_cast<int>(arrows_.size())) return;
    arrows_[static_cast<std::size_t>(column)] = arrow;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// Every section is told, as each may gain or lose its arrow.
void ItemTableModel::setHeaderArrowsShown(bool shown) {
    arrowsShown_ = shown;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

namespace {

constexpr int kRowHeight = 15;
constexpr int kHeaderHeight = 23;
constexpr int kCellFontPixels = 12;
// Room between a cell's text and the next column.
constexpr int kTextPadding = 4;

}  // namespace

// The model is parented to the view, so it goes when the view does.
ItemListView::ItemListView(std::vector<ItemTableModel::Column> columns, QWidget* parent)
    : QTableView(parent), model_(new ItemTableModel(std::move(columns), this)) {
    setModel(model_);
    CountRowChanges(model_, rowsVersion_);
    // Whole rows are highlighted, several with Shift or Ctrl. No cell opens an editor, yet the
    // check boxes still toggle.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per cell, so text fits the fixed 15-pixel rows.
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Whole rows, whatever the style prefers: the vertical scroll value is then the top row,
    // which makeVisibleInTurn reckons with.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->setVisible(false);
    // At the table's sizes the main list (936 × 408) shows the 24 whole rows the page scroll
    // rule counts as its page, the edit list (960 × 336) its 19: rows of 15 pixels under a
    // header of 23, with a 12-pixel font that still shows Chinese text whole. A shorter list
    // shows fewer; the rule's scrolls still end with their row in view. Fixed heights also keep
    // 100,000 rows cheap to lay out.
    QFont cellFont = font();
    // Set in pixels rather than points, so the text keeps fitting the fixed row height.
    cellFont.setPixelSize(kCellFontPixels);
    setFont(cellFont);
    // Fixed sections stop the header from asking each row for a size hint.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kHeaderHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // Room for a sort arrow beside a title, and around a cell's text, as the style lays them out.
    const int arrowRoom = style()->pixelMetric(QStyle::PM_SmallIconSize) +
                          style()->pixelMetric(QStyle::PM_HeaderMargin);
    const int cellMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const auto& cols = model_->columns();
    // Each column's width is the largest of three values. For example, with a table width of 64, a
    // header hint of 40 and arrowRoom of 20 (60), the 64 wins unless the widest cell measures
    // more.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const int column = static_cast<int>(i);
        const int cellNeed =
            cols[i].widestCell.isEmpty()
                ? 0
                : fontMetrics().horizontalAdvance(cols[i].widestCell) + cellMargins + kTextPadding;
        setColumnWidth(
            column, std::max({cols[i].width,
                              horizontalHeader()->sectionSizeHint(column) + arrowRoom, cellNeed}));
    }
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // The row is reported as -1 when there is none. The report is held back while
                // focusInEvent runs.
                if (!focusing_) Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
            });
}

void ItemListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when a list without a current row gets the focus; the
    // commands give the list the focus often, and that must not show another item.
    const bool hadCurrent = currentIndex().isValid();
    // Keeps the current row Qt sets on focus from being reported as a row change.
    focusing_ = true;
    QTableView::focusInEvent(event);
    // Only a current row that Qt created is undone. NoUpdate leaves the highlights as they were.
    if (!hadCurrent && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    focusing_ = false;
}

void ItemListView::setCell(int row, int column, const CatalogueText& text) {
    model_->setCell(row, column, text);
}

void ItemListView::appendRows(std::vector<ItemRow> rows) {
    model_->appendRows(std::move(rows));
}

void ItemListView::removeAllRows() {
    model_->removeAllRows();
}

bool ItemListView::isPicked(int row) const {
    // Checks bounds first, because the model's isPicked indexes picked_ directly.
    return row >= 0 && row < rowCount() && model_->isPicked(row);
}

void ItemListView::setPicked(int row, bool picked) {
    model_->setPicked(row, picked);
}

bool ItemListView::isHighlighted(int row) const {
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void ItemListView::setHighlighted(int row, bool highlighted) {
    if (row < 0 || row >= rowCount()) return;
    // The Rows flag spreads the select or deselect across every column, matching SelectRows.
    selectionModel()->select(model_->index(row, 0), (highlighted ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                                        QItemSelectionModel::Rows);
}

void ItemListView::clearHighlight() {
    // The current row is left as it is.
    selectionModel()->clearSelection();
}

void ItemListView::highlightRows(const std::vector<int>& rows) {
    // Runs of neighbouring rows become one range, and the view hears of the change once.
    QItemSelection selection;
    const int last = model_->columnCount() - 1;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        // Only a run's ends are checked, so a run that leaves the list is skipped whole.
        if (rows[i] >= 0 && rows[j] < rowCount()) {
            selection.select(model_->index(rows[i], 0), model_->index(rows[j], last));
        }
        i = j + 1;
    }
    // Select adds to the existing highlight rather than replacing it.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

std::vector<int> ItemListView::highlightedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    }
    // Ranges can cover the same row more than once, so sort and unique return each row once, in
    // ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ItemListView::currentRow() const {
    QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ItemListView::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Moves the current row without touching the highlights; an out-of-range row is ignored.
    selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void ItemListView::reorderRows(const std::vector<int>& order) {
    model_->reorderRows(order);
}

void ItemListView::makeVisible(int row) {
    if (row < 0 || row >= rowCount()) return;
    // EnsureVisible scrolls as little as it can, and not at all for a row already in view.
    scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
}

void ItemListView::makeVisibleInTurn(const std::vector<int>& rows) {
    // Scrolling the least to show a row whole puts the top row between the row minus the whole
    // rows the viewport holds, plus one, and the row itself; the scroll range then bounds it.
    // Following these bounds request by request gives the top row the scrolls would leave.
    const int count = rowCount();
    QScrollBar* bar = verticalScrollBar();
    const int wholeRows =
        std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
    int top = bar->value();
    int anyRow = -1;
    for (const int row : rows) {
        if (row < 0 || row >= count) continue;
        // Worked case with 24 whole rows, top at 0 and rows {30, 10}. Row 30 moves top to clamp(0,
        // 7, 30)=7. Row 10 keeps top at 7, inside [-13, 10]. The final view shows rows 7 to 30.
        top = std::clamp(std::clamp(top, row - wholeRows + 1, row), bar->minimum(), bar->maximum());
        anyRow = row;
    }
    // No row in range: nothing scrolls.
    if (anyRow < 0) return;
    // Under ScrollPerItem the bar's value is the top row number.
    bar->setValue(top);
    // Every request also brings column 0 into view sideways; the top row is in view already.
    scrollTo(model_->index(top, 0), QAbstractItemView::EnsureVisible);
}

void ItemListView::focus() {
    setFocus(Qt::OtherFocusReason);
}

int ItemListView::heightShowing(int rows) const {
    // For kLeastShownRows, this is 23 + 4 × 15, plus the bar's hint and the frame on both sides.
    return horizontalHeader()->height() + rows * verticalHeader()->defaultSectionSize() +
           horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

}  // namespace kestavel

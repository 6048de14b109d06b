/*
 * Reads item identities from list rows and finds the row that shows a given record. RowItemAt
 * takes one row's record number, display 序号 and 编码, and the vector forms repeat it over chosen
 * rows or all rows. RecordRows checks the stored-order row first, then a map from 序号 text to row.
 */
#include "catalogue/ListShape.h"

#include "catalogue/RecordNumber.h"
#include "platform/Gb18030.h"

namespace kestavel {

RowItem RowItemAt(const ItemList& list, int row) {
    const CatalogueText& number = list.cell(row, kNumberColumn);
    return {RecordNumberOf(number), Gb18030ToUtf8(number), list.cell(row, kCodeColumn)};
}

std::vector<RowItem> RowItemsAt(const ItemList& list, const std::vector<int>& rows) {
    std::vector<RowItem> items;
    items.reserve(rows.size());
    for (int row : rows) items.push_back(RowItemAt(list, row));
    return items;
}

std::vector<RowItem> EveryRowItem(const ItemList& list) {
    std::vector<RowItem> items;
    items.reserve(static_cast<std::size_t>(list.rowCount()));
    for (int row = 0; row < list.rowCount(); ++row) items.push_back(RowItemAt(list, row));
    return items;
}

int RecordRows::rowOf(int n) {
    const std::string number = std::to_string(n);
    // Most lists show the records in stored order, record n in row n − 1.
    const int guess = n - 1;
    if (guess >= 0 && guess < list_.rowCount() &&
        list_.cell(guess, kNumberColumn).view() == number) {
        return guess;
    }
    // The map is rebuilt only after the list's rows change, so repeated misses on an unchanged
    // list each cost one hash lookup. When two rows have the same 序号, emplace keeps the first.
    if (!mapped_ || version_ != list_.rowsVersion()) {
        rows_.clear();
        for (int row = 0; row < list_.rowCount(); ++row) {
            rows_.emplace(list_.cell(row, kNumberColumn).bytes(), row);
        }
        version_ = list_.rowsVersion();
        mapped_ = true;
    }
    const auto found = rows_.find(number);
    return found == rows_.end() ? -1 : found->second;
}

}  // namespace kestavel

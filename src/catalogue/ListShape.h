#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ItemList.h"
#include "catalogue/ModRecord.h"

namespace kestavel {

// Which column of which list shows what. Every command names a column through here, never by a
// bare number.

// MainWindow's list mirror shows field f in column f − 1.
constexpr int MirrorColumn(Field field) {
    return Position(field) - 1;
}

// EditWindow's list shows ten of the fields, in this order.
inline constexpr std::array<Field, 10> kEditFields = {
    Field::Number,       Field::Code,    Field::Name,    Field::Author,  Field::Gone,
    Field::MainCategory, Field::Detail1, Field::Detail2, Field::Detail3, Field::UpdateDate};

// The column of EditWindow's list that shows the field; -1 for a field it does not show.
constexpr int EditColumn(Field field) {
    for (std::size_t i = 0; i < kEditFields.size(); ++i) {
        if (kEditFields[i] == field) return static_cast<int>(i);
    }
    return -1;
}

// Both item lists show 序号, 编码, 名称 and 作者 first, so a command that serves either reads them
// here.
inline constexpr int kNumberColumn = MirrorColumn(Field::Number);
inline constexpr int kCodeColumn = MirrorColumn(Field::Code);
inline constexpr int kAuthorColumn = MirrorColumn(Field::Author);
static_assert(EditColumn(Field::Number) == kNumberColumn &&
              EditColumn(Field::Code) == kCodeColumn && EditColumn(Field::Author) == kAuthorColumn);

// A picture of PictureWindow has one text, its 编码.
inline constexpr int kPictureCodeColumn = 0;

// The rows whose pick mark is ticked, in the order the list shows them.
inline std::vector<int> PickedRows(const ItemList& list) {
    std::vector<int> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.isPicked(row)) rows.push_back(row);
    }
    return rows;
}

// What a command notes of an item's row before window events may move it: the record (by the
// row's 序号), the 序号 as its progress lines and reports show it, and the 编码.
struct RowItem {
    int n = 0;
    std::string number;
    CatalogueText code;
};

RowItem RowItemAt(const ItemList& list, int row);
// The items of these rows, in this order.
std::vector<RowItem> RowItemsAt(const ItemList& list, const std::vector<int>& rows);
// The items of every row, in the order the list shows them.
std::vector<RowItem> EveryRowItem(const ItemList& list);

// The row that shows record n, found by the rows' 序号 cells at the moment it is asked: a command
// that writes cells while window events run writes to the row that holds the item then, however
// a sort or a filter has moved it meanwhile. A record without a row has row −1.
class RecordRows {
  public:
    explicit RecordRows(const ItemList& list) : list_(list) {}
    int rowOf(int n);

  private:
    const ItemList& list_;
    std::uint64_t version_ = 0;
    bool mapped_ = false;
    std::unordered_map<std::string, int> rows_;
};

}  // namespace kestavel

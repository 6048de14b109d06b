/*
 * Fills EditWindow's list with ten display cells per record and links its rows to MainWindow.
 * EditRow reads the kEditFields values from a record, and FillEditList gives EditRow to FillList
 * for each row. ShowEditRowInMainWindow finds the main list's row with the same 序号 text, selects
 * it and shows the item.
 */
#include "catalogue/EditList.h"

#include "app/CommandFrame.h"
#include "catalogue/RecordNumber.h"

#include <array>
#include <cstdlib>

#include "catalogue/DisplayText.h"
#include "catalogue/ItemView.h"
#include "catalogue/ListMirror.h"
#include "catalogue/ListShape.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "catalogue/StartUp.h"

namespace kestavel {
namespace {

// The row of MainWindow's list that shows record m: row m − 1 while the list is in stored
// order, otherwise the row whose 序号 cell names m.
int MainRowOf(const ItemList& mainList, const CatalogueText& number, long m) {
    // The stored-order guess costs one cell comparison, and only a miss scans every row. For m =
    // 5, row 4 is checked first, and -1 means no row shows that 序号.
    const int guess = static_cast<int>(m) - 1;
    if (guess >= 0 && guess < mainList.rowCount() && mainList.cell(guess, kNumberColumn) == number)
        return guess;
    for (int row = 0; row < mainList.rowCount(); ++row) {
        if (mainList.cell(row, kNumberColumn) == number) return row;
    }
    return -1;
}

}  // namespace

ItemRow EditRow(const ModRecord& record) {
    ItemRow row;
    row.reserve(kEditFields.size());
    for (Field field : kEditFields) {
        // Position counts fields from 1 and the record is indexed from 0, hence the minus one.
        row.push_back(DisplayText(record[static_cast<std::size_t>(Position(field) - 1)]));
    }
    return row;
}

bool FillEditList(ItemList& list, const std::string& cataloguePath, std::string* error) {
    return FillList(list, cataloguePath, EditRow, error);
}

void ShowEditRowInMainWindow(const CommandContext& edit) {
    ItemList& mainList = *edit.itemView.mainList;
    const int row = edit.window.list->currentRow();
    if (row < 0) return;
    const CatalogueText number = edit.window.list->cell(row, kNumberColumn);
    const CatalogueText code = edit.window.list->cell(row, kCodeColumn);
    const int mainRow = MainRowOf(mainList, number, RecordNumberOf(number));
    // The item is shown even when the main list has no matching row. In that case only the
    // selection and scrolling are skipped.
    if (mainRow >= 0) {
        mainList.setCurrentRow(mainRow);
        mainList.makeVisible(mainRow);
    }
    ShowItem(edit, number, code);
}

void KeepPickedRows(ItemList& list) {
    const std::vector<int> kept = PickedRows(list);
    // The reorder is skipped when every row is picked, because the kept rows would already be the
    // whole list in its current order.
    if (static_cast<int>(kept.size()) != list.rowCount()) list.reorderRows(kept);
}

bool ShowAllRows(const CommandContext& edit) {
    if (!RunFilesPresent(edit)) return false;
    CommandFrame frame(edit);
    std::string error;
    // An unreadable file is reported with the reader's error text, and the call still returns
    // true. Only missing run files give false.
    if (!FillEditList(*edit.window.list, CataloguePath(edit.runDirectory), &error)) {
        edit.services.dialogs->message("DEVodu.edb无法读取，列表未更新。\r\n(" + error + ")");
    }
    return true;
}

}  // namespace kestavel

#include "find/EditFind.h"

#include <string>
#include <vector>

#include "find/CellMatch.h"
#include "find/FindReport.h"
#include "find/HitScroll.h"
#include "platform/Gb18030.h"

namespace kestavel {

EditFindColumn CategoryFind(const CategoryRadios& radios) {
    const int detail = radios.detail3.isChecked()   ? 3
                       : radios.detail2.isChecked() ? 2
                       : radios.detail1.isChecked() ? 1
                                                    : 0;
    return {EditColumn(Field::MainCategory) + detail, kFindByName.page, kFindByName.offset};
}

void EditFind(const FindControls& controls, const TextBox& searchCondition, EditFindColumn find) {
    const std::string typed = searchCondition.text();
    if (typed.empty()) return;
    // The first line, whichever break ends it: a text pasted on Linux breaks with "\n" alone.
    std::string_view firstLine = std::string_view(typed).substr(0, typed.find('\n'));
    if (firstLine.ends_with('\r')) firstLine.remove_suffix(1);
    ItemList& list = controls.list;
    list.clearHighlight();

    // Converted as a piece of a page is, so a title copied from its page finds the stored one.
    const CatalogueText searchText = Utf8ToGb18030(firstLine);
    const bool fuzzy = controls.fuzzySearch.isChecked();
    CellMatcher matcher(searchText, fuzzy);
    HitNumbers hits;
    // Nothing is drawn during the scan, so the hits are highlighted and scrolled to together at
    // its end.
    std::vector<int> hitRows;
    bool examinedAny = false;
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row) {
        const std::string_view subject = list.cell(row, find.column).view();
        examinedAny = examinedAny || fuzzy || subject == searchText.view();
        if (!matcher.matches(subject)) continue;
        hitRows.push_back(row);
        hits.add(list.cell(row, kNumberColumn));
    }
    list.highlightRows(hitRows);
    ScrollToHits(list, hitRows, find.page, find.offset);
    if (examinedAny) list.focus();

    // Every row was deselected before the scan, so the selected rows are the hits.
    controls.resultBox.append("\r\n\r\n" + FoundRowsText(hits.count(), hits));
}

}  // namespace kestavel

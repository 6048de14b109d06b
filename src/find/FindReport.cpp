/*
 * Builds the result-box texts of a find: HitNumbers joins the 序号 cells in GB18030 and converts the
 * whole join to UTF-8 only when it is shown.
 */
#include "find/FindReport.h"

#include "app/JoinedList.h"
#include "platform/Gb18030.h"

namespace kestavel {

void HitNumbers::add(const CatalogueText& number) {
    static const CatalogueText kSeparator = Utf8ToGb18030(kListSeparator);
    // No separator before the first number, so a single hit shows alone.
    if (count_ > 0) joined_ += kSeparator;
    joined_ += number;
    ++count_;
}

std::string HitNumbers::joined() const {
    return Gb18030ToUtf8(joined_);
}

int HighlightedRowCount(const ItemList& list) {
    return static_cast<int>(list.highlightedRows().size());
}

std::string FoundCountText(int selectedRows) {
    return "已查找到MOD个数：" + std::to_string(selectedRows);
}

std::string FoundRowsText(int selectedRows, const HitNumbers& hits) {
    return FoundCountText(selectedRows) + "\r\n序号是：" + hits.joined();
}

}  // namespace kestavel

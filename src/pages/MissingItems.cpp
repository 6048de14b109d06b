/*
 * Collects, row by row, the required items whose id is not among the catalogue's codes. Each
 * missing item is kept once, in first-seen order, with the numbers of the rows that need it.
 * summary, details and addresses read this state, so they belong after every row has been added.
 */
#include "pages/MissingItems.h"

#include <utility>

#include "app/JoinedList.h"
#include "pages/PageDocument.h"
#include "platform/CatalogueText.h"

namespace kestavel {

MissingItems::MissingItems(std::unordered_set<std::string> catalogueCodes)
    : catalogueCodes_(std::move(catalogueCodes)) {}

bool MissingItems::addRow(const std::string& number, const std::vector<RequiredItem>& items) {
    ++pagesRead_;
    bool missesAny = false;
    for (const RequiredItem& item : items) {
        if (catalogueCodes_.count(item.id) > 0) continue;
        missesAny = true;
        // try_emplace keeps the index of an item's first entry, so a later row only appends its
        // number: rows 3 and 7 both missing X give one entry whose neededBy is 3, 7.
        const auto [found, added] = missingIndex_.try_emplace(item.id, missing_.size());
        if (added) missing_.push_back({item.id, item.name, {}});
        missing_[found->second].neededBy.push_back(number);
    }
    if (missesAny) rowsMissing_.push_back(number);
    return missesAny;
}

std::string MissingItems::summary() const {
    // pagesRead_ counts only rows given to addRow; rows without a page are reported separately by
    // details.
    return "检查依赖项完成，共检查文档" + std::to_string(pagesRead_) + "个，缺少依赖项的MOD个数：" +
           std::to_string(rowsMissing_.size());
}

std::string MissingItems::details(bool copied) const {
    std::string lines = "\r\n序号是：" + JoinedList(rowsMissing_);
    lines += "\r\n缺少的依赖项" + std::to_string(missing_.size()) + "个：";
    for (const Missing& item : missing_) {
        lines += "\r\n" + item.id;
        if (!item.name.empty()) lines += " " + item.name;
        lines += "（需要它的序号：" + JoinedList(item.neededBy) + "）";
    }
    if (rowsWithoutPage_ > 0) {
        lines += "\r\n没有网页文档的MOD个数：" + std::to_string(rowsWithoutPage_);
    }
    if (copied) lines += "\r\n缺少的依赖项的网页地址已复制到剪贴板。";
    return lines;
}

std::string MissingItems::addresses(std::string_view pagePrefix) const {
    std::string text;
    for (const Missing& item : missing_) {
        text += PageAddress(pagePrefix, CatalogueText::fromAscii(item.id));
        text += '\n';
    }
    return text;
}

}  // namespace kestavel

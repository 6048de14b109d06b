#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pages/RequiredItems.h"

namespace kestavel {

// What "检查依赖项" finds, row by row in the order it checks them: the required items that no
// record of the catalogue has as its 编码, and the rows that need them.
class MissingItems {
  public:
    // The 编码 of every record, as the catalogue holds them.
    explicit MissingItems(std::unordered_set<std::string> catalogueCodes);

    // A row whose saved page was read, with the items the page requires in page order; true
    // when the row misses at least one of them.
    bool addRow(const std::string& number, const std::vector<RequiredItem>& items);
    // A row without a saved page that could be read.
    void addRowWithoutPage() { ++rowsWithoutPage_; }

    bool any() const { return !missing_.empty(); }
    // The 序号 of the rows that miss an item, in the order they were added.
    const std::vector<std::string>& rowsMissing() const { return rowsMissing_; }

    // The summary's first line, "检查依赖项完成，…" (UTF-8).
    std::string summary() const;
    // The lines after it, each led by "\r\n": the rows' 序号, the missing items with the rows
    // that need them, the rows without a page if any, and, when `copied`, that the addresses are
    // on the clipboard.
    std::string details(bool copied) const;
    // The workshop page address of every missing item, in the order of details(), each followed
    // by a line feed.
    std::string addresses(std::string_view pagePrefix) const;

  private:
    struct Missing {
        std::string id;
        std::string name;  // as the first page that lists it gives it
        std::vector<std::string> neededBy;
    };
    std::unordered_set<std::string> catalogueCodes_;
    std::vector<Missing> missing_;
    std::unordered_map<std::string, std::size_t> missingIndex_;
    std::vector<std::string> rowsMissing_;
    int pagesRead_ = 0;
    int rowsWithoutPage_ = 0;
};

}  // namespace kestavel

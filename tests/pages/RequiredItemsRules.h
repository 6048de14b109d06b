#pragma once

// What the required-items reader must give for any bytes, shared by its fuzz target and the
// tests that replay what the fuzzer found.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pages/PageDocument.h"
#include "pages/RequiredItems.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel::test {

inline std::vector<RequiredItem> RequiredItemsOf(std::string_view page, std::string_view ownId) {
    auto document = PageDocument::fromBytes(std::string(page));
    return ReadRequiredItems(*document, ownId);
}

// The first rule the items of `page` break, or nothing: each id is digits that the page holds,
// never the own id, never twice; each name is UTF-8 without line breaks, tabs, blanks at either
// end or two blanks in a row; and the page cut at `cut` gives the first of these items, with the
// same names, as a download cut short would.
inline std::string RequiredItemsRuleBroken(std::string_view page, std::string_view ownId,
                                           std::size_t cut) {
    const std::vector<RequiredItem> items = RequiredItemsOf(page, ownId);
    std::unordered_set<std::string> ids;
    for (const RequiredItem& item : items) {
        if (item.id.empty()) return "an empty id";
        for (const char c : item.id) {
            if (c < '0' || c > '9') return "an id with a byte that is no digit: " + item.id;
        }
        if (item.id == ownId) return "the page's own id";
        if (!ids.insert(item.id).second) return "an id given twice: " + item.id;
        if (page.find(item.id) == std::string_view::npos) return "an id the page lacks";
        if (!IsValidUtf8(item.name)) return "a name that is no UTF-8";
        if (item.name.find_first_of("\t\r\n\f") != std::string::npos) {
            return "a name with a tab or line break";
        }
        if (item.name.starts_with(' ') || item.name.ends_with(' ') ||
            item.name.find("  ") != std::string::npos) {
            return "a name whose blanks were not collapsed";
        }
    }
    const std::vector<RequiredItem> before = RequiredItemsOf(page.substr(0, cut), ownId);
    if (before.size() > items.size()) return "a cut page gives more items";
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].id != items[i].id || before[i].name != items[i].name) {
            return "a cut page gives other items than the whole page's first";
        }
    }
    return {};
}

// The first block in which the page's file is read.
inline constexpr std::size_t kFirstBlockBytes = 32 * 1024;

// The rule of a page read from its file in blocks: the items are those of the page read whole
// wherever a block ends. The page is written to `path` after blanks that put the end of the
// first block `into` bytes into the page.
inline std::string BlockReadRuleBroken(std::string_view page, std::string_view ownId,
                                       const std::string& path, std::size_t into) {
    const std::string file =
        std::string(kFirstBlockBytes - std::min(into, kFirstBlockBytes), ' ') + std::string(page);
    if (!WriteWholeFile(path, file)) return "the page file could not be written";
    auto document = PageDocument::open(path);
    if (!document) return "the page file could not be read";
    const std::vector<RequiredItem> read = ReadRequiredItems(*document, ownId);
    const std::vector<RequiredItem> whole = RequiredItemsOf(file, ownId);
    if (read.size() != whole.size()) return "a page read in blocks gives another count";
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].id != whole[i].id || read[i].name != whole[i].name) {
            return "a page read in blocks gives other items";
        }
    }
    return {};
}

}  // namespace kestavel::test

#include "pages/RequiredItemsCommand.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ReadAhead.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListShape.h"
#include "catalogue/RecordNumber.h"
#include "catalogue/RunFiles.h"
#include "find/EditFind.h"
#include "find/HitScroll.h"
#include "pages/MissingItems.h"
#include "pages/PageDocument.h"
#include "pages/RequiredItems.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

constexpr std::string_view kCommand = "检查依赖项";

// Pages read ahead of the window thread, and the threads reading them: as for the category
// command, whose pages are as large and whose reading costs about as much.
constexpr std::size_t kPagesAhead = 32;
constexpr std::size_t kReadingThreads = 2;

// What a row's saved page requires; nothing when it has no page that can be read.
struct PageRequirements {
    bool read = false;
    std::vector<RequiredItem> items;
};

PageRequirements RequirementsOf(std::string_view workshopFolder, const CatalogueText& code) {
    const auto page = PageDocument::open(ItemFolder(workshopFolder, code).page());
    if (!page) return {};
    // An id is digits, so the 编码's bytes compare with it as they stand.
    return {true, ReadRequiredItems(*page, code.view())};
}

// Highlights the rows of these records where they stand now, as a find highlights its hits, and
// brings the first of them into view.
void HighlightRecords(ItemList& list, const std::vector<int>& records) {
    list.clearHighlight();
    RecordRows rowOf(list);
    std::vector<int> rows;
    for (const int n : records) {
        const int row = rowOf.rowOf(n);
        if (row >= 0) rows.push_back(row);
    }
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    list.highlightRows(rows);
    ScrollToHits(list, {rows.front()}, kFindByName.page, kFindByName.offset);
    list.focus();
}

}  // namespace

void CheckRequiredItems(const CommandContext& edit) {
    CommandFrame frame(edit);
    std::unordered_set<std::string> codes;
    {
        auto catalogue = OpenCatalogueFor(edit, kCommand);
        if (!catalogue) return;
        const bool read = catalogue->forEachNumberAndCode(
            [&codes](double, const CatalogueText& code) { codes.insert(code.bytes()); });
        if (!read) {
            edit.services.dialogs->message("DEVodu.edb无法读取，检查依赖项未进行。");
            return;
        }
    }
    MissingItems missing(std::move(codes));
    std::vector<int> recordsMissing;
    ItemList& list = *edit.window.list;
    const std::vector<RowItem> rows = EveryRowItem(list);
    bool stopped = false;
    {
        // The folder is taken from its box once, here: the reading threads must not touch the
        // window.
        const std::string workshopFolder = WorkshopFolder(edit.settings);
        ReadAhead<PageRequirements> pages(
            rows.size(), kPagesAhead, kReadingThreads,
            [&](std::size_t i) { return RequirementsOf(workshopFolder, rows[i].code); });
        for (const RowItem& row : rows) {
            if (frame.stopRequested()) {
                stopped = true;
                break;
            }
            frame.beforeItem();
            frame.setProgress("正在检查依赖项，序号：" + row.number + "，目录名：" +
                              Gb18030ToUtf8(row.code));
            const PageRequirements page = pages.next();
            if (!page.read) {
                missing.addRowWithoutPage();
            } else if (missing.addRow(row.number, page.items)) {
                recordsMissing.push_back(row.n);
            }
        }
    }
    // Window events ran between the items: a sort or a filter may have moved the rows since.
    HighlightRecords(list, recordsMissing);
    // A check cut short by a closing window leaves the clipboard alone: the window that would
    // say why is going.
    const bool copy = missing.any() && !stopped;
    if (copy) {
        edit.services.shell->setClipboardText(missing.addresses(edit.settings.pagePrefix->text()));
    }
    frame.finish(missing.summary(), missing.details(copy));
}

}  // namespace kestavel

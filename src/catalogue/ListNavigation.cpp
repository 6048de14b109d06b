/*
 * Moves around the item lists: it shows the current row's item, opens its folder, jumps to a typed
 * number, and scrolls back to the item named in the preview caption. Each function reads the
 * list's current row or a text box at the moment it is called. ShowCurrentRow and
 * OpenCurrentItemFolder do nothing when no row is current.
 */
#include "catalogue/ListNavigation.h"

#include <cstdlib>
#include <string>

#include "app/PageScroll.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ItemView.h"

namespace kestavel {
namespace {

constexpr std::string_view kCaptionPrefix = "预览图:";
constexpr std::string_view kNoFolderProgram = "系统中没有能打开文件夹的程序，请自行打开：\r\n";

// A whole number at the start of the text, as a number box reads it; anything else is 0.
long ReadWholeNumber(const std::string& text) {
    // strtol skips leading spaces, accepts a sign and stops at the first non-digit. So "12abc"
    // reads 12, " -3" reads -3 and "abc" reads 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

void ShowCurrentRow(const CommandContext& context) {
    const int row = context.window.list->currentRow();
    if (row < 0) return;
    ShowItem(context, context.window.list->cell(row, kNumberColumn),
             context.window.list->cell(row, kCodeColumn));
}

void OpenCurrentItemFolder(const CommandContext& context, int codeColumn) {
    const int row = context.window.list->currentRow();
    if (row < 0) return;
    const std::string folder =
        ItemFolder(WorkshopFolder(context.settings), context.window.list->cell(row, codeColumn))
            .path();
    // A folder that is missing is the file manager's to report; no file manager at all is ours.
    if (!context.services.shell->openFolder(folder)) {
        context.services.dialogs->message(std::string(kNoFolderProgram) + folder);
    }
}

bool JumpToTypedRow(const CommandContext& context, int pageLength) {
    ItemList& list = *context.window.list;
    const long n = ReadWholeNumber(context.window.jumpBox->text());
    // With 30 rows, 0, a negative number or 31 returns false and leaves the list and the item view
    // unchanged.
    if (n <= 0 || n > list.rowCount()) return false;
    const int row = static_cast<int>(n);
    // The typed number itself becomes the 序号 text in the caption, and only the 编码 is read from row
    // n − 1.
    ShowItem(context, CatalogueText::fromAscii(std::to_string(row)),
             list.cell(row - 1, kCodeColumn));
    list.clearHighlight();
    list.setHighlighted(row - 1, true);
    ScrollToPage(list, row, pageLength);
    list.focus();
    return true;
}

void ScrollToShownItem(const CommandContext& context, int pageLength) {
    const std::string caption = context.itemView.caption->text();
    const std::size_t slash = caption.find('/');
    // Focus moves to the list before the caption is checked, so a caption without "/" still
    // returns focus to the list.
    context.window.list->focus();
    if (slash == std::string::npos) return;
    std::string number = caption.substr(0, slash);
    // For the caption "预览图:17/abc", cutting the prefix leaves "17", which is read as 17. A caption
    // with no leading number reads 0.
    if (number.rfind(kCaptionPrefix, 0) == 0) number.erase(0, kCaptionPrefix.size());
    ScrollToPage(*context.window.list, static_cast<int>(ReadWholeNumber(number)), pageLength);
}

}  // namespace kestavel

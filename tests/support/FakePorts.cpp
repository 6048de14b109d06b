#include "support/FakePorts.h"

#include "platform/Gb18030.h"
#include "support/ShortTimeouts.h"

namespace kestavel::test {

const CatalogueText& FakeItemList::cell(int row, int column) const {
    // Every column past a row's stored cells reads as this one shared empty text, so a row may
    // hold fewer cells than columnCount().
    static const CatalogueText empty;
    const ItemRow& cells = rows.at(static_cast<std::size_t>(row)).cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : empty;
}

void FakeItemList::setCell(int row, int column, const CatalogueText& text) {
    ItemRow& cells = rows.at(static_cast<std::size_t>(row)).cells;
    // Grows the row to column + 1 cells: writing column 4 of a 2-cell row leaves cells 2 and 3
    // default-constructed.
    if (cells.size() <= static_cast<std::size_t>(column))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
}

void FakeItemList::appendRows(std::vector<ItemRow> newRows) {
    for (ItemRow& cells : newRows) rows.push_back(Row{std::move(cells), false, false});
    // One bump for the whole batch, so a reader comparing rowsVersion() sees a single change
    // however many rows came; new rows start neither picked nor highlighted.
    ++version;
}

void FakeItemList::clearHighlight() {
    for (Row& row : rows) row.highlighted = false;
}

std::vector<int> FakeItemList::highlightedRows() const {
    std::vector<int> highlighted;
    // Indices come out ascending, whatever order highlightRows() was given.
    for (int row = 0; row < rowCount(); ++row) {
        if (rows[static_cast<std::size_t>(row)].highlighted) highlighted.push_back(row);
    }
    return highlighted;
}

void FakeItemList::reorderRows(const std::vector<int>& order) {
    std::vector<Row> reordered;
    // The result has exactly order.size() rows, entry i being old row order[i]; an old row not
    // named is dropped.
    reordered.reserve(order.size());
    // Each old row comes at most once, so it can be moved.
    for (int old : order) reordered.push_back(std::move(rows.at(static_cast<std::size_t>(old))));
    rows = std::move(reordered);
    ++version;
}

HeaderArrow FakeItemList::headerArrow(int column) const {
    // Columns past the end of arrows read as None, matching how setHeaderArrow grows the vector.
    return static_cast<std::size_t>(column) < arrows.size()
               ? arrows[static_cast<std::size_t>(column)]
               : HeaderArrow::None;
}

void FakeItemList::setHeaderArrow(int column, HeaderArrow arrow) {
    if (arrows.size() <= static_cast<std::size_t>(column))
        arrows.resize(static_cast<std::size_t>(column) + 1);
    arrows[static_cast<std::size_t>(column)] = arrow;
}

std::vector<std::string> FakeItemList::column(int column) const {
    std::vector<std::string> texts;
    // Goes through cell(), so a short row gives an empty string rather than throwing.
    for (int r = 0; r < rowCount(); ++r) texts.push_back(Gb18030ToUtf8(cell(r, column)));
    return texts;
}

bool ScriptedDialogs::nextAnswer() {
    // With the script used up, the question counts into unanswered and gets false, which confirm
    // and askYesNo pass on as Cancel or No.
    if (answers.empty()) {
        ++unanswered;
        return false;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::nextPath() {
    // Only an empty queue counts as unanswered; a scripted nullopt is a real answer, a cancelled
    // chooser.
    if (paths.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    auto path = paths.front();
    paths.pop_front();
    return path;
}

void ScriptedDialogs::message(std::string_view text, std::string_view title) {
    // Recorded only; a message takes no scripted answer.
    asked.push_back({"message", std::string(text), std::string(title)});
}

bool ScriptedDialogs::confirm(std::string_view text, std::string_view title) {
    asked.push_back({"confirm", std::string(text), std::string(title)});
    return nextAnswer();
}

bool ScriptedDialogs::askYesNo(std::string_view text, std::string_view title) {
    asked.push_back({"yesno", std::string(text), std::string(title)});
    return nextAnswer();
}

std::optional<std::string> ScriptedDialogs::chooseFolder(std::string_view prompt) {
    asked.push_back({"folder", std::string(prompt), ""});
    return nextPath();
}

std::optional<std::string> ScriptedDialogs::chooseSaveFile(std::string_view title,
                                                           std::string_view filter,
                                                           std::string_view defaultName,
                                                           std::string_view startFolder) {
    // The save chooser keeps defaultName in the text slot, where the open chooser keeps an empty
    // string.
    asked.push_back({"save", std::string(defaultName), std::string(title), std::string(filter),
                     std::string(startFolder)});
    return nextPath();
}

std::optional<std::string> ScriptedDialogs::chooseOpenFile(std::string_view title,
                                                           std::string_view filter,
                                                           std::string_view startFolder) {
    asked.push_back(
        {"open", "", std::string(title), std::string(filter), std::string(startFolder)});
    return nextPath();
}

FakeWindow::FakeWindow(std::string runDirectory) {
    // The context holds raw pointers into this object's own members, so it stays valid only while
    // this object lives where it was built.
    context.runDirectory = std::move(runDirectory);
    context.window.list = &list;
    context.itemView.mainList = &list;
    context.settings.workshopFolder = &workshopFolder;
    context.settings.pagePrefix = &pagePrefix;
    context.window.progressBox = &progressBox;
    context.window.resultBox = &resultBox;
    context.itemView.description = &descriptionBox;
    context.itemView.caption = &previewCaption;
    context.itemView.noPreviewLink = &noPreviewLink;
    context.itemView.picture = &previewPicture;
    context.window.showProgress = &showProgress;
    context.window.searchCondition = &searchCondition;
    context.window.fuzzySearch = &fuzzySearch;
    context.services.busy = &busy;
    context.services.dialogs = &dialogs;
    context.services.pump = &pump;
    context.services.shell = &shell;
    context.services.http = ShortTimeouts();
    context.services.host = &host;
    context.services.poster = &poster;
    // A pump wait sleeps by running the next work posted to the poster, so a worker's posted work
    // runs during a command's wait; the wait stops once `until` has passed.
    pump.wake = [this](EventPump::Clock::time_point until) { return poster.runNext(until); };
}

}  // namespace kestavel::test

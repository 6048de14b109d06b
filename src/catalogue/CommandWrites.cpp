/*
 * Carries a command's field writes to the catalogue record and to the list row showing that record
 * in one step. It also remembers enough to undo the list when the catalogue write fails.
 * RecordItemOf and ReadRecordItems take a snapshot of the fields before anything changes.
 * RecordChanges compares each new value with that snapshot and files it as written or only shown.
 * CommandWrites::write sets the cells, then writes the record. It keeps the old cell texts until a
 * commit is seen, so setBack can restore them after a rollback. WriteRecordChanges drives this per
 * item and reports a failure.
 */
#include "catalogue/CommandWrites.h"

#include <string>

#include "catalogue/DisplayText.h"
#include "platform/Gb18030.h"

namespace kestavel {

const FieldValue* RecordItem::value(Field field) const {
    for (const auto& [readField, value] : read) {
        if (readField == field) return &value;
    }
    return nullptr;
}

const CatalogueText& RecordItem::text(Field field) const {
    static const CatalogueText empty;
    const FieldValue* found = value(field);
    const auto* text = found ? std::get_if<CatalogueText>(found) : nullptr;
    return text ? *text : empty;
}

RecordItem RecordItemOf(int n, const ModRecord& record, std::initializer_list<Field> fields) {
    const auto of = [&record](Field field) -> const FieldValue& {
        // Position counts fields from 1 and the record from 0, so the field at position 1 is
        // record[0].
        return record[static_cast<std::size_t>(Position(field) - 1)];
    };
    RecordItem item;
    item.n = n;
    item.number = Gb18030ToUtf8(DisplayText(of(Field::Number)));
    // Code and gone are copied only when the value has the expected type; otherwise the defaults
    // stay.
    if (const auto* code = std::get_if<CatalogueText>(&of(Field::Code))) item.code = *code;
    if (const auto* gone = std::get_if<bool>(&of(Field::Gone))) item.gone = *gone;
    item.read.reserve(fields.size());
    for (Field field : fields) item.read.emplace_back(field, of(field));
    return item;
}

std::vector<RecordItem> ReadRecordItems(ModCatalogue& catalogue,
                                        std::initializer_list<Field> fields) {
    std::vector<RecordItem> items;
    items.reserve(static_cast<std::size_t>(catalogue.recordCount()));
    catalogue.forEachRecord(
        [&](int n, const ModRecord& record) { items.push_back(RecordItemOf(n, record, fields)); });
    return items;
}

void RecordChanges::set(Field field, FieldValue value) {
    const FieldValue* before = before_->value(field);
    (before && *before == value ? shown_ : written_).emplace_back(field, std::move(value));
}

void CommandWrites::noteCommits() {
    // Batches are also committed on their own, at least once a second: what they held is safe.
    if (catalogue_.commits() == commitsSeen_) return;
    commitsSeen_ = catalogue_.commits();
    unsaved_.clear();
    stored_ = written_;
}

void CommandWrites::setCell(int n, Field field, const FieldValue& value) {
    const int row = rows_.rowOf(n);
    // No row shows the record, so there is no cell to change or remember.
    if (row < 0) return;
    // With firstField 1, the field at position 1 goes to column 0.
    const int column = Position(field) - firstField_;
    unsaved_.push_back({n, column, list_.cell(row, column)});
    list_.setCell(row, column, DisplayText(value));
}

void CommandWrites::setBack() {
    catalogue_.rollback();
    // Undoing newest first means a cell written twice ends with its oldest text. The row is looked
    // up again by record number because a sort may have moved it.
    for (auto cell = unsaved_.rbegin(); cell != unsaved_.rend(); ++cell) {
        const int row = rows_.rowOf(cell->n);
        if (row >= 0) list_.setCell(row, cell->column, cell->text);
    }
    unsaved_.clear();
}

bool CommandWrites::write(const RecordChanges& changes) {
    // Noting commits first keeps cells from batches that are already durable from being set back
    // by this item's failure.
    noteCommits();
    for (const auto& [field, value] : changes.written()) setCell(changes.n(), field, value);
    for (const auto& [field, value] : changes.shown()) setCell(changes.n(), field, value);
    // Cells are set before the record is written, so setBack also undoes this item's cells. An
    // item that only shows values skips the catalogue but still counts in written_.
    if (!changes.written().empty() &&
        (!catalogue_.goToRecord(changes.n()) || !catalogue_.write(changes.written()))) {
        setBack();
        return false;
    }
    ++written_;
    // Writing may have committed a batch on its own.
    noteCommits();
    return true;
}

bool CommandWrites::commit() {
    if (!catalogue_.commit()) {
        setBack();
        return false;
    }
    noteCommits();
    stored_ = written_;
    unsaved_.clear();
    return true;
}

std::optional<std::int64_t> WriteRecordChanges(
    const CommandContext& context, const CommandFrame& frame, CommandWrites& writes,
    std::string_view command, std::size_t count,
    const std::function<std::optional<RecordChanges>(std::size_t item)>& change) {
    std::int64_t changed = 0;
    bool written = true;
    // A failed write ends the loop; items passed over are not counted as changed.
    for (std::size_t i = 0; i < count && written; ++i) {
        if (frame.stopRequested()) break;
        const std::optional<RecordChanges> changes = change(i);
        if (!changes) continue;
        written = writes.write(*changes);
        if (written) ++changed;
    }
    // The commit also runs after a stop request, so work done before stopping is kept. After a
    // failed write it is skipped, because write has already rolled back.
    if (!written || !writes.commit()) {
        ReportCatalogueWriteFailure(context, command, writes.storedItems());
        return std::nullopt;
    }
    return changed;
}

void ReportCatalogueWriteFailure(const CommandContext& context, std::string_view command,
                                 std::int64_t storedItems) {
    context.services.dialogs->message("DEVodu.edb无法写入，" + std::string(command) +
                                      "已中止。\r\n此前处理的" + std::to_string(storedItems) +
                                      "项已保存在DEVodu.edb中。");
}

}  // namespace kestavel

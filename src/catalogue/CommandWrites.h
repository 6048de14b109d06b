#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CommandContext.h"
#include "app/CommandFrame.h"
#include "catalogue/ListShape.h"
#include "catalogue/ModCatalogue.h"

namespace kestavel {

using FieldValues = std::vector<std::pair<Field, FieldValue>>;

// What a command needs of one record, read with one query before it changes anything: a command
// writes only the record it is handling, so what it read of the others stays true.
struct RecordItem : RowItem {
    bool gone = false;
    // The fields the command asked for, as read.
    FieldValues read;

    // Nothing for a field that was not read.
    const FieldValue* value(Field field) const;
    // Empty for a field that was not read or holds no text.
    const CatalogueText& text(Field field) const;
};

RecordItem RecordItemOf(int n, const ModRecord& record, std::initializer_list<Field> fields);
std::vector<RecordItem> ReadRecordItems(ModCatalogue& catalogue,
                                        std::initializer_list<Field> fields);

// The fields one item changes, handed to the catalogue in one statement. A field that was read
// and already holds the value is only shown (the outcome in the file is the same).
class RecordChanges {
  public:
    explicit RecordChanges(const RecordItem& before) : before_(&before) {}
    void set(Field field, FieldValue value);

    int n() const { return before_->n; }
    const FieldValues& written() const { return written_; }
    const FieldValues& shown() const { return shown_; }

  private:
    const RecordItem* before_;
    FieldValues written_;
    FieldValues shown_;
};

// The catalogue writes of one command and the list cells written in the same step, in the row
// that shows the record at that moment (window events may run between two writes, and a sort
// with them). The cells written since the last durable commit are remembered: when a write or a
// commit fails, they are set back, so the list shows what the file holds.
class CommandWrites {
  public:
    // Field f goes to column f − firstField of the list (1 for the list mirror).
    CommandWrites(ModCatalogue& catalogue, ItemList& list, int firstField = 1)
        : catalogue_(catalogue), list_(list), rows_(list), firstField_(firstField) {}

    // One item's fields into its record and into the cells of the row that shows it, if any.
    // False when the write failed: the uncommitted writes are dropped and their cells set back.
    bool write(const RecordChanges& changes);
    // Makes every write durable; false (cells set back) when that failed.
    bool commit();
    // Items whose writes are durable.
    std::int64_t storedItems() const { return stored_; }

  private:
    void setCell(int n, Field field, const FieldValue& value);
    void noteCommits();
    void setBack();

    struct OldCell {
        int n;  // the record, whose row is found again when the cell is set back
        int column;
        CatalogueText text;
    };
    ModCatalogue& catalogue_;
    ItemList& list_;
    RecordRows rows_;
    int firstField_;
    std::vector<OldCell> unsaved_;
    std::int64_t written_ = 0;
    std::int64_t stored_ = 0;
    std::uint64_t commitsSeen_ = 0;
};

// The loop of every command that writes fields of records: for items 0 to count − 1, until the
// command is asked to stop, `change` gives what the item changes, or nothing when the item is
// passed over. The changes reach the file and the list in the same step and are committed at
// the end. A failed write or commit ends the loop and is reported, naming DEVodu.edb, the
// command and how much of its work is stored. Gives the number of items changed, nothing after
// such a failure.
std::optional<std::int64_t> WriteRecordChanges(
    const CommandContext& context, const CommandFrame& frame, CommandWrites& writes,
    std::string_view command, std::size_t count,
    const std::function<std::optional<RecordChanges>(std::size_t item)>& change);

// The message of a command that could not write the catalogue: it names DEVodu.edb, the command
// that stopped and how much of its work is stored.
void ReportCatalogueWriteFailure(const CommandContext& context, std::string_view command,
                                 std::int64_t storedItems);

}  // namespace kestavel

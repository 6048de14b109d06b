/*
 * Keeps the catalogue's single SQLite table open for one command and reads and writes it one
 * record at a time, where record n is the row with rowid n. open checks the table's shape, then
 * reads the count and moves to record 1. Reads go through one current record, loaded whole on
 * first use and kept until a move or a write. Every write joins a batch opened by beginWrite and
 * closed by endWrite, which commits once the batch is old enough. Statements are prepared once
 * into member slots and reset before each use.
 */
#include "catalogue/ModCatalogue.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/CatalogueShape.h"
#include "catalogue/RecordNumber.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/SqliteDatabase.h"

namespace kestavel {
namespace {

// endWrite commits once the open batch is at least this old, measured from its beginWrite. A batch
// is therefore committed by the first successful write that ends a second or more after it began,
// not by a timer.
constexpr std::int64_t kBatchMilliseconds = 1000;
// Rows per multi-row INSERT. Only a full run reuses insertMany_, so 600 records go as runs of 256,
// 256 and 88, and the run of 88 is prepared afresh.
constexpr std::size_t kRowsPerInsert = 256;
// Large enough that a whole new index stays in memory until its commit, rather than spilling
// pages (and syncing the journal) halfway through.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size = -65536";

// Builds one VALUES group per row, so 3 rows give three groups of "(?, ?, ?)". The parameters are
// numbered in that order, and insertRun's running index follows it.
std::string InsertSql(std::size_t rows) {
    std::string sql = "INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\") VALUES (?, ?, ?)";
    for (std::size_t i = 1; i < rows; ++i) sql += ", (?, ?, ?)";
    return sql;
}

// Names come from kFields and are not ASCII, so they are always used as quoted identifiers.
std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The order is kFields order: loadCurrent reads result column i as field i+1, and forEachRecord
// reads it one column later, after the rowid.
std::string ColumnList() {
    std::string list;
    for (const FieldInfo& info : kFields) {
        if (!list.empty()) list += ", ";
        list += Quoted(info.name);
    }
    return list;
}

// Zero-padded fixed widths give the exact layout that ParseDate reads back and that BindValue
// stores in the TEXT column.
std::string FormatDate(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// Accepts "YYYY-MM-DD HH:MM:SS" and the date alone; anything else is the empty date.
std::optional<LocalDateTime> ParseDate(std::string_view text) {
    LocalDateTime t;
    char tail = 0;
    std::string s(text);
    // sscanf returns the number of fields it converted. The trailing %c makes text after the
    // seconds count a seventh field, which is refused. A result of 3 means conversion stopped
    // after the day.
    int fields = std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour,
                             &t.minute, &t.second, &tail);
    if (fields != 6 && fields != 3) return std::nullopt;
    // A date alone reads as midnight.
    if (fields == 3) t.hour = t.minute = t.second = 0;
    // Each part is checked against its own range only: the day may be 1 to 31 in any month, and
    // the year is not checked.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

// Converts by the field's declared kind, not by the stored type. Text is kept as raw bytes, any
// non-zero value is true, and a date that does not parse reads as the empty date, as NULL does.
FieldValue ReadColumn(const SqliteStatement& row, int column, FieldKind kind) {
    switch (kind) {
        case FieldKind::WholeNumber:
            if (row.columnIsReal(column)) {
                // Written by another program as a real: a hair off a whole number is that number,
                // and a real that stands for no record number reads as 0, the number of no record.
                return RecordNumberOfReal(row.columnDouble(column)).value_or(0);
            }
            return row.columnInt(column);
        case FieldKind::Text:
            return CatalogueText::fromBytes(row.columnBytes(column));
        case FieldKind::Logical:
            return row.columnInt(column) != 0;
        case FieldKind::DateTime:
            // NULL is tested before parsing, so an absent date never reaches sscanf.
            if (row.columnIsNull(column)) return std::optional<LocalDateTime>();
            return ParseDate(row.columnView(column));
    }
    // Reached only for a kind outside the enum.
    return CatalogueText();
}

// Stores each kind to match CreateTableSql: a whole number as an integer, text as BLOB bytes, a
// flag as 1 or 0, and a date as formatted text or NULL. On a kind mismatch it recurses once:
// EmptyValue returns the matching alternative, so the second call always returns from its case.
void BindValue(SqliteStatement& statement, int index, FieldKind kind, const FieldValue& value) {
    switch (kind) {
        case FieldKind::WholeNumber:
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                statement.bindInt(index, *number);
                return;
            }
            break;
        case FieldKind::Text:
            if (const auto* text = std::get_if<CatalogueText>(&value)) {
                statement.bindBlob(index, text->view());
                return;
            }
            break;
        case FieldKind::Logical:
            if (const auto* flag = std::get_if<bool>(&value)) {
                statement.bindInt(index, *flag ? 1 : 0);
                return;
            }
            break;
        case FieldKind::DateTime:
            if (const auto* date = std::get_if<std::optional<LocalDateTime>>(&value)) {
                if (*date) {
                    statement.bindText(index, FormatDate(**date));
                } else {
                    statement.bindNull(index);
                }
                return;
            }
            break;
    }
    // A value of the wrong kind stores the field's empty value rather than a foreign type.
    BindValue(statement, index, kind, EmptyValue(kind));
}

}  // namespace

// Each column follows kFields order. The whole number has no default, so every insert must supply
// it. The defaults on text and flag columns let insertRun give only rowid, 序号 and 编码. A NULL date
// is the empty date.
std::string ModCatalogue::CreateTableSql() {
    std::string sql = "CREATE TABLE ModCatalogue (";
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += Quoted(kFields[i].name);
        switch (kFields[i].kind) {
            case FieldKind::WholeNumber:
                sql += " INTEGER NOT NULL";
                break;
            case FieldKind::Text:
                sql += " BLOB NOT NULL DEFAULT x''";
                break;
            case FieldKind::Logical:
                sql += " INTEGER NOT NULL DEFAULT 0";
                break;
            case FieldKind::DateTime:
                sql += " TEXT";
                break;
        }
    }
    sql += ")";
    return sql;
}

std::unique_ptr<ModCatalogue> ModCatalogue::open(const std::string& path, std::string* error) {
    if (!PathExists(path) || IsDirectory(path)) {
        if (error) *error = "the file does not exist";
        return nullptr;
    }
    auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, error);
    if (!db) return nullptr;
    if (auto problem = CatalogueTableProblem(*db)) {
        if (error) *error = *problem;
        return nullptr;
    }
    db->execute(kCacheSizePragma);
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<ModCatalogue> catalogue(new ModCatalogue(std::move(db)));
    // Sets count_, and current_ to 1 when there are records.
    if (!catalogue->readCount()) {
        if (error) *error = catalogue->db_->lastError();
        return nullptr;
    }
    return catalogue;
}

std::optional<std::vector<FieldValue>> ModCatalogue::readFields(const std::string& path, int n,
                                                                std::span<const Field> fields) {
    if (fields.empty() || !PathExists(path) || IsDirectory(path)) return std::nullopt;
    // Uses its own read-only connection, separate from any open ModCatalogue and its batch.
    auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, nullptr);
    if (!db) return std::nullopt;
    std::string sql = "SELECT ";
    for (Field field : fields) {
        // "SELECT " is 7 characters, so any greater length means a column is already listed and a
        // comma is needed.
        if (sql.size() > 7) sql += ", ";
        sql += Quoted(InfoOf(Position(field)).name);
    }
    auto select = db->prepare(sql + " FROM ModCatalogue WHERE rowid = ?");
    if (!select) return std::nullopt;
    select->bindInt(1, n);
    // A record number outside the table matches no row and gives nothing.
    if (select->step() != SqliteStatement::Step::Row) return std::nullopt;
    std::vector<FieldValue> values;
    values.reserve(fields.size());
    // Result column i is fields[i]; a field named twice is read twice.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        values.push_back(
            ReadColumn(*select, static_cast<int>(i), InfoOf(Position(fields[i])).kind));
    }
    return values;
}

ModCatalogue::ModCatalogue(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}

ModCatalogue::~ModCatalogue() {
    close();
}

// Prepares the slot's statement only while the slot is empty, then reuses it. reset readies it to
// step again. On a failed prepare the slot stays empty, so the next call tries again.
SqliteStatement* ModCatalogue::statement(std::unique_ptr<SqliteStatement>& slot,
                                         const std::string& sql) {
    if (!slot) {
        // A statement that does not prepare (a changed file, no memory) is a failed step.
        auto prepared = db_->prepare(sql);
        if (!prepared) return nullptr;
        slot = std::make_unique<SqliteStatement>(std::move(*prepared));
    }
    slot->reset();
    return slot.get();
}

// Only 1 to count_ is accepted. The cached row survives only a move to the record already current.
bool ModCatalogue::goToRecord(int n) {
    if (n < 1 || n > count_) return false;
    if (n != current_) cached_.reset();
    current_ = n;
    return true;
}

// cached_ serves repeated reads until a move or a write. current_ below 1 means the table is
// empty.
bool ModCatalogue::loadCurrent() {
    if (cached_) return true;
    if (current_ < 1) return false;
    auto* prepared =
        statement(selectRow_, "SELECT " + ColumnList() + " FROM ModCatalogue WHERE rowid = ?");
    if (!prepared) return false;
    auto& select = *prepared;
    select.bindInt(1, current_);
    if (select.step() != SqliteStatement::Step::Row) return false;
    ModRecord record;
    for (int i = 0; i < kFieldCount; ++i) {
        record[static_cast<std::size_t>(i)] =
            ReadColumn(select, i, kFields[static_cast<std::size_t>(i)].kind);
    }
    cached_ = std::move(record);
    return true;
}

// An out-of-range position reads as empty text whatever its kind. A record that cannot be loaded
// gives that field's empty value.
FieldValue ModCatalogue::read(int position) {
    if (position < 1 || position > kFieldCount) return CatalogueText();
    if (!loadCurrent()) return EmptyValue(InfoOf(position).kind);
    return (*cached_)[static_cast<std::size_t>(position - 1)];
}

FieldValue ModCatalogue::read(std::string_view name) {
    int position = PositionOf(name);
    return position == 0 ? FieldValue(CatalogueText()) : read(position);
}

// Later calls join the open batch. BEGIN IMMEDIATE takes SQLite's write lock at the start, so the
// batch's writes do not wait on a later lock upgrade.
bool ModCatalogue::beginWrite() {
    if (inBatch_) return true;
    if (!db_->execute("BEGIN IMMEDIATE")) return false;
    inBatch_ = true;
    batchStarted_ = MillisecondsSinceStart();
    return true;
}

// A failed write leaves the batch open and returns false. A batch started at 5000 ms stays open
// after a write ending at 5999 and is committed by one ending at 6000, unless holdBatch is set.
bool ModCatalogue::endWrite(bool ok) {
    if (ok && !holdBatch_ && MillisecondsSinceStart() - batchStarted_ >= kBatchMilliseconds) {
        return commit();
    }
    return ok;
}

// One cached UPDATE per field, in update_[position − 1]. The cached row is dropped even when the
// step fails, so the next read fetches it again.
bool ModCatalogue::write(int position, const FieldValue& value) {
    if (position < 1 || position > kFieldCount || current_ < 1 || !beginWrite()) return false;
    const FieldInfo& info = InfoOf(position);
    auto* prepared =
        statement(update_[static_cast<std::size_t>(position - 1)],
                  "UPDATE ModCatalogue SET " + Quoted(info.name) + " = ? WHERE rowid = ?");
    if (!prepared) return false;
    auto& update = *prepared;
    BindValue(update, 1, info.kind, value);
    update.bindInt(2, current_);
    bool ok = update.step() == SqliteStatement::Step::Done;
    cached_.reset();
    return endWrite(ok);
}

// Each field sets bit position − 1: Name (3) and Gone (6) give 4 + 32 = 36. A repeated field
// replaces the earlier pointer under the same bit. Positions are checked before beginWrite, so a
// bad one opens no batch.
bool ModCatalogue::write(const std::vector<std::pair<Field, FieldValue>>& fields) {
    if (fields.empty()) return true;
    std::array<const FieldValue*, kFieldCount> values{};
    std::uint32_t set = 0;
    for (const auto& [field, value] : fields) {
        const int position = Position(field);
        if (position < 1 || position > kFieldCount) return false;
        values[static_cast<std::size_t>(position - 1)] = &value;
        set |= std::uint32_t{1} << (position - 1);
    }
    if (current_ < 1 || !beginWrite()) return false;
    // operator[] adds an empty slot for a new set. The SQL is built only then, since statement()
    // uses it only for an empty slot.
    auto& slot = updateMany_[set];
    std::string sql;
    if (!slot) {
        sql = "UPDATE ModCatalogue SET ";
        bool first = true;
        for (int i = 0; i < kFieldCount; ++i) {
            if (!values[static_cast<std::size_t>(i)]) continue;
            if (!first) sql += ", ";
            sql += Quoted(kFields[static_cast<std::size_t>(i)].name) + " = ?";
            first = false;
        }
        sql += " WHERE rowid = ?";
    }
    auto* prepared = statement(slot, sql);
    if (!prepared) {
        // Removes the empty slot so the next call with this set builds and prepares again.
        updateMany_.erase(set);
        return false;
    }
    auto& update = *prepared;
    // Binds in field order, the order the SQL was built in, not the order of the given list.
    int index = 1;
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldValue* value = values[static_cast<std::size_t>(i)];
        if (!value) continue;
        BindValue(update, index++, kFields[static_cast<std::size_t>(i)].kind, *value);
    }
    update.bindInt(index, current_);
    bool ok = update.step() == SqliteStatement::Step::Done;
    cached_.reset();
    return endWrite(ok);
}

// Each run is its own beginWrite/endWrite step, so a long append can commit between runs. The
// result counts only runs whose INSERT stepped to completion.
std::size_t ModCatalogue::addRecords(std::span<const NewRecord> records) {
    std::size_t written = 0;
    while (written < records.size()) {
        const auto run =
            records.subspan(written, std::min(kRowsPerInsert, records.size() - written));
        if (!beginWrite()) break;
        const bool ok = insertRun(run);
        if (ok) written += run.size();
        if (!endWrite(ok)) break;
    }
    return written;
}

// One INSERT of many rows: a statement per row would cost more than the rows themselves.
bool ModCatalogue::insertRun(std::span<const NewRecord> run) {
    // A run neither full nor single uses this local slot, prepared for this call and freed on
    // return.
    std::unique_ptr<SqliteStatement> oddSized;
    std::unique_ptr<SqliteStatement>& slot = run.size() == kRowsPerInsert ? insertMany_
                                             : run.size() == 1            ? insert_
                                                                          : oddSized;
    auto* prepared = statement(slot, InsertSql(run.size()));
    if (!prepared) return false;
    auto& insert = *prepared;
    int index = 1;
    // Rowids continue from count_: with 10 records, a run of 3 gets 11, 12 and 13, and count_
    // becomes 13 only if the step succeeds.
    std::int64_t rowid = count_;
    for (const NewRecord& record : run) {
        insert.bindInt(index++, ++rowid);
        insert.bindInt(index++, record.number);
        insert.bindBlobUntilStep(index++, record.code);
    }
    const bool ok = insert.step() == SqliteStatement::Step::Done;
    // Resets the cached statement at once after its step.
    insert.reset();
    if (ok) count_ = static_cast<int>(rowid);
    return ok;
}

// With count_ back to 0, the next addRecords starts again at rowid 1.
bool ModCatalogue::clear() {
    if (!beginWrite()) return false;
    bool ok = db_->execute("DELETE FROM ModCatalogue");
    if (ok) {
        count_ = 0;
        current_ = 0;
        cached_.reset();
    }
    return endWrite(ok);
}

bool ModCatalogue::forEachRecord(const std::function<void(int, const ModRecord&)>& visit) {
    // Result column 0 is the rowid, so field i is read from column i + 1. One ModRecord is
    // overwritten for each row, so the callback must copy anything it keeps.
    auto all = db_->prepare("SELECT rowid, " + ColumnList() + " FROM ModCatalogue ORDER BY rowid");
    if (!all) return false;
    ModRecord record;
    for (;;) {
        auto step = all->step();
        if (step == SqliteStatement::Step::Done) return true;
        if (step == SqliteStatement::Step::Error) return false;
        for (int i = 0; i < kFieldCount; ++i) {
            record[static_cast<std::size_t>(i)] =
                ReadColumn(*all, i + 1, kFields[static_cast<std::size_t>(i)].kind);
        }
        visit(static_cast<int>(all->columnInt(0)), record);
    }
}

bool ModCatalogue::forEachNumberAndCode(
    const std::function<void(double number, const CatalogueText& code)>& visit) {
    auto all = db_->prepare("SELECT \"序号\", \"编码\" FROM ModCatalogue ORDER BY rowid");
    if (!all) return false;
    for (;;) {
        auto step = all->step();
        if (step == SqliteStatement::Step::Done) return true;
        if (step == SqliteStatement::Step::Error) return false;
        // columnDouble reads the 序号 as a real whatever kind it is stored as.
        visit(all->columnDouble(0), CatalogueText::fromBytes(all->columnBytes(1)));
    }
}

// Records are numbered 1…N without gaps, so the largest rowid is the count, found at once in
// the table's tree where count(*) would read every page.
bool ModCatalogue::readCount() {
    auto count = db_->prepare("SELECT coalesce(max(rowid), 0) FROM ModCatalogue");
    if (!count || count->step() != SqliteStatement::Step::Row) return false;
    count_ = static_cast<int>(count->columnInt(0));
    // Record 1 becomes current when there is one, else none is.
    current_ = count_ > 0 ? 1 : 0;
    cached_.reset();
    return true;
}

// inBatch_ is cleared before COMMIT. It is set again on failure so that rollback sees an open
// batch and issues ROLLBACK. Only successful commits are counted.
bool ModCatalogue::commit() {
    if (!inBatch_) return true;
    inBatch_ = false;
    if (db_->execute("COMMIT")) {
        ++commits_;
        return true;
    }
    inBatch_ = true;
    rollback();
    return false;
}

// readCount rebuilds count_, current_ and the cache from what the file now holds.
void ModCatalogue::rollback() {
    if (!inBatch_) return;
    inBatch_ = false;
    db_->execute("ROLLBACK");
    // The count may now be ahead of the file: the next record must follow what is stored.
    readCount();
}

// Asking for as many records as exist, or more, changes nothing. The delete joins the batch
// without endWrite, so it is committed by a later commit() or close.
bool ModCatalogue::truncate(int count) {
    if (count >= count_) return true;
    if (!beginWrite()) return false;
    auto cut = db_->prepare("DELETE FROM ModCatalogue WHERE rowid > ?");
    if (!cut) return false;
    cut->bindInt(1, count);
    if (cut->step() != SqliteStatement::Step::Done) return false;
    count_ = count;
    // The current record moves to the last one left, or to 0 when none are left.
    if (current_ > count_) current_ = count_;
    cached_.reset();
    return true;
}

// The pending batch is committed first. The cached statements are released before the connection,
// since SQLite statements belong to it.
void ModCatalogue::close() {
    if (!db_) return;
    commit();
    selectRow_.reset();
    insert_.reset();
    for (auto& update : update_) update.reset();
    updateMany_.clear();
    db_.reset();
}

}  // namespace kestavel

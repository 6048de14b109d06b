/*
 * Checks, before a file is used as the catalogue, that it is an SQLite 3 file in rollback-journal
 * mode whose ModCatalogue table has ModRecord's columns, gap-free rowids and a record number in
 * every 序号. Each check gives the first problem it finds as text, or nothing. CatalogueShapeProblem
 * runs the checks cheapest first: the kind of path, the raw header, a read-only open, the table's
 * shape, three counting queries, and last a scan of the rows. It stops at the first problem.
 * SettleCatalogueJournal rolls back a leftover journal with a read-write open, because the
 * read-only shape check cannot read past one.
 */
#include "catalogue/CatalogueShape.h"

#include <fstream>
#include <string_view>

#include "catalogue/ModRecord.h"
#include "catalogue/RecordNumber.h"
#include "platform/FileSystem.h"
#include "platform/SqliteDatabase.h"

namespace kestavel {
namespace {

// The explicit length keeps the trailing zero byte in the comparison; a view built from the
// literal alone would stop before it.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderBytes = 100;

// Told from the file's header before SQLite sees it, so that SQLite never treats an empty file
// as a new database and never looks for the side files a WAL database needs.
std::optional<std::string> HeaderProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(kHeaderBytes, '\0');
    // The read fails on any file shorter than 100 bytes, so an empty file is reported here instead
    // of being opened by SQLite as a new database.
    if (!in || !in.read(header.data(), static_cast<std::streamsize>(header.size()))) {
        return "the file is too short for an SQLite database";
    }
    if (std::string_view(header).substr(0, kSqliteMagic.size()) != kSqliteMagic) {
        return "the file is not an SQLite 3 database";
    }
    // Bytes 18 and 19 are the write and read versions: 1 for a rollback journal, 2 for WAL.
    if (header[18] != 1 || header[19] != 1) return "the database is not in rollback-journal mode";
    return std::nullopt;
}

// One row of one whole-number column, or nothing with the reason in *problem.
std::optional<std::int64_t> Number(SqliteDatabase& db, const std::string& sql,
                                   std::string& problem) {
    auto statement = db.prepare(sql, &problem);
    if (!statement) return std::nullopt;
    // The counting queries are aggregates and always give one row, so anything other than a row
    // means SQLite failed, and its last error becomes the problem.
    if (statement->step() != SqliteStatement::Step::Row) {
        problem = db.lastError();
        return std::nullopt;
    }
    return statement->columnInt(0);
}

// Why a 序号 is no record number, naming the first such record; nothing when every one is.
// Integers within range pass inside SQLite; every other value is judged here.
std::optional<std::string> NumbersProblem(SqliteDatabase& db) {
    std::string problem;
    // SQLite passes integers from 1 to the bound itself, and only the rows it returns are judged
    // here. ORDER BY rowid makes the reported record the one with the lowest rowid. For example, a
    // 序号 stored as the real 3.0 goes to RecordNumberOfReal, while the text '5' has kind 'text' and
    // fails.
    auto numbers = db.prepare(
        "SELECT rowid, typeof(\"序号\"), \"序号\" FROM ModCatalogue WHERE typeof(\"序号\") <> "
        "'integer' OR \"序号\" < 1 OR \"序号\" > ?1 ORDER BY rowid",
        &problem);
    if (!numbers) return problem;
    numbers->bindInt(1, kLargestRecordNumber);
    for (;;) {
        const auto step = numbers->step();
        if (step == SqliteStatement::Step::Error) return db.lastError();
        if (step == SqliteStatement::Step::Done) return std::nullopt;
        const std::string_view kind = numbers->columnView(1);
        const bool number = kind == "integer"
                                ? IsRecordNumber(numbers->columnInt(2))
                                : kind == "real" && RecordNumberOfReal(numbers->columnDouble(2));
        if (!number) {
            return "the 序号 of record " + std::to_string(numbers->columnInt(0)) +
                   " is not a whole number from 1 to " + std::to_string(kLargestRecordNumber);
        }
    }
}

}  // namespace

std::optional<std::string> CatalogueTableProblem(SqliteDatabase& db) {
    std::string problem;
    // COLLATE NOCASE finds the table under any case of its name, as SQLite's own statements would.
    // A view with that name is reported separately.
    auto kind = db.prepare(
        "SELECT type FROM sqlite_master WHERE type IN ('table', 'view') AND "
        "name = 'ModCatalogue' COLLATE NOCASE",
        &problem);
    if (!kind) return problem;
    const auto step = kind->step();
    if (step == SqliteStatement::Step::Error) return db.lastError();
    if (step == SqliteStatement::Step::Done) return "there is no table ModCatalogue";
    if (kind->columnView(0) != "table") return "ModCatalogue is a view, not a table";

    auto columns = db.prepare("SELECT name FROM pragma_table_info('ModCatalogue')", &problem);
    if (!columns) return problem;
    std::size_t i = 0;
    for (;;) {
        const auto next = columns->step();
        if (next == SqliteStatement::Step::Error) return db.lastError();
        if (next == SqliteStatement::Step::Done) break;
        // Columns are compared with kFields position by position. An extra column fails here once
        // i reaches kFields.size(), and a missing trailing column fails after the loop.
        if (i >= kFields.size() || columns->columnView(0) != kFields[i].name) {
            return "the table ModCatalogue has other columns than a catalogue";
        }
        ++i;
    }
    if (i != kFields.size()) return "the table ModCatalogue lacks columns";
    return std::nullopt;
}

std::optional<std::string> CatalogueShapeProblem(const std::string& path) {
    // The folder case is tested before existence so that a folder gets its own message.
    if (IsDirectory(path)) return "it is a folder";
    if (!PathExists(path)) return "the file does not exist";
    if (auto problem = HeaderProblem(path)) return problem;

    std::string problem;
    auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, &problem);
    if (!db) return problem;
    if (auto table = CatalogueTableProblem(*db)) return table;

    const auto count = Number(*db, "SELECT count(*) FROM ModCatalogue", problem);
    // On an empty table coalesce gives first 1 and last 0, which match a count of 0, so the table
    // passes. With rowids 1, 2 and 4, the count is 3 and the last rowid is 4, so a gap is
    // reported.
    const auto first = Number(*db, "SELECT coalesce(min(rowid), 1) FROM ModCatalogue", problem);
    const auto last = Number(*db, "SELECT coalesce(max(rowid), 0) FROM ModCatalogue", problem);
    if (!count || !first || !last) return problem;
    if (*first != 1 || *last != *count) {
        return "the records are not numbered 1 to " + std::to_string(*count) + " without a gap";
    }
    // The row scan comes last because it is the only check that walks the records.
    return NumbersProblem(*db);
}

bool SettleCatalogueJournal(const std::string& path) {
    const std::string journal = path + "-journal";
    // A size of zero or less counts as no journal to settle.
    if (FileSize(journal) <= 0) return true;
    // Opening for writing and reading sqlite_master makes SQLite roll back the hot journal. The
    // database closes at the end of this if statement, before the journal's size is checked again.
    if (auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, nullptr)) {
        db->execute("SELECT count(*) FROM sqlite_master");
    }
    return FileSize(journal) <= 0;
}

}  // namespace kestavel

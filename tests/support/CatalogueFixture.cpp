/*
 * Helpers that put a test catalogue into a chosen state: one added record, GB18030 text from
 * UTF-8, raw SQL on a file, an empty catalogue table, and a rollback journal left behind by a
 * writer that died mid-transaction.
 */
#include "support/CatalogueFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "catalogue/ModCatalogue.h"
#include "platform/Gb18030.h"
#include "platform/SqliteDatabase.h"

namespace kestavel::test {

bool AddRecord(ModCatalogue& catalogue, std::int64_t number, const CatalogueText& code) {
    const ModCatalogue::NewRecord record{number, code.view()};
    // True only when addRecords reports exactly one record added.
    return catalogue.addRecords({&record, 1}) == 1;
}

CatalogueText Stored(std::string_view utf8) {
    CatalogueText text;
    if (!TryUtf8ToGb18030(utf8, text)) throw std::invalid_argument("not valid UTF-8");
    return text;
}

void RunSql(const std::string& path, const std::string& sql) {
    std::string error;
    auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::Create, &error);
    if (!db || !db->execute(sql, &error)) throw std::runtime_error("sql failed: " + error);
}

void MakeEmptyCatalogue(const std::string& path) {
    RunSql(path, ModCatalogue::CreateTableSql());
}

void LeaveHotJournal(const std::string& path) {
    // The write runs in a forked child so its connection ends through _exit with no rollback or
    // close; cache_size = 1 makes the update spill changed pages into the file before commit,
    // leaving behind the journal needed to undo them.
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, nullptr);
        const bool ok = db && db->execute(
                                  "PRAGMA cache_size = 1; BEGIN; UPDATE ModCatalogue SET "
                                  "\"描述1\" = randomblob(length(\"描述1\"))");
        // Dies without committing, closing or cleaning up, as a killed process would.
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Throws when the child crashed or its SQL failed, which it reports with exit code 1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the writing child failed");
    }
}

}  // namespace kestavel::test

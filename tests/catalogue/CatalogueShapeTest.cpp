/*
 * Tests CatalogueShapeProblem, which returns nothing for a file shaped like the catalogue and
 * otherwise a non-empty reason, and checks that it agrees with ModCatalogue::open. Each case
 * builds its file in a fresh temporary folder, either through the fixture helpers or with raw SQL,
 * and records the file's bytes. It then runs the check and compares the bytes and the folder
 * listing, so the check must neither change the file nor leave any other file behind. The number
 * cases change one 序号 of a three-record table, and the name cases give the check and the opening
 * tables and views whose names differ only in letter case.
 */
#include "catalogue/CatalogueShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/ModCatalogue.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// Three records whose rowid and 序号 agree, one 序号 stored as the real 3.0. The cases below add to
// this statement or change one of its rows.
const std::string kInsertThree =
    "INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\") VALUES (1, 1, x'31'), (2, 2, x'32'), "
    "(3, 3.0, x'33')";

TEST(CatalogueShape, TellsACatalogueFromEverythingElseAndOnlyReadsTheFile) {
    // Each case pairs a builder for the file with whether the check should find a catalogue in it.
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool catalogue;
    } cases[] = {
        {"an empty catalogue", test::MakeEmptyCatalogue, true},
        {"records 1 to 3, one 序号 stored as a fraction",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             test::RunSql(path, kInsertThree);
         },
         true},
        {"a text file",
         [](const std::string& path) { WriteWholeFile(path, "1\t100\r\n2\t200\r\n"); }, false},
        {"an empty file", [](const std::string& path) { WriteWholeFile(path, ""); }, false},
        {"an SQLite file without the table",
         [](const std::string& path) { test::RunSql(path, "CREATE TABLE other (a)"); }, false},
        {"a view named ModCatalogue",
         [](const std::string& path) {
             // A real table is made and renamed, and a view takes the catalogue's name. The name
             // is then present in the schema, but not as a table.
             test::RunSql(path, ModCatalogue::CreateTableSql());
             test::RunSql(path, "ALTER TABLE ModCatalogue RENAME TO hidden");
             test::RunSql(path, "CREATE VIEW ModCatalogue AS SELECT * FROM hidden");
         },
         false},
        {"other columns",
         [](const std::string& path) {
             // The catalogue's name with only two of its columns.
             test::RunSql(path, "CREATE TABLE ModCatalogue (\"序号\" INTEGER, \"编码\" BLOB)");
         },
         false},
        {"a gap in the record numbers",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             // Removing rowid 2 leaves rowids 1 and 3, which breaks the run of record numbers.
             test::RunSql(path, kInsertThree + "; DELETE FROM ModCatalogue WHERE rowid = 2");
         },
         false},
        // An append numbers a new folder by its place in the listing when that number is free.
        {"a 序号 other than its record number",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             test::RunSql(path, kInsertThree +
                                    "; UPDATE ModCatalogue SET \"序号\" = 7 WHERE "
                                    "rowid = 2");
         },
         true},
        {"a catalogue in WAL mode",
         [](const std::string& path) {
             // The journal mode is set before the table exists, so the file holds a table of the
             // right shape and is still expected to be refused.
             test::RunSql(path, "PRAGMA journal_mode = WAL");
             test::RunSql(path, ModCatalogue::CreateTableSql());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.file("chosen.edb");
        c.make(path);
        // Taken before the check and compared after it, to show the check only reads.
        const auto before = ReadWholeFile(path);
        const auto problem = CatalogueShapeProblem(path);
        // !problem is true when the check found nothing wrong; on failure the reason is printed.
        EXPECT_EQ(!problem, c.catalogue) << problem.value_or("");
        if (problem) {
            // A refusal always carries a reason.
            EXPECT_FALSE(problem->empty());
        }
        EXPECT_EQ(ReadWholeFile(path), before);
        // Only the chosen file may remain, so no journal or other side file is left after the
        // check.
        EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything),
                  std::vector<std::string>{"chosen.edb"});
    }
}

// A 序号 names a record: a whole number from 1 to 2147483647, stored as an integer or as a real
// within 0.0000001 of one, as the find by 序号 takes it. Any other is refused before a command
// could turn it into a record number.
TEST(CatalogueShape, EveryNumberIsAWholeRecordNumber) {
    // Each value is spliced into SQL as a literal. 1.99999999 and 2.00000009 lie within 0.0000001
    // of 2 and pass, while 2.0000002 is 0.0000002 away and fails. 2147483648 is one past the
    // largest allowed number, and the quoted text and the blob are not numbers at all.
    const struct {
        const char* value;
        bool catalogue;
    } cases[] = {
        {"2", true},       {"2.0", true},        {"1.99999999", true},  {"2.00000009", true},
        {"7", true},       {"2147483647", true}, {"1e300", false},      {"9e999", false},
        {"-9e999", false}, {"0", false},         {"-2", false},         {"0.5", false},
        {"2.5", false},    {"2.0000002", false}, {"2147483648", false}, {"-1e300", false},
        {"'two'", false},  {"x'32'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        test::TempDir dir;
        const std::string path = dir.file("chosen.edb");
        test::MakeEmptyCatalogue(path);
        // Only record 2's 序号 is changed; records 1 and 3 stay valid, so any refusal comes from
        // this value.
        test::RunSql(path, kInsertThree + "; UPDATE ModCatalogue SET \"序号\" = " + c.value +
                               " WHERE rowid = 2");
        const auto before = ReadWholeFile(path);
        const auto problem = CatalogueShapeProblem(path);
        EXPECT_EQ(!problem, c.catalogue) << problem.value_or("");
        if (problem) {
            // The reason names the record by its rowid, 2.
            EXPECT_EQ(*problem, "the 序号 of record 2 is not a whole number from 1 to 2147483647");
        }
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

// SQLite names a table without regard to the letter case of its name, and every statement of the
// program names the catalogue's so: the check and the opening take a table of any such name, and
// refuse a view of any such name, with one reason.
TEST(CatalogueShape, TheCheckAndTheOpeningTakeTheTableNameAlike) {
    // The three spellings differ only in letter case and are all 12 characters long.
    for (const std::string name : {"ModCatalogue", "ModCatalogUe", "MODCATALOGUE"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string path = dir.file("DEVodu.edb");
        std::string create = ModCatalogue::CreateTableSql();
        // Replaces the first occurrence of the name in the create statement. This works because
        // every spelling has the same length as the original.
        create.replace(create.find("ModCatalogue"), name.size(), name);
        // The table and its three records are made in one run.
        test::RunSql(path, create + "; " + kInsertThree);
        EXPECT_FALSE(CatalogueShapeProblem(path));
        std::string error;
        {
            auto catalogue = ModCatalogue::open(path, &error);
            ASSERT_TRUE(catalogue) << error;
            ASSERT_TRUE(catalogue->goToRecord(2));
            EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Code)).bytes(), "2");
            EXPECT_TRUE(catalogue->write(Field::Name, CatalogueText::fromAscii("Road Signs")));
        }
        auto catalogue = ModCatalogue::open(path, &error);
        ASSERT_TRUE(catalogue) << error;
        ASSERT_TRUE(catalogue->goToRecord(2));
        EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Name)).bytes(), "Road Signs");
    }
    // These spellings name a view made over the renamed table.
    for (const std::string name : {"ModCatalogue", "modCATALOGUE"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string path = dir.file("DEVodu.edb");
        test::MakeEmptyCatalogue(path);
        test::RunSql(path, "ALTER TABLE ModCatalogue RENAME TO hidden; CREATE VIEW " + name +
                               " AS SELECT * FROM hidden");
        std::string error;
        EXPECT_FALSE(ModCatalogue::open(path, &error));
        // The check's reason is exactly the error text the opening reports.
        EXPECT_EQ(CatalogueShapeProblem(path), error);
        EXPECT_NE(error.find("view"), std::string::npos) << error;
    }
}

// A path that does not exist and a path that is a folder are both refused.
TEST(CatalogueShape, RefusesWhatIsNoFile) {
    test::TempDir dir;
    EXPECT_TRUE(CatalogueShapeProblem(dir.file("missing.edb")));
    EXPECT_TRUE(CatalogueShapeProblem(dir.path()));
}

}  // namespace
}  // namespace kestavel

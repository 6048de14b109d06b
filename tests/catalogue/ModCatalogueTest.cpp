/*
 * Tests ModCatalogue's opening, adding, reading, writing, clearing, batching and refusal on a file
 * made by MakeEmptyCatalogue in a temporary folder. open() wraps ModCatalogue::open and reports
 * its error, and openWith() also adds records numbered from 1 with the given codes. Many tests
 * close the catalogue by leaving a scope and then reopen it, to show that the values reached the
 * file. Fields are named both by Field and by column name.
 */
#include "catalogue/ModCatalogue.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/SqliteDatabase.h"
#include "support/CatalogueFixture.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

using test::Stored;

class ModCatalogueTest : public ::testing::Test {
  protected:
    // Each test gets a fresh, empty catalogue.
    void SetUp() override {
        path = dir.file("DEVodu.edb");
        test::MakeEmptyCatalogue(path);
    }
    std::unique_ptr<ModCatalogue> open() {
        std::string error;
        auto catalogue = ModCatalogue::open(path, &error);
        EXPECT_TRUE(catalogue) << error;
        return catalogue;
    }
    // Records are numbered 1, 2, … in the order of the codes.
    std::unique_ptr<ModCatalogue> openWith(std::initializer_list<const char*> codes) {
        auto catalogue = open();
        std::int64_t n = 0;
        for (const char* code : codes)
            test::AddRecord(*catalogue, ++n, CatalogueText::fromAscii(code));
        return catalogue;
    }
    test::TempDir dir;
    std::string path;
};

TEST_F(ModCatalogueTest, AddedRecordsHoldNumberCodeAndEmptyValues) {
    {
        // The catalogue is closed when this block ends, and the checks after it read from a new
        // open.
        auto catalogue = openWith({"100", "200"});
        EXPECT_EQ(catalogue->recordCount(), 2);
    }
    auto catalogue = open();
    ASSERT_EQ(catalogue->recordCount(), 2);
    ASSERT_TRUE(catalogue->goToRecord(2));
    // Reading by column name gives the same kinds of value as reading by Field.
    EXPECT_EQ(std::get<std::int64_t>(catalogue->read("序号")), 2);
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read("编码")).bytes(), "200");
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Name)).bytes(), "");
    EXPECT_EQ(std::get<bool>(catalogue->read(Field::Gone)), false);
    // An update date that was never set reads as an empty optional.
    EXPECT_FALSE(std::get<std::optional<LocalDateTime>>(catalogue->read(Field::UpdateDate)));
    // A record that does not exist leaves the current one where it was.
    EXPECT_FALSE(catalogue->goToRecord(3));
    EXPECT_FALSE(catalogue->goToRecord(0));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read("编码")).bytes(), "200");
}

TEST_F(ModCatalogueTest, ManyRecordsAreAddedInRunsAfterTheExistingOnes) {
    std::vector<std::string> codes;
    for (int i = 0; i < 600; ++i) codes.push_back(std::to_string(5000 + i));
    std::vector<ModCatalogue::NewRecord> records;
    // 600 new records with 序号 1000+i and codes 5000+i, added after one existing record.
    for (int i = 0; i < 600; ++i) records.push_back({1000 + i, codes[static_cast<std::size_t>(i)]});
    {
        auto catalogue = openWith({"100"});
        EXPECT_EQ(catalogue->addRecords(records), 600u);
        EXPECT_EQ(catalogue->recordCount(), 601);
    }
    auto catalogue = open();
    ASSERT_EQ(catalogue->recordCount(), 601);
    for (int n : {2, 257, 258, 601}) {  // either side of a run's end, and the last
        ASSERT_TRUE(catalogue->goToRecord(n));
        // Record n holds the (n-2)th new record, because record 1 is the one that already existed.
        // For example, n = 257 gives 序号 1255 and code 5255.
        EXPECT_EQ(std::get<std::int64_t>(catalogue->read(Field::Number)), 1000 + n - 2);
        EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Code)).bytes(),
                  std::to_string(5000 + n - 2));
        EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Name)).bytes(), "");
    }
}

TEST_F(ModCatalogueTest, AddingToALockedFileWritesNothing) {
    auto catalogue = openWith({});
    auto other = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, nullptr);
    ASSERT_TRUE(other && other->execute("BEGIN IMMEDIATE"));
    const std::string code = "100";
    const ModCatalogue::NewRecord records[] = {{1, code}, {2, code}};
    // Under another connection's lock nothing is added, and the count reports 0.
    EXPECT_EQ(catalogue->addRecords(records), 0u);
    EXPECT_EQ(catalogue->recordCount(), 0);
}

TEST_F(ModCatalogueTest, WrittenFieldsSurviveReopening) {
    const LocalDateTime when{2015, 10, 3, 14, 5, 9};
    {
        auto catalogue = openWith({"100"});
        catalogue->goToRecord(1);
        EXPECT_TRUE(catalogue->write(Field::Name, Stored("道路标志")));
        EXPECT_TRUE(catalogue->write(Field::Gone, true));
        // All 256 bytes are stored whole and read back as 256.
        EXPECT_TRUE(
            catalogue->write(Field::Description8, CatalogueText::fromBytes(std::string(256, 'd'))));
        EXPECT_TRUE(catalogue->write(Field::UpdateDate, std::optional<LocalDateTime>(when)));
        // A field index of 20 is refused.
        EXPECT_FALSE(catalogue->write(20, CatalogueText()));
    }
    auto catalogue = open();
    catalogue->goToRecord(1);
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Name)), Stored("道路标志"));
    EXPECT_TRUE(std::get<bool>(catalogue->read(Field::Gone)));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Description8)).size(), 256u);
    EXPECT_EQ(std::get<std::optional<LocalDateTime>>(catalogue->read(Field::UpdateDate)), when);
}

TEST_F(ModCatalogueTest, ClearRemovesEveryRecordAndNumberingStartsAgain) {
    auto catalogue = openWith({"100", "200"});
    // After clear, a new record is numbered 1 again.
    EXPECT_TRUE(catalogue->clear());
    EXPECT_EQ(catalogue->recordCount(), 0);
    test::AddRecord(*catalogue, 1, CatalogueText::fromAscii("300"));
    catalogue->close();
    auto reopened = open();
    ASSERT_EQ(reopened->recordCount(), 1);
    reopened->goToRecord(1);
    EXPECT_EQ(std::get<CatalogueText>(reopened->read(Field::Code)).bytes(), "300");
}

// A 序号 that no record can have, written behind the program's back after its shape was checked,
// reads as 0, the number of no record, whatever real it is.
TEST_F(ModCatalogueTest, ANumberNoRecordCanHaveReadsAsZero) {
    const struct {
        const char* stored;
        std::int64_t read;
    } cases[] = {
        {"2.00000001", 2}, {"7", 7},   {"1e300", 0},  {"9e999", 0},
        {"-9e999", 0},     {"2.5", 0}, {"-1e300", 0}, {"0.4", 0},
    };
    // Both records are written and the file closed before another connection edits it.
    openWith({"100", "200"})->close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case rewrites record 2's 序号 in the same file, one after another.
        test::RunSql(path, std::string("UPDATE ModCatalogue SET \"序号\" = ") + c.stored +
                               " WHERE rowid = 2");
        auto catalogue = open();
        catalogue->goToRecord(2);
        EXPECT_EQ(std::get<std::int64_t>(catalogue->read(Field::Number)), c.read);
        std::vector<std::int64_t> numbers;
        catalogue->forEachRecord([&numbers](int, const ModRecord& record) {
            numbers.push_back(std::get<std::int64_t>(record[0]));
        });
        // forEachRecord sees the same number in the record's first value.
        EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, c.read}));
    }
}

TEST_F(ModCatalogueTest, AHeldBatchLandsOnlyWhenCommitted) {
    {
        auto catalogue = open();
        // Held adds stay pending until commit. The rollback drops code 100, and the commit stores
        // code 200.
        catalogue->holdBatch(true);
        test::AddRecord(*catalogue, 1, CatalogueText::fromAscii("100"));
        catalogue->rollback();
        EXPECT_EQ(catalogue->recordCount(), 0);
        test::AddRecord(*catalogue, 1, CatalogueText::fromAscii("200"));
        EXPECT_TRUE(catalogue->commit());
    }
    auto catalogue = open();
    ASSERT_EQ(catalogue->recordCount(), 1);
    catalogue->goToRecord(1);
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Code)).bytes(), "200");
}

TEST_F(ModCatalogueTest, RefusesFilesThatAreNotACatalogueAndLeavesThemUnchanged) {
    struct Case {
        const char* what;
        std::string contents;
        const char* sql;
    };
    // Each file is refused, and its bytes are compared before and after the attempt.
    const Case cases[] = {
        {"garbage", std::string(5000, '\x5A'), nullptr},
        {"empty file", "", nullptr},
        {"database without the table", "", "CREATE TABLE other (a INTEGER)"},
        {"table with other columns", "",
         "CREATE TABLE ModCatalogue (\"序号\" INTEGER, \"编码\" BLOB)"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.file(std::string(c.what) + ".edb");
        WriteWholeFile(file, c.contents);
        if (c.sql) test::RunSql(file, c.sql);
        const std::string before = *ReadWholeFile(file);
        std::string error;
        EXPECT_FALSE(ModCatalogue::open(file, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(*ReadWholeFile(file), before) << c.what;
    }
    std::string error;
    // Opening a missing path fails and does not create the file.
    EXPECT_FALSE(ModCatalogue::open(dir.file("missing.edb"), &error));
    EXPECT_FALSE(PathExists(dir.file("missing.edb")));
}

}  // namespace
}  // namespace kestavel

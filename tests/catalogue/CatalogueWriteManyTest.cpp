// The several-field write of ModCatalogue, which the extraction commands use to store an item's
// fields in one statement.
#include <gtest/gtest.h>

#include "catalogue/ModCatalogue.h"
#include "support/CatalogueFixture.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// Record 2 gets three fields in one write, and record 1 is then used to confirm that the other
// record keeps its own values.
TEST(CatalogueWriteMany, WritesEveryFieldOfTheCurrentRecordAndOnlyThose) {
    test::TempDir dir;
    const std::string path = dir.file("DEVodu.edb");
    test::MakeEmptyCatalogue(path);
    auto catalogue = ModCatalogue::open(path, nullptr);
    ASSERT_TRUE(catalogue);
    test::AddRecord(*catalogue, 1, CatalogueText::fromAscii("111"));
    test::AddRecord(*catalogue, 2, CatalogueText::fromAscii("222"));
    ASSERT_TRUE(catalogue->goToRecord(2));
    // Author appears twice, and the later pair is the one stored, as the read after reopening
    // shows. Gone takes a bool, not text.
    ASSERT_TRUE(catalogue->write({{Field::Author, CatalogueText::fromAscii("Someone")},
                                  {Field::Gone, true},
                                  {Field::Description2, CatalogueText::fromAscii("second")},
                                  {Field::Author, CatalogueText::fromAscii("Later wins")}}));
    // The same set of fields again reuses its statement.
    ASSERT_TRUE(catalogue->goToRecord(1));
    // The same three fields in the same order, written this time to record 1.
    ASSERT_TRUE(catalogue->write({{Field::Author, CatalogueText::fromAscii("First")},
                                  {Field::Gone, false},
                                  {Field::Description2, CatalogueText::fromAscii("d2")}}));
    // An empty list writes nothing and still succeeds.
    EXPECT_TRUE(catalogue->write({}));
    catalogue->close();

    // Reopening makes the reads below come from the file rather than from the open connection.
    catalogue = ModCatalogue::open(path, nullptr);
    ASSERT_TRUE(catalogue->goToRecord(2));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Author)),
              CatalogueText::fromAscii("Later wins"));
    EXPECT_TRUE(std::get<bool>(catalogue->read(Field::Gone)));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Description2)),
              CatalogueText::fromAscii("second"));
    // Code and Name were not in the list, so they keep what AddRecord left: the code "222" and an
    // empty name.
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Code)),
              CatalogueText::fromAscii("222"));
    EXPECT_TRUE(std::get<CatalogueText>(catalogue->read(Field::Name)).empty());
    ASSERT_TRUE(catalogue->goToRecord(1));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Author)),
              CatalogueText::fromAscii("First"));
    EXPECT_EQ(std::get<CatalogueText>(catalogue->read(Field::Description2)),
              CatalogueText::fromAscii("d2"));
}

// No goToRecord follows the open, so there is no current record and the write must fail.
TEST(CatalogueWriteMany, FailsWithoutACurrentRecord) {
    test::TempDir dir;
    const std::string path = dir.file("DEVodu.edb");
    test::MakeEmptyCatalogue(path);
    auto catalogue = ModCatalogue::open(path, nullptr);
    EXPECT_FALSE(catalogue->write({{Field::Author, CatalogueText::fromAscii("x")}}));
}

}  // namespace
}  // namespace kestavel

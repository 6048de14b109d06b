/*
 * Tests the list export, which reads catalogue records from a temp dir and writes them to a text
 * file chosen through scripted dialogs, reporting in a fake result box. SetUp creates an empty
 * catalogue; tests add records through the catalogue or raw SQL, queue answers for the save
 * dialog, the confirmation and the description question, then call ItemListExport with a fixed
 * clock. Checks cover the file's bytes, the prompts in order and the result text.
 */
#include "output/ItemListExport.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// A fixed time so the stamp in the default file name is known.
constexpr LocalDateTime kNow{2015, 10, 4, 9, 30, 7};

class ItemListExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        workshop = dir.makeFolder("workshop");
        test::MakeEmptyCatalogue(CataloguePath(dir.path()));
    }

    // A record with every exported field filled, and one as index building adds it.
    void addTwoRecords() {
        std::string error;
        auto catalogue = ModCatalogue::open(CataloguePath(dir.path()), &error);
        ASSERT_TRUE(catalogue) << error;
        ASSERT_TRUE(test::AddRecord(*catalogue, 1, CatalogueText::fromAscii("111")));
        ASSERT_TRUE(test::AddRecord(*catalogue, 2, CatalogueText::fromAscii("222")));
        ASSERT_TRUE(catalogue->goToRecord(1));
        // Only record 1 is filled; record 2 keeps just its number and code.
        ASSERT_TRUE(catalogue->write({
            {Field::Name, test::Stored("道路")},
            {Field::Author, CatalogueText::fromAscii("Ann")},
            {Field::PictureAddress, CatalogueText::fromAscii("http://never.exported/")},
            {Field::Gone, true},
            {Field::Description1, CatalogueText::fromAscii("first")},
            {Field::Description8, CatalogueText::fromAscii("last")},
            {Field::MainCategory, CatalogueText::fromAscii("Mod")},
            {Field::Detail1, CatalogueText::fromAscii("Road")},
            {Field::UpdateDate, std::optional<LocalDateTime>({2015, 10, 3, 14, 5, 0})},
        }));
        // Closed so the export reads the written data.
        catalogue->close();
    }

    // Answers the save dialog with file, OK and the description question with descriptions.
    void exportInto(const std::string& file, bool descriptions) {
        // Queued in the order asked: the save path, then yes to the confirmation, then the
        // description answer.
        dialogs.paths.push_back(file);
        dialogs.answers.push_back(true);
        dialogs.answers.push_back(descriptions);
        ItemListExport(dir.path(), workshop, dialogs, resultBox, kNow);
    }

    test::TempDir dir;
    std::string workshop;
    test::ScriptedDialogs dialogs;
    test::FakeTextBox resultBox;
};

TEST_F(ItemListExportTest, WritesNineOrSeventeenCellsPerRecordInTheStoredBytes) {
    addTwoRecords();
    // Each cell is "| " + value + tab; without descriptions a record has nine cells, the last two
    // empty here, and the picture address never appears.
    const std::string record1 = "| 1\t| 111\t| " + test::Stored("道路").bytes() + "\t| Ann\t| " +
                                test::Stored("2015年10月3日14时5分").bytes() +
                                "\t| Mod\t| Road\t| \t| \t";
    // A record with only number and code leaves the other seven cells empty.
    const std::string record2 = "| 2\t| 222\t| \t| \t| \t| \t| \t| \t| \t";
    // Eight description cells follow, so a full record has 17.
    const std::string descriptions1 = "| first\t| \t| \t| \t| \t| \t| \t| last\t";
    const std::string descriptions2 = "| \t| \t| \t| \t| \t| \t| \t| \t";
    const struct {
        bool descriptions;
        std::string contents;
    } cases[] = {
        {false, record1 + "\r\n" + record2 + "\r\n"},
        {true, record1 + descriptions1 + "\r\n" + record2 + descriptions2 + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptions);
        dialogs.asked.clear();
        resultBox.value.clear();
        const std::string file = dir.file(c.descriptions ? "full.txt" : "short.txt");
        exportInto(file, c.descriptions);
        EXPECT_EQ(ReadWholeFile(file), c.contents);
        EXPECT_EQ(resultBox.value, "\r\n已导出MOD列表到：" + file);
        // The save dialog, the confirmation and the description question.
        ASSERT_EQ(dialogs.asked.size(), 3u);
        EXPECT_EQ(dialogs.asked[0].filter, "文本文件（*.txt）|*.txt");
        EXPECT_EQ(dialogs.asked[1].kind, "confirm");
        EXPECT_EQ(dialogs.asked[1].text, "      导出MOD列表到" + file + "下，是否继续？");
        EXPECT_EQ(dialogs.asked[1].title, "提示");
        EXPECT_EQ(dialogs.asked[2].kind, "yesno");
        EXPECT_EQ(dialogs.asked[2].text, "是否同时将描述信息导出？");
        EXPECT_EQ(dialogs.asked[2].title, "提示");
    }
}

TEST_F(ItemListExportTest, TheDefaultNameCarriesTheStampAndTheRecordCount) {
    // Inserts 1234 rows with a recursive query to give a four-digit count.
    test::RunSql(CataloguePath(dir.path()),
                 "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1234) "
                 "INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\") "
                 "SELECT x, x, CAST(x AS BLOB) FROM n");
    // Cancels the save dialog.
    dialogs.paths.push_back(std::nullopt);
    ItemListExport(dir.path(), workshop, dialogs, resultBox, kNow);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The default name sits in the workshop folder: 2015-10-04 09:30:07 becomes
    // 2015_10_04_0930_07, followed by the record count 1234.
    EXPECT_EQ(dialogs.asked[0].text, workshop + "/DEVodu_List_2015_10_04_0930_07_1234.txt");
    EXPECT_EQ(resultBox.value, "\r\n未选择文件，导出终止。");
}

TEST_F(ItemListExportTest, CancellingTheQuestionWritesAndSaysNothing) {
    addTwoRecords();
    const std::string file = dir.file("list.txt");
    dialogs.paths.push_back(file);
    // Declines the confirmation, so no file is written and nothing is reported.
    dialogs.answers.push_back(false);
    ItemListExport(dir.path(), workshop, dialogs, resultBox, kNow);
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(resultBox.value, "");
    EXPECT_FALSE(PathExists(file));
}

TEST_F(ItemListExportTest, ASecondExportReplacesTheFirst) {
    addTwoRecords();
    const std::string file = dir.file("list.txt");
    exportInto(file, true);
    const auto longer = ReadWholeFile(file);
    exportInto(file, false);
    const auto shorter = ReadWholeFile(file);
    ASSERT_TRUE(longer && shorter);
    // The export without descriptions is shorter and replaces the earlier file entirely.
    EXPECT_LT(shorter->size(), longer->size());
    EXPECT_EQ(shorter->find("first"), std::string::npos);
    // Only the workshop folder, the catalogue and the list remain, so no temporary file is left
    // beside the list.
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 3u);  // no leftovers
}

TEST_F(ItemListExportTest, AFileThatCannotBeWrittenIsReportedByName) {
    addTwoRecords();
    // A file in a missing folder, and a path that is a folder.
    for (const std::string& file : {dir.file("no-such-folder/list.txt"), workshop}) {
        SCOPED_TRACE(file);
        resultBox.value.clear();
        exportInto(file, false);
        EXPECT_EQ(resultBox.value, "\r\n无法写入文件，MOD列表未导出：" + file);
    }
    // The folder was neither replaced nor written into.
    EXPECT_TRUE(IsDirectory(workshop));
    EXPECT_TRUE(ListDirectory(workshop, ListFilter::Everything).empty());
}

}  // namespace
}  // namespace kestavel

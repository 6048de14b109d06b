/*
 * Checks the start-up and reopening tests that PrepareMainWindow and RunFilesPresent make on the
 * catalogue DEVodu.edb and the settings file VODarer.txt. Each test builds the files it needs in a
 * fresh TempDir and opens a FakeWindow rooted there. A failure is expected to show exactly one
 * recorded dialog, read back through Messages, and to leave the window's controls as they were. A
 * success shows no dialog and fills the workshop folder, the page prefix and the item list from
 * the two files.
 */
#include "catalogue/StartUp.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// Joins each recorded dialog as kind:title:text, so one comparison checks the count, the order and
// every field of the dialogs shown.
std::vector<std::string> Messages(const test::ScriptedDialogs& dialogs) {
    std::vector<std::string> texts;
    for (const auto& asked : dialogs.asked)
        texts.push_back(asked.kind + ":" + asked.title + ":" + asked.text);
    return texts;
}

// The first two cases differ only in the settings file, yet both give the catalogue message. So
// the catalogue is tested first, and a failure there stops before the settings are looked at; the
// empty workshop folder shows nothing was read.
TEST(StartUp, MissingFilesEndTheProgramWithTheCatalogueTestedFirst) {
    struct Case {
        bool catalogue;
        bool settings;
        const char* message;
    };
    const Case cases[] = {
        {false, true, "DEVodu.edb文件不存在，现在将退出！"},
        {false, false, "DEVodu.edb文件不存在，现在将退出！"},
        {true, false, "VODarer.txt文件不存在，现在将退出！"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        if (c.catalogue) test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
        if (c.settings) dir.write("VODarer.txt", "/w\nhttp://p/?id=\n");
        test::FakeWindow window(dir.path());
        EXPECT_FALSE(PrepareMainWindow(window.context));
        EXPECT_EQ(Messages(window.dialogs),
                  std::vector<std::string>{std::string("message:信息：:") + c.message});
        EXPECT_EQ(window.workshopFolder.text(), "");
    }
}

TEST(StartUp, ReadsTheSettingsAndFillsTheList) {
    test::TempDir dir;
    const std::string catalogue = dir.file("DEVodu.edb");
    test::MakeEmptyCatalogue(catalogue);
    // The 编码 goes in as a blob, and the list is expected to show it as the text 100 in column 1.
    test::RunSql(catalogue, "INSERT INTO ModCatalogue (\"序号\", \"编码\") VALUES (1, x'313030')");
    dir.write("VODarer.txt", "/steam/255710\r\nhttps://p/?id=\r\n");
    test::FakeWindow window(dir.path());
    ASSERT_TRUE(PrepareMainWindow(window.context));
    EXPECT_TRUE(window.dialogs.asked.empty());
    EXPECT_EQ(window.workshopFolder.text(), "/steam/255710");
    EXPECT_EQ(window.pagePrefix.text(), "https://p/?id=");
    EXPECT_EQ(window.list.column(1), std::vector<std::string>{"100"});
    EXPECT_EQ(window.list.column(5), std::vector<std::string>{"假"});
}

// Files that are no catalogue, or whose records a command would misnumber, are refused with the
// reason and left byte for byte as they were.
TEST(StartUp, ACatalogueThatIsNoCatalogueIsNamedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    // Each case writes the catalogue file its own way and names a word that the refusal text must
    // contain.
    const Case cases[] = {
        {"text",
         [](const std::string& path) { WriteWholeFile(path, "this is not a database....."); },
         "SQLite"},
        {"a view with the catalogue's columns",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             // The name ModCatalogue still exists with the same columns, but as a view over the
             // renamed table.
             test::RunSql(path,
                          "ALTER TABLE ModCatalogue RENAME TO Items; "
                          "CREATE VIEW ModCatalogue AS SELECT * FROM Items");
         },
         "view"},
        {"records with a gap",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             // Record numbers 1 and 3, with no record 2 between them.
             test::RunSql(path,
                          "INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\") VALUES "
                          "(1, 1, x'313030'), (3, 3, x'333030')");
         },
         "without a gap"},
        {"a 序号 beyond every record number",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             // The second record's 序号 of 1e300 lies beyond every record number, and the refusal
             // names that record counting from 1.
             test::RunSql(path,
                          "INSERT INTO ModCatalogue (\"序号\", \"编码\") VALUES (1, x'313030'), "
                          "(1e300, x'323030')");
         },
         "the 序号 of record 2 is not a whole number"},
        {"an infinite 序号",
         [](const std::string& path) {
             test::MakeEmptyCatalogue(path);
             test::RunSql(
                 path, "INSERT INTO ModCatalogue (\"序号\", \"编码\") VALUES (9e999, x'313030')");
         },
         "the 序号 of record 1 is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string catalogue = dir.file("DEVodu.edb");
        c.make(catalogue);
        // The settings file exists, so the catalogue is the only thing that can be refused.
        dir.write("VODarer.txt", "/w\n");
        // Taken before the window opens the catalogue, so the comparison after the refusal catches
        // any byte changed on disk.
        const auto before = ReadWholeFile(catalogue);
        test::FakeWindow window(dir.path());
        EXPECT_FALSE(PrepareMainWindow(window.context));
        ASSERT_EQ(window.dialogs.asked.size(), 1u);
        const std::string& text = window.dialogs.asked[0].text;
        EXPECT_TRUE(text.starts_with("DEVodu.edb不是有效的MOD目录文件，现在将退出！")) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(ReadWholeFile(catalogue), before);
        EXPECT_EQ(window.list.rowCount(), 0);
    }
}

// With neither file, only the catalogue is reported. Once it exists, the settings file is
// reported, and an empty settings file then passes, so only its presence counts. Unlike the
// start-up messages, these end right after 不存在.
TEST(StartUp, ReopeningCommandsTestBothFiles) {
    test::TempDir dir;
    test::FakeWindow window(dir.path());
    EXPECT_FALSE(RunFilesPresent(window.context));
    test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
    EXPECT_FALSE(RunFilesPresent(window.context));
    dir.write("VODarer.txt", "");
    EXPECT_TRUE(RunFilesPresent(window.context));
    EXPECT_EQ(Messages(window.dialogs),
              (std::vector<std::string>{"message:信息：:DEVodu.edb文件不存在！",
                                        "message:信息：:VODarer.txt文件不存在！"}));
}

}  // namespace
}  // namespace kestavel

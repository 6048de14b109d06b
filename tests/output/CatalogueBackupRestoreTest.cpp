/*
 * Tests backing up and restoring the catalogue file in a temporary folder. Scripted dialogs answer
 * each file choice and each yes/no question in queue order, and a fake box collects the messages.
 * A restore runs like the window's own: ChooseCatalogueToRestore first, then RestoreCatalogue only
 * if a file came back. RestoreCatalogue runs window steps before and after the swap, under a
 * counting busy state, and the after step refills a list from the catalogue. Records fills tables
 * by SQL, and Contents reads records back for comparison. The last test forks a restore and kills
 * it at chosen points.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ListMirror.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "output/CatalogueBackup.h"
#include "output/CatalogueRestore.h"
#include "platform/FileSystem.h"
#include "platform/Md5.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// A fixed clock, so the file name CatalogueBackup offers can be checked exactly. The name also
// carries the record count.
constexpr LocalDateTime kNow{2015, 10, 4, 9, 30, 7};

// Inserts rows 1 to count by a recursive query. Each row's 序号 is x, its 编码 is x stored as a blob,
// and its 描述1 is "description x" stored as a blob; Records(3) ends with "description 3".
std::string Records(int count) {
    return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
           std::to_string(count) +
           ") INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\", \"描述1\") "
           "SELECT x, x, CAST(x AS BLOB), CAST('description ' || x AS BLOB) FROM n";
}

// Descriptions long enough that a crashed write leaves changed pages in the file.
const std::string kLongDescriptions =
    "UPDATE ModCatalogue SET \"描述1\" = CAST(printf('%-2000s', \"描述1\") AS BLOB)";

// Every record's 编码 and 描述1, in stored order.
std::vector<std::string> Contents(const std::string& path) {
    // Joins record[1], which is 编码, and record[6], which is 描述1, with "/". A file that cannot be
    // opened fails the test and yields an empty list.
    std::vector<std::string> contents;
    std::string error;
    auto catalogue = ModCatalogue::open(path, &error);
    EXPECT_TRUE(catalogue) << error;
    if (!catalogue) return contents;
    catalogue->forEachRecord([&](int, const ModRecord& record) {
        contents.push_back(std::get<CatalogueText>(record[1]).bytes() + "/" +
                           std::get<CatalogueText>(record[6]).bytes());
    });
    return contents;
}

class CatalogueFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test starts with an empty catalogue at the path the program uses inside the
        // temporary folder.
        catalogue = CataloguePath(dir.path());
        test::MakeEmptyCatalogue(catalogue);
    }

    // Answers the dialog with file and the question with OK.
    void backUpInto(const std::string& file) {
        dialogs.paths.push_back(file);
        dialogs.answers.push_back(true);
        CatalogueBackup(dir.path(), dialogs, resultBox, kNow);
    }

    // The restore as MainWindow runs it while no command runs.
    void restore() {
        // A cancelled file dialog or a declined question ends with no value, so RestoreCatalogue
        // never runs and the window steps and busy state stay untouched.
        if (auto chosen = ChooseCatalogueToRestore(dir.path(), dialogs, resultBox)) {
            RestoreCatalogue(*chosen, dir.path(), resultBox, busy, steps);
        }
    }
    void restoreFrom(const std::string& file) {
        dialogs.paths.push_back(file);
        dialogs.answers.push_back(true);
        restore();
    }

    test::TempDir dir;
    std::string catalogue;
    test::ScriptedDialogs dialogs;
    test::FakeTextBox resultBox;
    test::CountingBusyState busy;
    // What the window does around the swap, with the busy state seen at each step.
    std::vector<std::string> windowSteps;
    test::FakeItemList list;
    // Each step records whether the busy state was on when it ran. The after step refills the list
    // from the catalogue, so tests can see the restored records in the list.
    RestoreWindowSteps steps{
        [this] { windowSteps.push_back(busy.busy ? "before, busy" : "before"); },
        [this] {
            windowSteps.push_back(busy.busy ? "after, busy" : "after");
            std::string error;
            EXPECT_TRUE(FillListMirror(list, catalogue, &error)) << error;
        }};
};

// A cancelled file dialog writes a line to the box. A declined question adds nothing and writes no
// file.
TEST_F(CatalogueFileTest, OffersAStampedNameAndEndsWithALineWhenCancelled) {
    test::RunSql(catalogue, Records(1234));
    dialogs.paths.push_back(std::nullopt);
    CatalogueBackup(dir.path(), dialogs, resultBox, kNow);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, dir.path() + "/DEVodu_2015_10_04_0930_07_1234.edb");
    EXPECT_EQ(dialogs.asked[0].filter, "EDB数据库文件（*.edb）|*.edb");
    EXPECT_EQ(resultBox.value, "\r\n未选择文件，备份终止。");

    // Cancelling the question ends it without a word.
    const std::string file = dir.file("backup.edb");
    dialogs.paths.push_back(file);
    dialogs.answers.push_back(false);
    CatalogueBackup(dir.path(), dialogs, resultBox, kNow);
    EXPECT_EQ(dialogs.asked.back().text, "      备份数据库到" + file + "下，是否继续？");
    EXPECT_EQ(dialogs.asked.back().title, "提示");
    EXPECT_EQ(resultBox.value, "\r\n未选择文件，备份终止。");
    EXPECT_FALSE(PathExists(file));
}

// Only the catalogue and the backup remain in the folder, so no temporary file is left behind.
TEST_F(CatalogueFileTest, ReplacesAnExistingFileWithTheCatalogue) {
    test::RunSql(catalogue, Records(3));
    const std::string file = dir.write("backup.edb", "an older file of that name");
    backUpInto(file);
    EXPECT_EQ(resultBox.value, "\r\n已成功备份数据库到：" + file);
    EXPECT_EQ(Contents(file), Contents(catalogue));
    EXPECT_EQ(Contents(file).size(), 3u);
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 2u);
}

// The hot journal is left by an unfinished write. The backup must hold the contents as last
// committed, not the half-written pages.
TEST_F(CatalogueFileTest, ACatalogueLeftHalfWrittenByACrashIsBackedUpAsLastCommitted) {
    test::RunSql(catalogue, Records(300) + "; " + kLongDescriptions);
    const auto committed = Contents(catalogue);
    test::LeaveHotJournal(catalogue);
    ASSERT_GT(FileSize(catalogue + "-journal"), 0);

    const std::string file = dir.file("backup.edb");
    backUpInto(file);
    EXPECT_EQ(resultBox.value, "\r\n已成功备份数据库到：" + file);
    EXPECT_EQ(Contents(file), committed);
}

// A target in a missing folder and a target that is itself a folder both fail. Afterwards the
// folder is still empty and the directory still holds just two entries.
TEST_F(CatalogueFileTest, ATargetThatCannotBeWrittenFailsAndLeavesNothing) {
    test::RunSql(catalogue, Records(3));
    const std::string folder = dir.makeFolder("folder");
    for (const std::string& file : {dir.file("missing/backup.edb"), folder}) {
        SCOPED_TRACE(file);
        resultBox.value.clear();
        backUpInto(file);
        EXPECT_EQ(resultBox.value, "\r\n数据库备份失败。");
    }
    EXPECT_TRUE(ListDirectory(folder, ListFilter::Everything).empty());
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 2u);
}

// The catalogue is changed after the backup, so an unwanted restore would show in its bytes.
TEST_F(CatalogueFileTest, ARestoreCancelledAtTheDialogOrTheQuestionChangesNothing) {
    test::RunSql(catalogue, Records(3));
    const auto before = ReadWholeFile(catalogue);
    const std::string backup = dir.file("backup.edb");
    backUpInto(backup);
    test::RunSql(catalogue, "DELETE FROM ModCatalogue WHERE rowid = 3");
    const auto changed = ReadWholeFile(catalogue);
    resultBox.value.clear();

    dialogs.paths.push_back(std::nullopt);
    restore();
    EXPECT_EQ(dialogs.asked.back().kind, "open");
    EXPECT_EQ(dialogs.asked.back().filter, "EDB数据库文件（*.edb）|*.edb|所有文件（*.*）|*.*");
    EXPECT_EQ(dialogs.asked.back().folder, dir.path());
    EXPECT_EQ(resultBox.value, "\r\n未选择文件，恢复终止。");

    dialogs.paths.push_back(backup);
    dialogs.answers.push_back(false);
    restore();
    EXPECT_EQ(dialogs.asked.back().text, "      现在将恢复数据库备份文件" + backup +
                                             "到主程序目录下并覆盖当前操作数据库，是否继续？");
    EXPECT_EQ(dialogs.asked.back().title, "提示");
    EXPECT_EQ(resultBox.value, "\r\n未选择文件，恢复终止。");
    EXPECT_EQ(ReadWholeFile(catalogue), changed);
    EXPECT_NE(changed, before);
    EXPECT_TRUE(windowSteps.empty());
    EXPECT_EQ(busy.entered, 0);
}

TEST_F(CatalogueFileTest, ARestoredBackupGivesExactlyItsRecordsToTheCatalogueAndTheList) {
    test::RunSql(catalogue, Records(3));
    const auto saved = Contents(catalogue);
    const std::string backup = dir.file("backup.edb");
    backUpInto(backup);
    // Replaces the 8 characters "SELECT 1" with "SELECT 4", so the query adds only rows 4 and 5
    // and leaves five records.
    test::RunSql(catalogue, "UPDATE ModCatalogue SET \"描述1\" = x'00'; " +
                                Records(5).replace(Records(5).find("SELECT 1"), 8, "SELECT 4"));
    ASSERT_EQ(Contents(catalogue).size(), 5u);
    resultBox.value.clear();

    restoreFrom(backup);
    EXPECT_EQ(resultBox.value, "\r\n已成功恢复数据库文件" + backup + "。");
    EXPECT_EQ(Contents(catalogue), saved);
    // Both window steps ran while busy, and busy is off again afterwards.
    EXPECT_EQ(windowSteps, (std::vector<std::string>{"before, busy", "after, busy"}));
    EXPECT_FALSE(busy.busy);
    EXPECT_EQ(list.column(1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list.column(6)[2], "description 3");
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 2u);
}

// A plain text file and an empty .edb file are both refused with a message naming the file, and
// neither file nor the catalogue changes.
TEST_F(CatalogueFileTest, AFileThatIsNoCatalogueIsRefusedByNameAndChangesNothing) {
    test::RunSql(catalogue, Records(3));
    const auto before = ReadWholeFile(catalogue);
    for (const std::string& chosen :
         {dir.write("list.txt", "| 1\t| 100\t\r\n"), dir.write("empty.edb", "")}) {
        SCOPED_TRACE(chosen);
        const auto chosenBefore = ReadWholeFile(chosen);
        dialogs.paths.push_back(chosen);
        restore();
        ASSERT_EQ(dialogs.asked.back().kind, "message");
        EXPECT_NE(dialogs.asked.back().text.find(chosen), std::string::npos);
        EXPECT_EQ(ReadWholeFile(chosen), chosenBefore);
    }
    EXPECT_EQ(ReadWholeFile(catalogue), before);
    EXPECT_EQ(resultBox.value, "");
    EXPECT_TRUE(windowSteps.empty());
    EXPECT_EQ(busy.entered, 0);
    EXPECT_EQ(dialogs.unanswered, 0);
}

// Choosing the catalogue itself reports success after only the file dialog: no question is asked
// and no window step runs.
TEST_F(CatalogueFileTest, ChoosingTheCatalogueItselfChangesNothingAndSucceeds) {
    test::RunSql(catalogue, Records(3));
    const auto before = ReadWholeFile(catalogue);
    dialogs.paths.push_back(catalogue);
    restore();
    EXPECT_EQ(resultBox.value, "\r\n已成功恢复数据库文件" + catalogue + "。");
    EXPECT_EQ(ReadWholeFile(catalogue), before);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(windowSteps.empty());
}

// The journal belongs to the old catalogue, so applying it to the restored file would corrupt it.
// The restored file must equal the backup.
TEST_F(CatalogueFileTest, AJournalLeftByACrashOfTheOldCatalogueDoesNotReachTheRestoredOne) {
    test::RunSql(catalogue, Records(300));
    const std::string backup = dir.file("backup.edb");
    backUpInto(backup);
    const auto saved = Contents(backup);
    test::RunSql(catalogue, kLongDescriptions);
    test::LeaveHotJournal(catalogue);
    ASSERT_GT(FileSize(catalogue + "-journal"), 0);

    restoreFrom(backup);
    EXPECT_EQ(resultBox.value.substr(resultBox.value.rfind("\r\n")),
              "\r\n已成功恢复数据库文件" + backup + "。");
    EXPECT_EQ(Contents(catalogue), saved);
}

// The restored catalogue is written to later: it keeps the permissions the catalogue had, never
// those of the backup, which may well be read-only.
TEST_F(CatalogueFileTest, TheRestoredCatalogueKeepsTheCataloguesPermissions) {
    test::RunSql(catalogue, Records(3));
    const std::string backup = dir.file("backup.edb");
    backUpInto(backup);
    ASSERT_EQ(::chmod(backup.c_str(), 0444), 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const struct {
        const char* what;
        std::optional<mode_t> before;  // nothing: no catalogue before the restore
        mode_t after;
    } cases[] = {
        {"a catalogue of 0640", 0640, 0640},
        {"a catalogue of 0600", 0600, 0600},
        {"no catalogue", std::nullopt, 0644 & ~umask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no catalogue, and then one of the given mode is created if the
        // case has one.
        DeleteFile(catalogue);
        if (c.before) {
            test::MakeEmptyCatalogue(catalogue);
            ASSERT_EQ(::chmod(catalogue.c_str(), *c.before), 0);
        }
        restoreFrom(backup);
        struct stat restored {};
        ASSERT_EQ(::stat(catalogue.c_str(), &restored), 0);
        EXPECT_EQ(restored.st_mode & 07777, c.after);
        EXPECT_EQ(Contents(catalogue).size(), 3u);
        std::string error;
        auto written = ModCatalogue::open(catalogue, &error);
        ASSERT_TRUE(written) << error;
        // Adding and committing a record shows that the restored file can be written, even though
        // the backup was read-only.
        EXPECT_TRUE(test::AddRecord(*written, 4, CatalogueText::fromAscii("4")));
        EXPECT_TRUE(written->commit());
    }
}

// How far a restore has written: the size of a temporary file beside the catalogue, else of the
// catalogue once it is no longer the old one; -1 before it has begun.
std::int64_t WrittenSoFar(const std::string& folder, const std::string& catalogue,
                          std::int64_t oldSize) {
    // Returns on the first temporary file it finds. If there is none, a catalogue size different
    // from the old one means the new file is already in place.
    for (const std::string& name : ListDirectory(folder, ListFilter::Everything, ".kestavel-*")) {
        return FileSize(JoinPath(folder, name));
    }
    const std::int64_t size = FileSize(catalogue);
    return size == oldSize ? -1 : size;
}

// 6000 rows of 1500 random bytes make the copy long enough to be caught part way through.
TEST_F(CatalogueFileTest, AKillDuringARestoreLeavesTheOldOrTheNewCatalogueWhole) {
    test::RunSql(catalogue, Records(3));
    const std::string backup = dir.file("large.edb");
    test::MakeEmptyCatalogue(backup);
    test::RunSql(backup,
                 "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 6000) "
                 "INSERT INTO ModCatalogue (rowid, \"序号\", \"编码\", \"描述1\") "
                 "SELECT x, x, CAST(x AS BLOB), randomblob(1500) FROM n");
    const auto oldBytes = ReadWholeFile(catalogue);
    const auto oldDigest = Md5OfFile(catalogue);
    const auto newDigest = Md5OfFile(backup);
    ASSERT_TRUE(oldBytes && oldDigest && newDigest);

    int caughtWhileCopying = 0;
    // Killed as soon as writing begins, half way through and once all is written.
    for (const std::int64_t killAt : {std::int64_t{0}, FileSize(backup) / 2, FileSize(backup)}) {
        SCOPED_TRACE(killAt);
        // Each round starts again from the old catalogue bytes.
        ASSERT_TRUE(WriteWholeFile(catalogue, *oldBytes));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child runs the restore and leaves with _exit, which skips the test runner's exit
        // handlers and destructors in the copied process.
        if (child == 0) {
            restoreFrom(backup);
            ::_exit(0);
        }
        int status = 0;
        // Polls until the child ends on its own or the write reaches killAt, then kills the child
        // and reaps it.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (WrittenSoFar(dir.path(), catalogue, std::ssize(*oldBytes)) >= killAt) {
                ++caughtWhileCopying;
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
        }
        const auto digest = Md5OfFile(catalogue);
        // Either digest means the catalogue is whole. A mix of old and new bytes would match
        // neither.
        EXPECT_TRUE(digest == oldDigest || digest == newDigest);
        // Temporary files left by a killed child are removed so the next round's WrittenSoFar
        // cannot read a stale one.
        for (const std::string& name :
             ListDirectory(dir.path(), ListFilter::Everything, ".kestavel-*")) {
            DeleteFile(JoinPath(dir.path(), name));
        }
    }
    // At least one kill must land while the restore is still running, or the rounds would prove
    // nothing.
    EXPECT_GT(caughtWhileCopying, 0);
}

}  // namespace
}  // namespace kestavel

/*
 * Tests the copy engine through fake window controls, scripted dialogs and a fake poster that runs
 * the engine's posted screen updates only when a test pumps it. Each test fills a temp workshop
 * folder with item trees, adds list rows, opens the engine for one window variant, queues answers
 * for the folder browser and the confirmation, starts the copy and pumps until the copy button is
 * enabled again. Results are judged by comparing snapshots of the target tree with the picked
 * parts of the source tree, and by exact text in the result and progress boxes. StoppedCopyFixture
 * holds the worker in lockstep inside a large file so stopping, closing and destroying the engine
 * can be tested mid-copy.
 */
#include "output/CopyEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/FakeThreadPorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every folder (no contents) and file (its bytes) below root, by path relative to root.
using Snapshot = std::map<std::string, std::optional<std::string>>;

// Walks root recursively: folders map to nullopt so empty ones still count, files map to their
// bytes, and keys are relative to root so two roots with the same tree compare equal.
Snapshot TakeSnapshot(const std::string& root) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            snapshot[relative] = std::nullopt;
        } else {
            snapshot[relative] = ReadWholeFile(entry.path().string());
        }
    }
    return snapshot;
}

// Entries of the snapshot under one item, as they would lie below another root.
Snapshot ItemPart(const Snapshot& snapshot, const std::string& id) {
    Snapshot part;
    for (const auto& [path, contents] : snapshot) {
        // rfind with position 0 is a starts-with test; the trailing slash keeps an id such as
        // "1000" from matching "100".
        if (path == id || path.rfind(id + "/", 0) == 0) part[path] = contents;
    }
    return part;
}

std::string Bytes(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    // The i / 251 term shifts the pattern every 251 bytes, so the bytes do not repeat every 256
    // and data written at the wrong offset shows as a difference; for seed 'a', byte 251 is 'a' +
    // 1757 + 1 truncated to a char.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

bool HasTemporaryFiles(const std::string& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Any file ending in ".part" anywhere below root counts as a leftover temporary copy.
        if (entry.path().extension() == ".part") return true;
    }
    return false;
}

// Builds the closing line the engine is expected to show; stop tests pass the stopped wording as
// how, e.g. Summary(9, 1) for nine copied and one failed.
std::string Summary(int copied, int failed, const char* how = "复制完毕！") {
    return std::string(how) + "成功复制文件" + std::to_string(copied) + "个，失败：" +
           std::to_string(failed) + "个。";
}

// One window's controls around a workshop folder and a target folder in a fresh temp dir.
class CopyWindowFixture : public ::testing::Test {
  protected:
    // Both folders are fresh per test, and the workshop box points at the source folder the engine
    // reads from.
    void SetUp() override {
        workshop = dir.makeFolder("workshop");
        target = dir.makeFolder("target");
        workshopBox.value = workshop;
    }

    // Unless told otherwise every bar change is shown, so a test sees and can stop at each one.
    void open(CopyVariant variant, std::chrono::milliseconds pause = 3s,
              std::chrono::milliseconds barInterval = 0ms) {
        // Picture uses a one-column list, no progress box, and its own target box and
        // default-target checkbox; Main shows progress only while running, Edit always shows it.
        const bool picture = variant == CopyVariant::Picture;
        if (picture) list = test::FakeItemList(1);
        context.window.progress = picture ? ProgressVariant::ResultBoxOnly
                                  : variant == CopyVariant::Main
                                      ? ProgressVariant::ShownWhileRunning
                                      : ProgressVariant::AlwaysShown;
        context.window.list = &list;
        context.window.resultBox = &resultBox;
        context.window.progressBox = picture ? nullptr : &progressBox;
        context.window.overallBar = &overallBar;
        context.window.fileBar = &fileBar;
        context.window.copyButton = &button;
        context.window.targetFolder = picture ? &targetFolderBox : nullptr;
        context.window.defaultTarget = picture ? &defaultTarget : nullptr;
        context.settings.workshopFolder = &workshopBox;
        context.services.dialogs = &dialogs;
        context.services.poster = &poster;
        context.services.host = &host;
        // Created only after every context pointer is set; pause is the closing pause before the
        // display is reset, and a barInterval of 0 shows each bar change.
        engine = std::make_unique<CopyEngine>(
            context, variant, CopyPacing{.closingPause = pause, .barInterval = barInterval});
    }

    // A list row: 序号 and 编码 in MainWindow and EditWindow, the 编码 alone in PictureWindow.
    void addRow(int number, const std::string& code, bool picked = true) {
        // The column count chooses the layout, so Picture rows carry only the code and ignore
        // number.
        if (list.columnCount() == 1) {
            list.appendRow({test::Stored(code)});
        } else {
            list.appendRow({test::Stored(std::to_string(number)), test::Stored(code)});
        }
        list.setPicked(list.rowCount() - 1, picked);
    }

    // Starts a copy into folder, answering the folder browser and the question with OK.
    void startInto(const std::string& folder) {
        // Answers are queued before start because the browser and then the confirmation are asked
        // during start, in that order.
        dialogs.paths.push_back(folder);
        dialogs.answers.push_back(true);
        engine->start();
    }

    bool finished() {
        // The copy button coming back enabled is taken as the end of the copy.
        return poster.pumpUntil([this] { return button.enabled; });
    }

    test::TempDir dir;
    std::string workshop;
    std::string target;
    test::FakeItemList list;
    test::FakeTextBox workshopBox;
    test::FakeTextBox resultBox;
    // Starts hidden, so a test can see the engine showing it.
    test::FakeTextBox progressBox{"", false};
    test::FakeTextBox targetFolderBox;
    test::FakeCheckBox defaultTarget{false};
    test::FakeProgressBar overallBar;
    test::FakeProgressBar fileBar;
    test::FakeButton button;
    test::ScriptedDialogs dialogs;
    test::FakeWindowPoster poster;
    CommandHost host;
    CommandContext context;
    std::unique_ptr<CopyEngine> engine;  // last, so it ends before the controls it uses
};

TEST_F(CopyWindowFixture, CopiesThePickedTreesWholeAndCreatesTheFolderOfAMissingItem) {
    dir.write("workshop/100/100.jpg", Bytes(70000, 'a'));
    dir.write("workshop/100/empty.bin", "");
    // Nine MiB plus five bytes, so the file's size is not a round number of chunks.
    dir.write("workshop/100/maps/big.crp", Bytes((std::size_t{9} << 20) + 5, 'b'));
    dir.write("workshop/100/maps/deeper/note.txt", "note");
    // An empty folder that must be recreated in the target.
    dir.makeFolder("workshop/100/maps/hollow");
    dir.write("workshop/300/300.jpg", Bytes(1000, 'c'));
    dir.write("workshop/400/not-picked.txt", "x");
    // An existing target file that must be overwritten without a separate question.
    dir.write("target/100/100.jpg", "an older copy, replaced without a question");
    addRow(1, "100");
    addRow(2, "200");
    addRow(3, "300");
    addRow(4, "400", false);
    open(CopyVariant::Main, 20ms);

    // start returns while the copy is still running, so the checks below see the busy state.
    startInto(target);
    EXPECT_FALSE(button.enabled);
    EXPECT_TRUE(engine->running());
    EXPECT_EQ(host.running(), 1);
    EXPECT_TRUE(progressBox.visible);
    // The browser and then the confirmation; the count of 3 includes item 200, which has no
    // folder.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, "选择要复制到的文件夹");
    EXPECT_EQ(dialogs.asked[1].kind, "confirm");
    EXPECT_EQ(dialogs.asked[1].title, "提示");
    EXPECT_EQ(dialogs.asked[1].text,
              "已选择3个MOD，复制到" + target + "下，将覆盖原有文件，是否继续？");
    ASSERT_TRUE(finished());

    // Expected target: the trees of 100 and 300 and an empty folder for the missing 200, but
    // nothing of the unpicked 400.
    const Snapshot source = TakeSnapshot(workshop);
    Snapshot expected = ItemPart(source, "100");
    expected.merge(ItemPart(source, "300"));
    expected["200"] = std::nullopt;
    EXPECT_EQ(TakeSnapshot(target), expected);

    // Five files: 100.jpg, empty.bin, big.crp and note.txt under 100, plus 300.jpg; folders are
    // not counted.
    EXPECT_EQ(resultBox.value, "\r\n\r\n当前共选择MOD个数：3\r\n序号是：1，2，3\r\n复制到：" +
                                   target + "\r\n\r\n" + Summary(5, 0));
    EXPECT_EQ(progressBox.history,
              (std::vector<std::string>{"正在统计所有文件/文件夹...", "正在创建所需文件夹...",
                                        "文件复制中...", Summary(5, 0)}));
    // The overall bar counts files up to 5, and the file bar ends at 100 for the last file.
    EXPECT_EQ(overallBar.maximum, 5);
    EXPECT_EQ(overallBar.value, 5);
    EXPECT_EQ(fileBar.value, 100);
    EXPECT_TRUE(overallBar.visible && fileBar.visible);
    // The copy has ended before its closing pause.
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(host.running(), 0);

    // MainWindow hides its progress display after the closing pause.
    ASSERT_TRUE(poster.pumpUntil([this] { return !progressBox.visible; }));
    EXPECT_FALSE(overallBar.visible || fileBar.visible);
    EXPECT_EQ(progressBox.value, Summary(5, 0));
}

TEST_F(CopyWindowFixture, NothingTickedIsAskedAboutAndCopiesNothing) {
    dir.write("workshop/100/a.txt", "a");
    addRow(1, "100", false);
    open(CopyVariant::Edit, 10ms);

    startInto(target);
    // Zero picked rows still reach the confirmation.
    EXPECT_EQ(dialogs.asked.back().text,
              "已选择0个MOD，复制到" + target + "下，将覆盖原有文件，是否继续？");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(TakeSnapshot(target).empty());
    EXPECT_EQ(progressBox.value, Summary(0, 0));
    EXPECT_EQ(resultBox.value, "\r\n\r\n当前共选择MOD个数：0\r\n序号是：\r\n复制到：" + target +
                                   "\r\n\r\n" + Summary(0, 0));

    // EditWindow keeps its progress box and empties the bars after the pause.
    ASSERT_TRUE(poster.pumpUntil([this] { return overallBar.value == 0 && fileBar.value == 0; }));
    EXPECT_TRUE(progressBox.visible);
}

// A false answer to the confirmation must leave the button enabled and the target untouched.
TEST_F(CopyWindowFixture, CancellingTheQuestionStartsNothing) {
    dir.write("workshop/100/a.txt", "a");
    addRow(1, "100");
    open(CopyVariant::Main);
    dialogs.paths.push_back(target);
    dialogs.answers.push_back(false);
    engine->start();
    EXPECT_TRUE(button.enabled);
    EXPECT_FALSE(progressBox.visible);
    // The header with the count and numbers is already written before the question, but no target
    // line follows.
    EXPECT_EQ(resultBox.value, "\r\n\r\n当前共选择MOD个数：1\r\n序号是：1");
    EXPECT_TRUE(TakeSnapshot(target).empty());
}

TEST_F(CopyWindowFixture, AFileThatCannotBeCopiedIsListedByItsFullSourcePath) {
    // Ten files f0.dat to f9.dat, of 100 to 109 bytes.
    for (int i = 0; i < 10; ++i) {
        dir.write("workshop/100/f" + std::to_string(i) + ".dat", Bytes(100 + i, 'f'));
    }
    // A folder where the file should go cannot be replaced by it.
    dir.write("target/100/f7.dat/inside.txt", "in the way");
    addRow(1, "100");
    open(CopyVariant::Main);

    startInto(target);
    ASSERT_TRUE(finished());
    // Nine copied and one failed: only f7.dat is blocked.
    EXPECT_EQ(progressBox.value, Summary(9, 1));
    // Failed files are listed numbered from 1, each by its full source path.
    const std::string tail = "\r\n\r\n" + Summary(9, 1) + "\r\n失败文件：\r\n1." +
                             JoinPath(workshop, "100/f7.dat") + "\r\n";
    // Guards the substr below against a shorter result text.
    ASSERT_GE(resultBox.value.size(), tail.size());
    EXPECT_EQ(resultBox.value.substr(resultBox.value.size() - tail.size()), tail);
    // A file after the failed one is still copied whole.
    EXPECT_EQ(*ReadWholeFile(dir.file("target/100/f3.dat")), Bytes(103, 'f'));
    // The failed copy leaves no temporary file behind.
    EXPECT_FALSE(HasTemporaryFiles(target));
}

TEST_F(CopyWindowFixture, TheSameCodeTickedTwiceIsCopiedTwice) {
    dir.write("workshop/100/a.txt", "a");
    dir.write("workshop/100/sub/b.txt", "b");
    dir.write("workshop/100/sub/c.txt", "c");
    addRow(1, "100");
    // Two rows with the same code.
    addRow(2, "100");
    // Bars that change on screen only now and then still end on the final values.
    open(CopyVariant::Edit, 3s, 1h);

    startInto(target);
    ASSERT_TRUE(finished());
    // Six copies: three files for each of the two rows.
    EXPECT_EQ(progressBox.value, Summary(6, 0));
    EXPECT_EQ(overallBar.value, 6);
    EXPECT_EQ(fileBar.value, 100);
    // The second pass overwrites the first, so the target holds one copy of the tree.
    EXPECT_EQ(TakeSnapshot(target), ItemPart(TakeSnapshot(workshop), "100"));
}

TEST_F(CopyWindowFixture, PictureWindowTakesItsTargetFromTheBoxOrTheBrowser) {
    dir.write("workshop/100/a.txt", "a");
    const std::string other = dir.makeFolder("other");
    // Ticked with text uses the box without the browser; ticked but empty falls back to the
    // browser; unticked always asks the browser.
    const struct {
        const char* what;
        bool ticked;
        std::string boxText;
        std::string browserChoice;  // empty: the browser is not expected
        std::string copiedInto;
    } cases[] = {
        {"ticked with a folder", true, target, "", target},
        {"ticked but empty", true, "", other, other},
        {"not ticked", false, target, other, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's copy so each case proves its own target.
        fs::remove_all(target + "/100");
        fs::remove_all(other + "/100");
        dialogs.asked.clear();
        resultBox.value.clear();
        list = test::FakeItemList(1);
        // A new engine per case over the reset one-column list; a closing pause of 0ms lets the
        // next case start soon.
        open(CopyVariant::Picture, 0ms);
        addRow(0, "100");
        defaultTarget.checked = c.ticked;
        targetFolderBox.value = c.boxText;
        if (!c.browserChoice.empty()) dialogs.paths.push_back(c.browserChoice);
        dialogs.answers.push_back(true);
        engine->start();
        ASSERT_TRUE(finished());

        // Only the confirmation is asked when the browser is not expected.
        EXPECT_EQ(dialogs.asked.size(), c.browserChoice.empty() ? 1u : 2u);
        // The folder copied into is written back into the target box.
        EXPECT_EQ(targetFolderBox.value, c.copiedInto);
        EXPECT_EQ(*ReadWholeFile(c.copiedInto + "/100/a.txt"), "a");
        // Without a progress box the progress messages are appended to the result box, and Picture
        // adds no blank line and no number list.
        EXPECT_EQ(resultBox.value,
                  "\r\n当前共选择MOD个数：1\r\n复制到：" + c.copiedInto +
                      "正在统计所有文件/文件夹...正在创建所需文件夹...文件复制中...\r\n" +
                      Summary(1, 0));
        // Waits for the closing reset before the next case reuses the same controls.
        ASSERT_TRUE(poster.pumpUntil([this] { return fileBar.value == 0; }));
    }
}

TEST_F(CopyWindowFixture, NoFolderChosenIsSaidAndNothingElseHappens) {
    addRow(1, "100");
    open(CopyVariant::Picture);
    defaultTarget.checked = true;
    // nullopt means the browser was cancelled; ticked with an empty box makes it ask.
    dialogs.paths.push_back(std::nullopt);
    engine->start();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, "message");
    EXPECT_EQ(dialogs.asked[1].text, "未选择要复制到的文件夹，按确定键返回。");
    EXPECT_EQ(dialogs.asked[1].title, "信息：");
    EXPECT_TRUE(button.enabled);
    // The message is all that happens: no result text and no target written back.
    EXPECT_EQ(resultBox.value, "");
    EXPECT_EQ(targetFolderBox.value, "");
}

TEST_F(CopyWindowFixture, ATypedTargetThatDoesNotExistFailsEveryFile) {
    dir.write("workshop/100/a.txt", "a");
    dir.write("workshop/100/sub/b.txt", "b");
    open(CopyVariant::Picture);
    addRow(0, "100");
    defaultTarget.checked = true;
    // Typed path whose parents do not exist; with the box ticked no browser is shown.
    targetFolderBox.value = dir.file("missing/deeper");
    dialogs.answers.push_back(true);
    engine->start();
    ASSERT_TRUE(finished());
    // Zero copied, both failed, listed in this order by full source path.
    EXPECT_NE(resultBox.value.find(Summary(0, 2) + "\r\n失败文件：\r\n1." +
                                   JoinPath(workshop, "100/sub/b.txt") + "\r\n2." +
                                   JoinPath(workshop, "100/a.txt") + "\r\n"),
              std::string::npos)
        << resultBox.value;
    // The engine does not create the missing parents.
    EXPECT_FALSE(PathExists(dir.file("missing")));
}

TEST_F(CopyWindowFixture, RefusesTheWorkshopFolderAndFoldersInsideAPickedItem) {
    dir.write("workshop/100/a.txt", "a");
    dir.makeFolder("workshop/100/sub");
    addRow(1, "100");
    open(CopyVariant::Main);
    for (const std::string& refused :
         {workshop, workshop + "/", workshop + "/100", workshop + "/100/sub"}) {
        SCOPED_TRACE(refused);
        dialogs.asked.clear();
        // Only a path is queued: each refusal must come before the confirmation.
        dialogs.paths.push_back(refused);
        engine->start();
        ASSERT_EQ(dialogs.asked.size(), 2u);
        EXPECT_EQ(dialogs.asked[1].kind, "message");
        // The refusal message names the rejected path.
        EXPECT_NE(dialogs.asked[1].text.find(refused), std::string::npos);
        EXPECT_TRUE(button.enabled);
    }
    // The workshop tree is unchanged after all four refusals.
    EXPECT_EQ(TakeSnapshot(workshop),
              (Snapshot{{"100", std::nullopt}, {"100/a.txt", "a"}, {"100/sub", std::nullopt}}));
}

// A workshop folder copied from a Chinese Windows keeps its GBK bytes as its name; the box shows
// its text.
TEST_F(CopyWindowFixture, TakesTheWorkshopFolderByItsNameOnDisk) {
    // The folder is named by its GB18030 bytes, not by the UTF-8 text.
    const std::string onDisk = dir.makeFolder(Utf8ToGb18030("创意工坊").bytes());
    ASSERT_FALSE(PathExists(dir.file("创意工坊")));
    dir.write(Utf8ToGb18030("创意工坊").bytes() + "/100/a.txt", "a");
    dir.write(Utf8ToGb18030("创意工坊").bytes() + "/100/sub/b.txt", "b");
    // The box holds the UTF-8 text, so the engine must find the folder by its bytes on disk.
    workshopBox.value = dir.file("创意工坊");
    addRow(1, "100");
    open(CopyVariant::Main);

    startInto(target);
    ASSERT_TRUE(finished());
    EXPECT_EQ(progressBox.value, Summary(2, 0));
    EXPECT_EQ(TakeSnapshot(target), TakeSnapshot(onDisk));
}

// Links are copied as the links they are, never followed: a link back up cannot make the copy
// endless, and one whose target is missing is copied all the same.
TEST_F(CopyWindowFixture, RecreatesLinksAsLinksAndCountsThemAsFiles) {
    dir.write("workshop/100/a.txt", "a");
    dir.write("workshop/100/sub/b.txt", "b");
    // A link to a file, one to a folder, one upward, an absolute one and a broken one.
    const std::map<std::string, std::string> links = {
        {"100/to-file", "a.txt"},      {"100/to-folder", "sub"},
        {"100/sub/up", ".."},          {"100/sub/absolute", dir.file("workshop/100/a.txt")},
        {"100/broken", "missing.txt"},
    };
    for (const auto& [link, text] : links) {
        ASSERT_EQ(::symlink(text.c_str(), JoinPath(workshop, link).c_str()), 0) << link;
    }
    // A link in the way of one: replaced like a file.
    dir.makeFolder("target/100");
    ASSERT_EQ(::symlink("elsewhere", dir.file("target/100/to-file").c_str()), 0);
    addRow(1, "100");
    open(CopyVariant::Main);

    startInto(target);
    ASSERT_TRUE(finished());
    // Seven files: a.txt, b.txt and the five links.
    EXPECT_EQ(progressBox.value, Summary(7, 0));
    for (const auto& [link, text] : links) {
        const fs::path copied = fs::path(target) / link;
        ASSERT_TRUE(fs::is_symlink(copied)) << link;
        // Each copied link keeps its text exactly, relative or absolute.
        EXPECT_EQ(fs::read_symlink(copied).string(), text) << link;
    }
    EXPECT_EQ(*ReadWholeFile(dir.file("target/100/sub/b.txt")), "b");
    // The link in the way was replaced by its source, a link, while a.txt stays a plain file.
    EXPECT_FALSE(fs::is_symlink(dir.file("target/100/a.txt")));
    EXPECT_FALSE(HasTemporaryFiles(target));
}

TEST_F(CopyWindowFixture, ALinkThatCannotBeMadeIsAFailedFile) {
    dir.write("workshop/100/a.txt", "a");
    ASSERT_EQ(::symlink("a.txt", dir.file("workshop/100/link").c_str()), 0);
    // A folder with contents where the link should go cannot be replaced by it.
    dir.write("target/100/link/inside.txt", "in the way");
    addRow(1, "100");
    open(CopyVariant::Main);

    startInto(target);
    ASSERT_TRUE(finished());
    // The plain file is copied and the link counts as the one failed file.
    EXPECT_EQ(progressBox.value, Summary(1, 1));
    EXPECT_TRUE(
        resultBox.value.ends_with("\r\n失败文件：\r\n1." + JoinPath(workshop, "100/link") + "\r\n"))
        << resultBox.value;
    EXPECT_FALSE(HasTemporaryFiles(target));
}

// A tree whose small files are copied before one large file that takes several chunks.
class StoppedCopyFixture : public CopyWindowFixture {
  protected:
    void SetUp() override {
        CopyWindowFixture::SetUp();
        // Three small files copied first.
        for (const char* name : {"a", "b", "c"}) {
            dir.write(std::string("workshop/100/sub/") + name + ".txt", name);
        }
        // Forty MiB, so the copy is still inside this file when the fixture stops pumping.
        dir.write("workshop/100/big.bin", Bytes(std::size_t{40} << 20, 'g'));
        // Old contents that a stopped copy must leave in place.
        dir.write("target/100/big.bin", "the old copy");
        addRow(1, "100");
        open(CopyVariant::Main);
        poster.setLockstep(true);
        startInto(target);
        // Within the large file: the worker now waits for its next change to be shown.
        ASSERT_TRUE(poster.pumpUntil(
            [this] { return overallBar.value == 3 && fileBar.value > 0 && fileBar.value < 100; }));
    }

    // The large file keeps its old contents, finished small files stay, and no temporary file
    // remains.
    void expectNoCutFile() {
        EXPECT_EQ(*ReadWholeFile(dir.file("target/100/big.bin")), "the old copy");
        EXPECT_EQ(*ReadWholeFile(dir.file("target/100/sub/b.txt")), "b");
        EXPECT_FALSE(HasTemporaryFiles(target));
    }
};

TEST_F(StoppedCopyFixture, AStopEndsBetweenChunksAndReportsWhatWasCopied) {
    // Yes to the stop question.
    dialogs.answers.push_back(true);
    EXPECT_TRUE(engine->askToStop());
    EXPECT_EQ(dialogs.asked.back().kind, "yesno");
    // Releases the worker so it can reach the next point between chunks and stop.
    poster.setLockstep(false);
    ASSERT_TRUE(finished());
    expectNoCutFile();
    // Three copied, none failed, reported with the stopped wording.
    EXPECT_EQ(progressBox.value, Summary(3, 0, "复制已停止！"));
    EXPECT_TRUE(resultBox.value.ends_with("\r\n\r\n" + Summary(3, 0, "复制已停止！")));
}

// A close, a restore or a stop signal asks the window's commands to stop, and the copy is one of
// them: it ends between two chunks, reports what it copied, and only then leaves the host idle.
TEST_F(StoppedCopyFixture, TheWindowsStopReachesTheCopyAndTheHostIdlesAfterItsSummary) {
    // No to the forced-close question keeps the window open.
    dialogs.answers.push_back(false);
    EXPECT_FALSE(engine->mayClose());
    EXPECT_EQ(dialogs.asked.back().text, "正在复制文件中，是否强制关闭？");
    EXPECT_EQ(dialogs.asked.back().kind, "yesno");
    dialogs.answers.push_back(true);
    EXPECT_TRUE(engine->mayClose());
    EXPECT_TRUE(engine->running());  // the window stops it, with its other commands
    EXPECT_EQ(host.running(), 1);

    std::string shownWhenIdle;
    // Captures the result box at the moment the host goes idle, to prove the summary came first.
    host.onIdle([&] { shownWhenIdle = resultBox.value; });
    host.requestStop();
    poster.setLockstep(false);
    // The host's running count reaching zero marks the end.
    ASSERT_TRUE(poster.pumpUntil([this] { return host.running() == 0; }));
    expectNoCutFile();
    const std::string summary = Summary(3, 0, "复制已停止！");
    EXPECT_TRUE(shownWhenIdle.ends_with("\r\n\r\n" + summary)) << shownWhenIdle;
    EXPECT_EQ(progressBox.value, summary);
    EXPECT_FALSE(engine->running());
    EXPECT_TRUE(button.enabled);
}

// A window destroyed under its copy (the program ending at once) still leaves its host's count
// right, once and only once, whenever the copy's posted end would come.
TEST_F(StoppedCopyFixture, AnEngineThatGoesDuringItsCopyEndsItInTheHost) {
    // Without lockstep the worker no longer waits for each change to be pumped.
    poster.setLockstep(false);
    engine.reset();
    // Destroying the engine takes it off the host's count at once.
    EXPECT_EQ(host.running(), 0);
    // Running the copy's posted end afterwards must not change the count again.
    poster.pumpWaiting();
    EXPECT_EQ(host.running(), 0);
    expectNoCutFile();
}

}  // namespace
}  // namespace kestavel

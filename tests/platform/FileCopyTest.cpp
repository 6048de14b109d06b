/*
 * Checks CopyFileInChunks, CopyLink and PercentDone against files made in a fresh TempDir for each
 * test. Each copy test sets up source and target with the TempDir helpers or raw POSIX calls, then
 * runs the copy with an optional progress callback and stop token. It then checks the result code,
 * the target's bytes, mode or link text, and that the directory listing holds only the expected
 * names. Progress is captured by Recorder into a Calls vector, so the order and bounds of the
 * (done, total) pairs can be checked after the copy returns.
 */
#include "platform/FileCopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// Bytes that differ from position to position, so a chunk written twice or out of place shows.
std::string Pattern(std::size_t size) {
    // Starts zeroed, so size 0 gives an empty string; every byte is then overwritten by the loop.
    std::string bytes(size, '\0');
    // A fixed nonzero seed keeps the pattern the same on every run; a zero state would stay zero
    // under the shifts and give all-zero bytes.
    std::uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        // Three shift-and-xor steps advance the 32-bit state, and its low eight bits become the
        // byte, so the bytes vary along the string.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

using Calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// The callback holds calls by reference, so it must not outlive the vector; each test keeps that
// vector on its stack for the whole copy.
CopyProgress Recorder(Calls& calls) {
    return [&calls](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); };
}

TEST(FileCopy, CopiesEverySizeWholeAndReportsProgressUpToTheTotal) {
    test::TempDir dir;
    // The sizes are empty, one byte, one 4096-byte block, and 9 MiB plus 3, which is odd and so
    // leaves a short final chunk for any power-of-two chunk size.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, (std::size_t{9} << 20) + 3}) {
        const std::string contents = Pattern(size);
        // from.bin is rewritten and to.bin reused on every round, so from the second size on the
        // copy replaces the target left by the previous round.
        const std::string from = dir.write("from.bin", contents);
        const std::string to = dir.file("to.bin");
        Calls calls;
        ASSERT_EQ(CopyFileInChunks(from, to, Recorder(calls)), CopyResult::Copied) << size;
        EXPECT_EQ(*ReadWholeFile(to), contents) << size;
        ASSERT_FALSE(calls.empty());
        // The first report is (0, total), made before any byte moves. For size 0 it is also the
        // last report, and PercentDone(0, 0) must give 100.
        EXPECT_EQ(calls.front(), std::make_pair(std::uint64_t{0}, std::uint64_t{size}));
        EXPECT_EQ(calls.back().first, size);
        EXPECT_EQ(PercentDone(calls.back().first, calls.back().second), 100) << size;
        // Done values must rise strictly, so no chunk is reported twice. An empty copy must report
        // only once, since a second (0, 0) would fail here.
        for (std::size_t i = 1; i < calls.size(); ++i) {
            EXPECT_GT(calls[i].first, calls[i - 1].first) << size;
        }
        // Nothing but the two files is left behind.
        EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 2u) << size;
    }
}

TEST(FileCopy, ReplacesAnExistingTargetAndKeepsModeAndWriteTime) {
    test::TempDir dir;
    const std::string from = dir.write("from.txt", "new contents");
    // The mode and write time are set by hand, so they can only show on the target if the copy
    // carries them over.
    ASSERT_EQ(::chmod(from.c_str(), 0640), 0);
    const utimbuf times{1444000000, 1444000000};
    ASSERT_EQ(::utime(from.c_str(), &times), 0);
    // The old target is longer than the new contents, so a copy that overwrote it without
    // truncating would leave a tail behind.
    const std::string to = dir.write("to.txt", "old contents that were longer");

    // An empty callback means no progress reports; the copy must still succeed.
    ASSERT_EQ(CopyFileInChunks(from, to, {}), CopyResult::Copied);
    EXPECT_EQ(*ReadWholeFile(to), "new contents");
    struct stat copied {};
    ASSERT_EQ(::stat(to.c_str(), &copied), 0);
    // Only the permission bits are compared, because st_mode also holds the file type.
    EXPECT_EQ(copied.st_mode & 0777, 0640u);
    EXPECT_EQ(copied.st_mtime, 1444000000);
}

TEST(FileCopy, AStopBetweenChunksRemovesTheTemporaryFileAndKeepsTheOldTarget) {
    test::TempDir dir;
    // The source is large enough that the first chunk is not the whole file, as the count of two
    // reports below requires.
    const std::string from = dir.write("big.bin", Pattern(std::size_t{12} << 20));
    const std::string to = dir.write("big-copy.bin", "old");
    std::stop_source stop;
    int calls = 0;
    // The start report (done 0) is let through; the stop is asked for on the first report after a
    // chunk has been written.
    const auto stopAfterFirstChunk = [&](std::uint64_t done, std::uint64_t) {
        ++calls;
        if (done > 0) stop.request_stop();
    };
    EXPECT_EQ(CopyFileInChunks(from, to, stopAfterFirstChunk, stop.get_token()),
              CopyResult::Stopped);
    EXPECT_EQ(calls, 2);  // the start and one chunk, no more
    // The old target keeps its bytes, and the listing of two names shows that the partly written
    // temporary file was removed.
    EXPECT_EQ(*ReadWholeFile(to), "old");
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 2u);

    // A stop asked for before the start touches nothing at all.
    const std::string fresh = dir.file("fresh.bin");
    EXPECT_EQ(CopyFileInChunks(from, fresh, {}, stop.get_token()), CopyResult::Stopped);
    EXPECT_FALSE(PathExists(fresh));
}

TEST(FileCopy, FailsWithoutLeavingAnythingForSourcesAndTargetsThatCannotServe) {
    test::TempDir dir;
    const std::string file = dir.write("file.txt", "x");
    const std::string folder = dir.makeFolder("folder");
    const std::string pipe = dir.file("pipe");
    // A FIFO with no writer would block a plain blocking open for reading; its case expects a
    // failure at once instead.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Each pair is one way to fail: a missing source, a directory source, a FIFO source, a target
    // in a missing folder, and a directory as the target.
    const std::pair<std::string, std::string> cases[] = {
        {dir.file("missing.txt"), dir.file("a.txt")},
        {folder, dir.file("b.txt")},
        {pipe, dir.file("c.txt")},  // fails at once instead of waiting for a writer
        {file, dir.file("no-such-folder/d.txt")},
        {file, folder},  // a folder is not replaced by a file
    };
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(CopyFileInChunks(from, to, {}), CopyResult::Failed) << from << " -> " << to;
    }
    // After all the failures only the three set-up entries remain, so no failed copy left a target
    // or a temporary file behind.
    auto left = ListDirectory(dir.path(), ListFilter::Everything);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file.txt", "folder", "pipe"}));
    EXPECT_TRUE(ListDirectory(folder, ListFilter::Everything).empty());
}

// A link is copied as the text it holds, whatever that names, and replaces what stood there.
TEST(FileCopy, CopiesALinkAsALinkNeverFollowingIt) {
    test::TempDir dir;
    // This link text is 601 bytes with a slash inside, which checks that long text is carried over
    // whole.
    const std::string longText = std::string(300, 'x') + "/" + std::string(300, 'y');
    const std::string folder = dir.makeFolder("folder");
    // The texts name an existing folder, a parent and a long path to nothing. The copy must give
    // each back unchanged, whatever it points to.
    for (const std::string& text : {std::string("folder"), std::string(".."), longText}) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string from = dir.file("link");
        // The link and the copy are removed first, so each round starts clean; errors from unlink
        // on the first round are ignored.
        const std::string to = dir.file("copy");
        ::unlink(from.c_str());
        ::unlink(to.c_str());
        ASSERT_EQ(::symlink(text.c_str(), from.c_str()), 0);
        // A regular file stands at the target, so every round checks that CopyLink replaces it.
        dir.write("copy", "a file in the way");
        ASSERT_EQ(CopyLink(from, to), CopyResult::Copied);
        EXPECT_EQ(std::filesystem::read_symlink(to).string(), text);
    }
    // These fail: a missing source, a source that is a plain file rather than a link, and a target
    // in a missing folder.
    EXPECT_EQ(CopyLink(dir.file("no-link"), dir.file("copy-2")), CopyResult::Failed);
    EXPECT_EQ(CopyLink(dir.write("plain", "x"), dir.file("copy-3")), CopyResult::Failed);
    EXPECT_EQ(CopyLink(dir.file("link"), dir.file("missing/copy")), CopyResult::Failed);
    // copy is left from the last loop round; none of copy-2, copy-3 or a missing folder may
    // appear.
    auto left = ListDirectory(dir.path(), ListFilter::Everything);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"copy", "folder", "link", "plain"}));
    EXPECT_TRUE(ListDirectory(folder, ListFilter::Everything).empty());
}

TEST(FileCopy, PercentIsRoundedDownAndAnEmptyFileIsDone) {
    const struct {
        std::uint64_t done, total;
        int percent;
    } cases[] = {{0, 0, 100}, {0, 10, 0}, {1, 3, 33}, {2, 3, 66}, {99, 100, 99}, {5, 5, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
    }
}

}  // namespace
}  // namespace kestavel

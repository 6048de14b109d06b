/*
 * Exercises the file helpers of platform/FileSystem.h, path lookup through GB18030-named folders,
 * and the wall-clock hour counts of platform/Clock.h. Tests that touch the disk make a TempDir and
 * check results by reading back, listing or calling stat. The time tests set file times with utime
 * and the zone with ZoneScope. ZoneScope changes the process-wide TZ and restores it on
 * destruction, so while it lives every local-time call in the process sees the test zone.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "platform/Clock.h"
#include "platform/Gb18030.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

TEST(FileSystem, ReadsWritesAndSizesFiles) {
    test::TempDir dir;
    const std::string file = dir.file("a.txt");
    // FileSize is negative for a missing path, and ReadWholeFile gives an empty optional rather
    // than an empty string.
    EXPECT_LT(FileSize(file), 0);
    EXPECT_FALSE(ReadWholeFile(file));
    // The length is given, so the text keeps its embedded NUL; this checks that writing and
    // reading do not stop at the first zero byte.
    ASSERT_TRUE(WriteWholeFile(file, std::string("ab\0c", 4)));
    EXPECT_EQ(FileSize(file), 4);
    EXPECT_EQ(*ReadWholeFile(file), std::string("ab\0c", 4));
    EXPECT_LT(FileSize(dir.path()), 0);  // a folder has no file size
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(PathExists(file));
    // A second delete of the same file reports failure, not success.
    EXPECT_FALSE(DeleteFile(file));
}

TEST(FileSystem, MoveRefusesAnExistingTarget) {
    test::TempDir dir;
    const std::string from = dir.write("from", "new");
    const std::string to = dir.write("to", "old");
    // MoveFile does not overwrite: both files stay as they were.
    EXPECT_FALSE(MoveFile(from, to));
    EXPECT_EQ(*ReadWholeFile(to), "old");
    EXPECT_TRUE(PathExists(from));

    const std::string moved = dir.file("moved");
    EXPECT_TRUE(MoveFile(from, moved));
    EXPECT_FALSE(PathExists(from));
    EXPECT_EQ(*ReadWholeFile(moved), "new");
    EXPECT_FALSE(MoveFile(dir.file("missing"), dir.file("elsewhere")));
}

TEST(FileSystem, ListsDirectoriesAndPatterns) {
    test::TempDir dir;
    dir.makeFolder("100");
    dir.makeFolder("200");
    dir.makeFolder(".hidden");
    dir.write("plain.txt", "x");
    dir.write("100_pic1.JPG", "x");

    // Names without a dot, such as 100, are still listed under "*.*", and the dot-named folder is
    // not hidden; plain files are left out.
    auto folders = ListDirectory(dir.path(), ListFilter::DirectoriesOnly, "*.*");
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{".hidden", "100", "200"}));

    // The pattern is in lower case and the file name in upper case, so this listing matches
    // without regard to case.
    auto pictures = ListDirectory(dir.path(), ListFilter::Everything, "100_pic*.jpg");
    EXPECT_EQ(pictures, (std::vector<std::string>{"100_pic1.JPG"}));

    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(ListDirectory(dir.file("missing"), ListFilter::Everything).empty());
}

TEST(FileSystem, TellsLinksFromWhatTheyPointTo) {
    test::TempDir dir;
    const std::string folder = dir.makeFolder("folder");
    const std::string file = dir.write("file", "x");
    // There are three links: to a folder, to a file and to nothing. Each must be reported as Link,
    // never as what it points to, and a plain file comes out as Other.
    ASSERT_EQ(::symlink(folder.c_str(), dir.file("folder-link").c_str()), 0);
    ASSERT_EQ(::symlink(file.c_str(), dir.file("file-link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("broken-link").c_str()), 0);

    std::map<std::string, EntryKind> kinds;
    ForEachDirectoryEntryKind(dir.path(), [&](std::string_view name, EntryKind kind) {
        kinds.emplace(std::string(name), kind);
    });
    EXPECT_EQ(kinds, (std::map<std::string, EntryKind>{{"broken-link", EntryKind::Link},
                                                       {"file", EntryKind::Other},
                                                       {"file-link", EntryKind::Link},
                                                       {"folder", EntryKind::Directory},
                                                       {"folder-link", EntryKind::Link}}));
}

// Folders named by GBK bytes (copied from a Chinese Windows) are found from their UTF-8 text.
TEST(FileSystem, APathIsTakenByTheNamesItHasOnDisk) {
    test::TempDir dir;
    // The GB18030 bytes of these names differ from their UTF-8, as checked below, so a lookup that
    // used the given text as it is would miss the folders.
    const std::string workshop = "创意工坊";
    const std::string item = "道路";
    const std::string gbkWorkshop = Utf8ToGb18030(workshop).bytes();
    const std::string gbkItem = Utf8ToGb18030(item).bytes();
    ASSERT_NE(gbkWorkshop, workshop);
    dir.makeFolder(gbkWorkshop);
    dir.makeFolder(gbkWorkshop + "/" + gbkItem);
    dir.makeFolder(gbkWorkshop + "/" + item);  // a UTF-8 name beside a GBK one is taken as it is
    dir.makeFolder("文件夹");
    const std::string root = dir.path();
    struct Case {
        std::string given;
        std::string found;
    };
    // Traced: a name stored as UTF-8 is found as it is. The UTF-8 workshop name resolves to its
    // GBK-named folder, with a trailing slash dropped. Under that folder the UTF-8 item wins over
    // its GBK twin. A missing folder leaves the rest of the path unchanged, and an empty path
    // stays empty.
    const std::vector<Case> cases = {
        {root + "/文件夹", root + "/文件夹"},
        {root + "/" + workshop, root + "/" + gbkWorkshop},
        {root + "/" + workshop + "/", root + "/" + gbkWorkshop},
        {root + "/" + workshop + "/" + item, root + "/" + gbkWorkshop + "/" + item},
        {root + "/" + gbkWorkshop + "/" + gbkItem, root + "/" + gbkWorkshop + "/" + gbkItem},
        {root + "/无此文件夹/" + item, root + "/无此文件夹/" + item},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathAsOnDisk(c.given), c.found) << c.given;
    // Only the GBK-named folder: its UTF-8 text finds it.
    dir.makeFolder(gbkWorkshop + "/" + Utf8ToGb18030("桥梁").bytes());
    // With no UTF-8 twin beside it, the lookup falls back to the GBK-named entry.
    EXPECT_EQ(PathAsOnDisk(root + "/" + workshop + "/桥梁"),
              root + "/" + gbkWorkshop + "/" + Utf8ToGb18030("桥梁").bytes());
}

TEST(FileSystem, MatchesWildcards) {
    // ? matches exactly one character, so "a?" fails on "a"; * matches any run of characters, dots
    // included.
    EXPECT_TRUE(MatchesWildcard("anything", "*"));
    EXPECT_TRUE(MatchesWildcard("1_pic12.jpg", "1_pic*.jpg"));
    EXPECT_TRUE(MatchesWildcard("ab", "a?"));
    EXPECT_FALSE(MatchesWildcard("a", "a?"));
    EXPECT_FALSE(MatchesWildcard("1_pic12.jpeg", "1_pic*.jpg"));
    EXPECT_TRUE(MatchesWildcard("a.b.c", "*.c"));
}

TEST(FileSystem, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath("/w", "1"), "/w/1");
    EXPECT_EQ(JoinPath("/w/", "1"), "/w/1");
    // An empty base gives the name alone, with no leading separator.
    EXPECT_EQ(JoinPath("", "1"), "1");
}

TEST(FileSystem, CreatesOneLevel) {
    test::TempDir dir;
    EXPECT_TRUE(CreateDirectory(dir.file("one")));
    // Creating a directory that exists counts as success, but a missing parent is not made, so
    // two/three fails.
    EXPECT_TRUE(CreateDirectory(dir.file("one")));
    EXPECT_FALSE(CreateDirectory(dir.file("two/three")));
}

TEST(FileSystem, FindsItsOwnExecutableDirectory) {
    const std::string folder = ExecutableDirectory();
    EXPECT_TRUE(IsDirectory(folder));
    // The directory comes without a trailing slash, so it can be passed straight to JoinPath.
    EXPECT_NE(folder.back(), '/');
}

}  // namespace
}  // namespace kestavel

namespace kestavel {
namespace {

TEST(FileSystem, WritesAtomicallyAndReplacesInOneStep) {
    test::TempDir dir;
    const std::string file = dir.write("picture.jpg", "old");
    // The write replaces the existing file, and the listing shows that no temporary file is left
    // beside it.
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(*ReadWholeFile(file), "new");
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything),
              std::vector<std::string>{"picture.jpg"});
    // Seen like any other file afterwards, not private as a temporary file would be.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomically(dir.file("new.jpg"), "x"));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("new.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_TRUE(DeleteFile(dir.file("new.jpg")));
    // A target in a missing folder fails, and only picture.jpg stays in the directory.
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/picture.jpg"), "x"));
    EXPECT_EQ(ListDirectory(dir.path(), ListFilter::Everything).size(), 1u);

    const std::string other = dir.write("other.jpg", "other");
    // Unlike MoveFile, ReplaceFile overwrites the target and removes the source.
    EXPECT_TRUE(ReplaceFile(other, file));
    EXPECT_EQ(*ReadWholeFile(file), "other");
    EXPECT_FALSE(PathExists(other));
}

TEST(FileSystem, CountsWholeHoursSinceTheLastWrite) {
    test::TempDir dir;
    const std::string file = dir.write("f", "x");
    // A file stamped in the future counts as new.
    const std::pair<long, std::int64_t> cases[] = {
        {59 * 60, 0}, {61 * 60, 1}, {48 * 3600, 48}, {-30, 0}, {-5 * 3600, 0}};
    // Traced: 59 minutes ago gives 0 whole hours, 61 minutes gives 1 and 48 hours gives 48; times
    // 30 seconds or 5 hours ahead give 0, not a negative count.
    for (const auto& [secondsAgo, hours] : cases) {
        const std::time_t when = std::time(nullptr) - secondsAgo;
        utimbuf times{when, when};
        ASSERT_EQ(::utime(file.c_str(), &times), 0);
        // The tests run in UTC, where the wall clock counts the time elapsed.
        EXPECT_EQ(WallClockHoursSinceLastWrite(file), hours) << secondsAgo;
    }
    // A missing file gives an empty result, not zero.
    EXPECT_FALSE(WallClockHoursSinceLastWrite(dir.file("missing")));
}

// Sets the process's time zone for one test.
class ZoneScope {
  public:
    // Any TZ already set is kept so the destructor can put it back. tzset makes the C library
    // reread TZ; without it, local-time calls would keep the old zone.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the earlier TZ, or removes it if it was unset before, and then rereads it.
    ~ZoneScope() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Not copyable, since two copies would each restore TZ on destruction.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

  private:
    // Empty when TZ was unset at construction.
    std::optional<std::string> old_;
};

// timegm reads the fields as UTC, unlike mktime, so the result does not depend on the zone
// ZoneScope sets. The year and month are turned into tm's offsets from 1900 and from January.
std::time_t Utc(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return ::timegm(&parts);
}

TEST(Clock, WallClockHoursFollowTheLocalClockAcrossDaylightSavingChanges) {
    // Central European time, its changes written out so that no zone database is needed.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        std::time_t from;
        std::time_t to;
        std::int64_t hours;
    };
    // The last case gives -1 for one minute back, so counts are floored rather than cut toward
    // zero. 10:00 to 10:59 gives 0, and two days and an hour gives 49.
    const Case cases[] = {
        // 01:30 CET to 04:30 CEST: two hours elapse, the clock moves three.
        {Utc(2024, 3, 31, 0, 30), Utc(2024, 3, 31, 2, 30), 3},
        // 02:30 CEST to 03:30 CET: two hours elapse, the clock moves one.
        {Utc(2024, 10, 27, 0, 30), Utc(2024, 10, 27, 2, 30), 1},
        {Utc(2024, 7, 1, 10, 0), Utc(2024, 7, 1, 10, 59), 0},
        {Utc(2024, 7, 1, 10, 0), Utc(2024, 7, 3, 11, 0), 49},
        {Utc(2024, 12, 31, 23, 0), Utc(2025, 1, 1, 1, 0), 2},  // across the year's end
        {Utc(2024, 7, 1, 10, 0), Utc(2024, 7, 1, 9, 59), -1},  // stamped in the future
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallClockHoursBetween(c.from, c.to), c.hours) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace kestavel

/*
 * Wraps POSIX calls and std::filesystem in small path routines that report failure by their
 * result. A file meant to replace another is made under a random hidden name beside its target by
 * MakeBeside and then renamed over it, so readers see either the old file or the whole new one.
 * Folder listings all go through ForEachRawEntry, which drops "." and ".." and passes on the type
 * readdir gives; callers fall back to stat or lstat when that type is unknown or a link.
 * PathAsOnDisk rebuilds a UTF-8 path part by part, taking GB18030 bytes for parts that exist on
 * disk only under those.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/Clock.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace fs = std::filesystem;

std::string JoinPath(std::string_view left, std::string_view right) {
    // An empty left part would otherwise become "/right" and turn a relative path absolute.
    if (left.empty()) return std::string(right);
    std::string joined(left);
    const char separator = static_cast<char>(fs::path::preferred_separator);
    // A separator is added only when missing: "a/" and "b" give "a/b", and "/" and "b" give "/b",
    // never a doubled separator.
    if (joined.back() != separator) joined += separator;
    joined += right;
    return joined;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link pointing at nothing counts as missing; an empty path is
    // refused without a system call.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string PathAsOnDisk(const std::string& path) {
    // An empty path, or one that already exists as written, is returned at once without walking
    // its parts.
    if (path.empty() || PathExists(path)) return path;
    // An absolute path keeps its leading "/" so the rebuilt path stays absolute; a relative one
    // starts empty, and JoinPath then yields the first part alone.
    std::string found = path.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        start = end + 1;
        // Empty parts from "//" or a trailing "/" are skipped: "/a//b/" walks only "a" and "b",
        // and the rebuilt path has neither doubled nor trailing separators.
        if (part.empty()) continue;
        const std::string asText = JoinPath(found, part);
        CatalogueText bytes;
        // Each part is looked for under the folder found so far, which may already be a GB18030
        // name: first by its UTF-8 bytes, then by their GB18030 encoding.
        if (PathExists(asText)) {
            found = asText;
        } else if (TryUtf8ToGb18030(part, bytes) && PathExists(JoinPath(found, bytes.bytes()))) {
            found = JoinPath(found, bytes.bytes());
        } else {
            // One part missing both ways gives back the whole original path, never a
            // half-converted one.
            return path;
        }
    }
    return found;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t FileSize(const std::string& path) {
    struct stat info {};
    // -1 for an empty path, a missing one, or anything but a regular file; because stat follows
    // links, a link to a file reports the file's size.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // A folder or a missing path gives nothing rather than an empty string.
    if (!IsDirectory(path) && PathExists(path)) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string contents((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
            // Only a hard read error (badbit) discards what was read; reaching the end of the file
            // is not a failure.
            if (!in.bad()) return contents;
        }
    }
    return std::nullopt;
}

bool WriteWholeFile(const std::string& path, std::string_view contents) {
    // The file is truncated on opening, so a write that fails partway leaves it shortened rather
    // than as it was; WriteFileAtomically is the all-or-nothing form.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    // The state is read after close, so a failure to flush the last buffered bytes is reported as
    // well.
    return static_cast<bool>(out);
}

bool DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

namespace {

// Tries unique names beside target until `make` makes one; make answers as open(2) does, so a
// taken name (EEXIST) tries the next and any other failure ends the search.
template <typename Make>
auto MakeBeside(const std::string& target, std::string& path, Make make) {
    // A bare name has an empty parent; "." keeps the temporary in the same folder as the target,
    // so the later rename stays within one file system.
    std::string folder = fs::path(target).parent_path().string();
    if (folder.empty()) folder = ".";
    // One generator per thread, seeded once from random_device; names can still collide, and
    // O_EXCL or symlink's EEXIST settles that.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Holds the last answer of make; after 100 taken names it is the last EEXIST failure.
    decltype(make(path)) made{};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".kestavel-";
        // kLetters ends in a NUL, so sizeof - 1 leaves the 36 letters and digits; a name looks
        // like ".kestavel-a7k2m0qz.part".
        for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        path = JoinPath(folder, name + ".part");
        made = make(path);
        // errno is read straight after make, before any other call can change it.
        if (made >= 0 || errno != EEXIST) return made;
    }
    return made;
}

}  // namespace

int CreateFileBeside(const std::string& target, std::string& path) {
    // Not mkstemp: its files are private to the user, and the file made here is to be seen like
    // any other once renamed, with the permissions the user's umask gives.
    return MakeBeside(target, path, [](const std::string& name) {
        // O_EXCL makes a taken name fail with EEXIST instead of opening the existing file, which
        // is what drives the retry; 0666 is reduced by the umask.
        return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

bool CreateLinkBeside(const std::string& target, const std::string& text, std::string& path) {
    return MakeBeside(target, path, [&text](const std::string& name) {
               // symlink answers 0 or -1 with errno, so the same test in MakeBeside applies to it.
               return ::symlink(text.c_str(), name.c_str());
           }) == 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::string temporary;
    // The descriptor only claims the name; it is closed at once and the file is written again by
    // path.
    const int fd = CreateFileBeside(path, temporary);
    if (fd < 0) return false;
    ::close(fd);
    // A failed write or rename removes the temporary, so no ".part" file is left behind and the
    // target is untouched.
    if (!WriteWholeFile(temporary, contents) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    // rename replaces an existing target in one step; both names must be on the same file system.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MoveFile(const std::string& from, const std::string& to) {
    // link + unlink refuses an existing target atomically where rename would replace it.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    // link fails where the file system has no hard links or the names lie on different file
    // systems; an existing target or a missing source then ends the move before rename is tried.
    if (PathExists(to) || !PathExists(from)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkOrCopyFile(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    // After a failed link, an existing target is refused; otherwise the bytes are copied,
    // copy_options::none also refusing an existing target.
    if (PathExists(to)) return false;
    std::error_code error;
    // The error_code overload reports failure through its result and `error` instead of throwing.
    return fs::copy_file(from, to, fs::copy_options::none, error) && !error;
}

std::optional<std::int64_t> WallClockHoursSinceLastWrite(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link's age is that of the file it points to.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    // A file stamped in the future (a clock set back, a copy from another machine) is new, not
    // of a negative age that no hour window admits.
    return std::max<std::int64_t>(0, WallClockHoursBetween(info.st_mtime, std::time(nullptr)));
}

bool CreateDirectory(const std::string& path) {
    // A path that already exists succeeds only if it is a folder, so a plain file of that name
    // gives false; new folders get 0777 less the umask.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    return IsDirectory(path);
}

namespace {
char FoldAscii(char c) {
    // Only A–Z are changed; every other byte passes through as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The raw entries of a folder with the type readdir gives (DT_UNKNOWN on some file systems).
bool ForEachRawEntry(const std::string& folder,
                     const std::function<void(std::string_view name, unsigned char type)>& visit) {
    // closedir runs on every exit, including an exception thrown out of visit.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The name points into readdir's buffer and is valid only during the call; ListDirectory
        // copies it into a string.
        visit(name, entry->d_type);
    }
    return true;
}
}  // namespace

// ASCII letters match either case, as users' picture files come as .jpg and .JPG alike.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // The two match-all patterns skip the loop; a name without a dot also matches "*.*".
    if (pattern == "*" || pattern == "*.*") return true;
    // Iterative match with one backtrack point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // A star first matches nothing: remember it and go on in the pattern alone.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // After a mismatch the last star takes one more name character and the pattern resumes
            // just after it. For "ab.jpg" against "*.JPG" the star grows to "a" and then "ab"
            // before ".JPG" matches ".jpg".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool ForEachDirectoryEntry(const std::string& folder, ListFilter filter, std::string_view pattern,
                           const std::function<void(std::string_view name)>& visit) {
    return ForEachRawEntry(folder, [&](std::string_view name, unsigned char type) {
        if (!MatchesWildcard(name, pattern)) return;
        if (filter == ListFilter::DirectoriesOnly) {
            bool isDir = type == DT_DIR;
            // An unknown type, or a link, is settled by stat, which follows links, so a link to a
            // folder is listed as a folder.
            if (type == DT_UNKNOWN || type == DT_LNK) isDir = IsDirectory(JoinPath(folder, name));
            if (!isDir) return;
        }
        visit(name);
    });
}

bool CanListDirectory(const std::string& folder) {
    // Only whether opendir succeeds matters; the folder is closed again at once.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    return dir != nullptr;
}

void ForEachDirectoryEntryKind(
    const std::string& folder,
    const std::function<void(std::string_view name, EntryKind kind)>& visit) {
    ForEachRawEntry(folder, [&](std::string_view name, unsigned char type) {
        // readdir's type describes the entry itself, so DT_LNK marks a link whatever it points to.
        if (type == DT_DIR) return visit(name, EntryKind::Directory);
        if (type == DT_LNK) return visit(name, EntryKind::Link);
        if (type != DT_UNKNOWN) return visit(name, EntryKind::Other);
        struct stat own {};
        // lstat, not stat, so a link is reported as a link; an entry that vanished or cannot be
        // read is reported as Other.
        if (::lstat(JoinPath(folder, name).c_str(), &own) != 0) {
            return visit(name, EntryKind::Other);
        }
        if (S_ISDIR(own.st_mode)) return visit(name, EntryKind::Directory);
        visit(name, S_ISLNK(own.st_mode) ? EntryKind::Link : EntryKind::Other);
    });
}

std::vector<std::string> ListDirectory(const std::string& folder, ListFilter filter,
                                       std::string_view pattern) {
    std::vector<std::string> names;
    // For an unreadable folder visit is never called and the list stays empty.
    ForEachDirectoryEntry(folder, filter, pattern,
                          [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::string ExecutableDirectory() {
    std::error_code error;
    // On Linux /proc/self/exe is a link to the running executable; failing that, the current
    // working folder is given, or an empty string if that too cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error).string();
    return exe.parent_path().string();
}

}  // namespace kestavel

/*
 * Makes a uniquely named folder under the system temporary folder, builds paths and files below
 * it, and removes the whole tree on destruction.
 */
#include "support/TempDir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Clock.h"

namespace kestavel::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kestavel-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the created folder's path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // The error_code overload ignores a failed removal instead of throwing from the destructor.
    fs::remove_all(path_, error);
}

std::string TempDir::file(std::string_view name) const {
    return (fs::path(path_) / name).string();
}

std::string TempDir::makeFolder(std::string_view relative) const {
    fs::path folder = fs::path(path_) / relative;
    fs::create_directories(folder);
    return folder.string();
}

std::string TempDir::write(std::string_view relative, std::string_view contents) const {
    fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    // Binary mode writes the contents byte for byte.
    std::ofstream out(target, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return target.string();
}

std::optional<LocalDateTime> LastWriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return ToLocal(info.st_mtime);
}

}  // namespace kestavel::test

/*
 * Turns the settings file into a WorkshopSettings. read loads the whole file and passes it to
 * parse, which splits off the first two lines and converts each to UTF-8. The folder line is also
 * tested against the disk when its bytes fit both encodings; the prefix line only gets the UTF-8
 * validity test.
 */
#include "catalogue/WorkshopSettings.h"

#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

std::string_view TakeLine(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // With no LF left the rest becomes empty, so each further call, such as for a missing line,
    // yields empty text.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string ToUnicode(std::string_view line) {
    if (IsValidUtf8(line)) return std::string(line);
    return Gb18030ToUtf8(CatalogueText::fromBytes(std::string(line)));
}

// Many GB18030 byte runs also read as valid UTF-8: the reading that names an existing folder wins,
// UTF-8 when both or neither do.
std::string FolderToUnicode(std::string_view line) {
    if (!IsValidUtf8(line)) return ToUnicode(line);
    const std::string asUtf8(line);
    if (IsDirectory(asUtf8)) return asUtf8;
    const std::string asGb18030 = Gb18030ToUtf8(CatalogueText::fromBytes(asUtf8));
    return IsDirectory(asGb18030) ? asGb18030 : asUtf8;
}

}  // namespace

WorkshopSettings WorkshopSettings::parse(const std::string& contents) {
    std::string_view rest = contents;
    WorkshopSettings settings;
    settings.workshopFolder = FolderToUnicode(TakeLine(rest));
    settings.pagePrefix = ToUnicode(TakeLine(rest));
    return settings;
}

std::optional<WorkshopSettings> WorkshopSettings::read(const std::string& path) {
    auto contents = ReadWholeFile(path);
    // An unreadable file gives nothing, while an empty file still parses to two empty fields.
    if (!contents) return std::nullopt;
    return parse(*contents);
}

}  // namespace kestavel

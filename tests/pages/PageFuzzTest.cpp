// Random pages against a plain re-statement of the page rules: the page reader, the marker
// search and the extractions (information, preview address, categories and update date) must
// agree with it on any bytes (long lines, no line ends, truncated UTF-8, markers in any letter
// case, old and today's page forms), and must never read outside their buffers (run the suite
// from a -DKESTAVEL_SANITIZE=ON build to check that). Each test is bounded in count and in time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pages/CategoryReading.h"
#include "pages/PageDocument.h"
#include "pages/PageExtraction.h"
#include "pages/StatsDate.h"
#include "platform/FileSystem.h"
#include "platform/FoldedSearch.h"
#include "platform/Gb18030.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

using Clock = std::chrono::steady_clock;
// Each randomized test stops taking new rounds once this much wall time has passed, even when its
// count cap is not yet reached.
constexpr auto kTimeBudget = std::chrono::seconds(4);
constexpr int kLeastRounds = 1000;

// --- The rules, stated the plain way: split into lines, then search every line from the start.

std::vector<std::string> PlainLines(const std::string& bytes) {
    // Splits on '\n' only and drops one '\r' right before it. A '\r' anywhere else stays in the
    // line, a last piece without '\n' is still a line, and a final '\n' adds no empty line.
    // Example: "a\r\nb\rc" gives {"a", "b\rc"}, "\n\n" gives {"", ""}, and an empty buffer gives
    // no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        std::size_t end = i;
        // The end > start test keeps the '\r' check inside the current line, so an empty first
        // line never reads before index 0.
        if (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(bytes.substr(start, end - start));
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Folds ASCII capitals only, so bytes of 0x80 and above, as in UTF-8, must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t PlainFind(const std::string& line, std::string_view marker) {
    // Returns the 1-based position of the first case-folded match and 0 for none, so 0 can mean
    // "absent" while 1 is a hit. An empty marker matches at 1. Example: PlainFind("xAbc", "ab") is
    // 2.
    if (marker.size() > line.size()) return 0;
    for (std::size_t at = 0; at + marker.size() <= line.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < marker.size() && same; ++i) {
            same = Lower(line[at + i]) == Lower(marker[i]);
        }
        if (same) return at + 1;
    }
    return 0;
}

std::string PlainPiece(const std::string& line, long long start, long long count) {
    const auto length = static_cast<long long>(line.size());
    // Takes count bytes from the 1-based start, clipped at the line end, and is empty when start
    // lies outside the line or count is not positive. Example: "abcdef" with start 3 and count 10
    // gives "cdef", and with start 7 gives "".
    if (start < 1 || start > length || count <= 0) return {};
    return line.substr(static_cast<std::size_t>(start - 1),
                       static_cast<std::size_t>(std::min(count, length - start + 1)));
}

long long Len(const std::string& line) {
    return static_cast<long long>(line.size());
}

// The index of the first line holding the marker anywhere in it, or -1 when no line does.
int FirstHolding(const std::vector<std::string>& lines, std::string_view marker) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (PlainFind(lines[i], marker) != 0) return static_cast<int>(i);
    }
    return -1;
}

// Removes leading spaces and tabs only; trailing blanks stay.
std::string PlainStripped(const std::string& line) {
    std::size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
    return line.substr(first);
}

// The bytes after the first `open` up to the first `close` after it; empty when either is missing.
std::string PlainBetween(const std::string& line, std::string_view open, std::string_view close) {
    const std::size_t p = PlainFind(line, open);
    if (p == 0) return {};
    // The close marker is searched only after the open one ends. Example: in "<a>x</a>" the open
    // "<a>" is at 1, rest is "x</a>", the close is at 2, and the result is "x".
    const std::string rest = line.substr(p - 1 + open.size());
    const std::size_t end = PlainFind(rest, close);
    return end == 0 ? std::string() : rest.substr(0, end - 1);
}

// Returns the first non-empty name, so lines holding the breadcrumb link with nothing between its
// two parts are passed over.
std::string PlainBreadcrumbAuthor(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string name =
            PlainBetween(line, "/myworkshopfiles/?appid=255710\">", "'s Workshop</a>");
        if (!name.empty()) return name;
    }
    return {};
}

// Restates the information reader line by line: liveness, then author from three sources in turn,
// then the optional title and description. Each text that is found is converted to GB18030. A
// field whose marker never appears keeps its default.
ModInformation PlainInformation(const std::string& bytes, bool wantTitle, bool wantDescription) {
    const std::vector<std::string> lines = PlainLines(bytes);
    ModInformation info;
    // The removed-item forms count up to and with the first line holding the description box.
    const int box = FirstHolding(lines, "<div class=\"detailBox altFooter\">");
    // A removed-item form counts only when its first line is at or before the box line, or
    // anywhere when the page has no box.
    const auto stands = [&lines, box](std::string_view form) {
        const int line = FirstHolding(lines, form);
        return line >= 0 && (box < 0 || line <= box);
    };
    // Live needs the session marker somewhere on the page, and neither removed-item form may
    // stand.
    info.live = FirstHolding(lines, "var session_id") >= 0 &&
                !stands("<title>Steam Community :: Error</title>") &&
                !stands("There was a problem accessing the item.");
    std::string author;
    const int authorLine = FirstHolding(lines, "<div class=\"linkAuthor\">");
    if (authorLine >= 0) {
        const std::string& line = lines[static_cast<std::size_t>(authorLine)];
        const auto p = static_cast<long long>(PlainFind(line, "appid=255710\">"));
        // The 14-byte marker starts at p, so p + 14 is the first byte after it, and the count
        // leaves out the line's last 16 bytes, the length of "</a></div></div>". Example: a
        // 60-byte line with p = 10 yields 21 bytes, bytes 24 through 44.
        if (p > 0) author = PlainPiece(line, p + 14, Len(line) - p - 29);
    }
    if (author.empty()) author = PlainBreadcrumbAuthor(lines);
    // The friend-block fallback runs only when no linkAuthor line exists at all, so a linkAuthor
    // line whose cut is empty still blocks it.
    if (author.empty() && authorLine < 0) {
        const int fallback = FirstHolding(lines, "<div class=\"friendBlockContent\">");
        if (fallback >= 0 && static_cast<std::size_t>(fallback) + 1 < lines.size()) {
            const std::string next = PlainStripped(lines[static_cast<std::size_t>(fallback) + 1]);
            // Takes the line after the friend block with its leading blanks removed and drops its
            // last four bytes, so a line of four bytes or fewer gives an empty author.
            author = PlainPiece(next, 1, Len(next) - 4);
        }
    }
    info.author = Utf8ToGb18030(author);
    if (wantTitle) {
        const int title = FirstHolding(lines, "<title>Steam Workshop :: ");
        const int current = FirstHolding(lines, "<title>Steam Workshop::");
        std::string text;
        if (title >= 0) {
            const std::string& line = lines[static_cast<std::size_t>(title)];
            // The cut assumes the 25-byte marker begins the line. Text starts at byte 26, and the
            // count leaves out the last 8 bytes, the length of "</title>". A marker further in is
            // still cut from byte 26.
            text = PlainPiece(line, 26, Len(line) - 33);
        }
        // The spaceless form is read only when the older cut yields nothing.
        if (text.empty() && current >= 0) {
            text = PlainBetween(lines[static_cast<std::size_t>(current)],
                                "<title>Steam Workshop::", "</title>");
        }
        // The title stays at its default when neither form appears, and becomes empty text when a
        // form appears but nothing is cut.
        if (title >= 0 || current >= 0) info.title = Utf8ToGb18030(text);
    }
    if (wantDescription) {
        const int marker = FirstHolding(lines, "<div class=\"detailBox altFooter\">");
        if (marker >= 0) {
            // The description sits two lines below the box, and a missing line reads as empty.
            // Text starts after the first "\">" and the count drops the line's last 6 bytes.
            // Without "\">", the field is an empty CatalogueText.
            const auto second = static_cast<std::size_t>(marker) + 2;
            const std::string line = second < lines.size() ? lines[second] : std::string();
            const auto p = static_cast<long long>(PlainFind(line, "\">"));
            info.description =
                p > 0 ? Utf8ToGb18030(PlainPiece(line, p + 2, Len(line) - p - 7)) : CatalogueText();
        }
    }
    return info;
}

std::string PlainAddress(const std::string& bytes) {
    const std::string_view marker = "<link rel=\"image_src\" href=\"";
    const std::vector<std::string> lines = PlainLines(bytes);
    for (const std::string& line : lines) {
        // In the first pass, only a line that begins with the 28-byte marker, in any case, is
        // read. The address is bytes 29 onward less the last 20, the length of "?imw=200&imh=200\"
        // />", so a 48-byte line gives nothing. The break ends this pass at its first such line
        // either way.
        if (line.size() >= marker.size() && PlainFind(line.substr(0, marker.size()), marker) == 1) {
            const std::string address = PlainPiece(line, 29, Len(line) - 48);
            if (!address.empty()) return address;
            break;
        }
    }
    // In the second pass, the first line that starts with the marker after leading blanks decides
    // the result. The address is read up to the first '?' or '"', and is empty when neither
    // follows.
    for (const std::string& line : lines) {
        const std::string link = PlainStripped(line);
        if (link.size() >= marker.size() && PlainFind(link.substr(0, marker.size()), marker) == 1) {
            const std::string rest = link.substr(marker.size());
            const std::size_t end = rest.find_first_of("?\"");
            return end == std::string::npos ? std::string() : rest.substr(0, end);
        }
    }
    return {};
}

CategoryReading PlainCategories(const std::string& bytes, int year) {
    const std::vector<std::string> lines = PlainLines(bytes);
    CategoryReading reading;
    // A full workshopTags div is looked for first, then any line carrying that class, such as one
    // that also has a data-panel attribute; the chosen line is handed to CutTags.
    int tags = FirstHolding(lines, "<div class=\"workshopTags\">");
    if (tags < 0) tags = FirstHolding(lines, "class=\"workshopTags\"");
    if (tags >= 0) {
        CutTags(lines[static_cast<std::size_t>(tags)], reading);
    } else if (FirstHolding(lines, "Mod\">Mod</a>") >= 0) {
        reading.mainCategory = "Mod";
    } else if (FirstHolding(lines, "Map\">Map</a>") >= 0) {
        reading.mainCategory = "Map";
    } else if (FirstHolding(lines, "SaveGame\">SaveGame</a>") >= 0) {
        reading.mainCategory = "SaveGame";
    }
    // Every stats container is read. Its date comes from two lines below and is replaced by the
    // line three below when that also reads as a date. Later containers override earlier ones, and
    // a container in the last two lines ends the search.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (PlainFind(lines[i], "<div class=\"detailsStatsContainerRight\">") == 0) continue;
        if (i + 2 >= lines.size()) break;
        auto date = ReadStatsDate(CutDescription(lines[i + 2]), year);
        if (i + 3 < lines.size()) {
            if (auto updated = ReadStatsDate(CutDescription(lines[i + 3]), year)) date = updated;
        }
        if (date) reading.updateDate = date;
        // Together with the loop's ++i, the search resumes at line i + 3.
        i += 2;  // reading goes on after the Posted line
    }
    return reading;
}

// --- Random pages built from the pieces that matter: markers in any case, line ends, UTF-8
// (whole and cut short), long runs without a line end and plain noise.

const std::vector<std::string>& Tokens() {
    // Built on the first call and shared by every later one; RandomCase flips letters in copies,
    // not here.
    static const std::vector<std::string> tokens = {
        "var session_id",
        "<div class=\"linkAuthor\">",
        "appid=255710\">",
        "<div class=\"friendBlockContent\">",
        "<title>Steam Workshop :: ",
        "</title>",
        "<div class=\"detailBox altFooter\">",
        "\">",
        "<link rel=\"image_src\" href=\"",
        "?imw=200&imh=200\" />",
        "</a></div></div>",
        "<br>",
        "</div>",
        "\n",
        "\r\n",
        "\r",
        "\t",
        "中文",
        "\xE4\xB8",          // a character cut short
        "\xF0\x9F\x9A\xA6",  // a character with a four-byte form
        "\xFF\xFE",
        "Road Signs",
        "Someone",
        "<link rel",
        "var sess",
        // Today's forms.
        "<title>Steam Workshop::",
        "/myworkshopfiles/?appid=255710\">",
        "'s Workshop</a>",
        "<title>Steam Community :: Error</title>",
        "There was a problem accessing the item.",
        " ",
        "?",
        "\"",
        // Tags and stats.
        "<div class=\"workshopTags\">",
        "<div data-panel=\"{}\" class=\"workshopTags\">",
        "<span class=\"workshopTagsTitle\">",
        "Title\">",
        ":&nbsp;",
        "<a href=",
        "</a>",
        "Mod\">Mod</a>",
        "Map\">Map</a>",
        "SaveGame\">SaveGame</a>",
        "<div class=\"detailsStatsContainerRight\">",
        "<div class=\"detailsStatRight\">",
        "3 Oct @ 2:05pm",
        // Whole parts, so that tags lines and stats boxes that give values are common.
        "<div class=\"workshopTags\"><span class=\"workshopTagsTitle\">Mod:&nbsp;</span>"
        "<a href=\"u\">Road</a>, <a href=\"v\">Rail</a></div>",
        "\n<div class=\"detailsStatsContainerRight\">\n\t<div>1 MB</div>\n"
        "\t<div class=\"detailsStatRight\">3 Oct @ 2:05pm</div>\n",
        "<div class=\"detailsStatRight\">21 Mar, 2023 @ 5:18am</div>\n",
        "<div class=\"detailsStatRight\">Mar 4 @ 12:41am</div>\r\n",
    };
    return tokens;
}

std::string RandomCase(std::string text, std::mt19937_64& random) {
    for (char& c : text) {
        // Each ASCII letter flips case one time in three. Other bytes are untouched, so multi-byte
        // characters stay intact.
        if (random() % 3 == 0) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string RandomPage(std::mt19937_64& random, std::size_t targetSize) {
    std::string page;
    const auto& tokens = Tokens();
    while (page.size() < targetSize) {
        // Tokens come in 3 of 8 draws and newlines in 2 (cases 6 and 7). Raw bytes, letter runs
        // and long lines take 1 each, and case 5 adds a line only one time in 64.
        switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                page += RandomCase(tokens[random() % tokens.size()], random);
                break;
            case 3:
                for (int i = static_cast<int>(random() % 12); i > 0; --i) {
                    // Up to 11 bytes of any value, so stray '\r', NUL and invalid UTF-8 all turn
                    // up.
                    page += static_cast<char>(random() % 256);
                }
                break;
            case 4:
                // A run of 0 to 199 copies of one lowercase letter.
                page.append(random() % 200, static_cast<char>('a' + random() % 26));
                break;
            case 5:
                // Now and then a long line, longer than a reading block.
                if (random() % 64 == 0) page.append(20000 + random() % 150000, 'L');
                break;
            default:
                page += "\n";
                break;
        }
    }
    // Cutting to the exact size can split the last token, a multi-byte character or a "\r\n" pair.
    // A target of 0 gives an empty page.
    page.resize(targetSize);
    return page;
}

void ExpectSame(const ModInformation& got, const ModInformation& want, const std::string& page) {
    // Only the size is streamed, because pages reach hundreds of kilobytes. These asserts return
    // from this helper alone, so callers check HasFatalFailure.
    ASSERT_EQ(got.live, want.live) << page.size();
    ASSERT_EQ(got.author, want.author) << page.size();
    ASSERT_EQ(got.title, want.title) << page.size();
    ASSERT_EQ(got.description, want.description) << page.size();
}

void ExpectSame(const CategoryReading& got, const CategoryReading& want, const std::string& page) {
    ASSERT_EQ(got.mainCategory, want.mainCategory) << page.size();
    ASSERT_EQ(got.details, want.details) << page.size();
    ASSERT_EQ(got.updateDate, want.updateDate) << page.size();
}

// Every reader looks at each line a bounded number of times, however many markers a line holds:
// the bytes it walks to find lines stay within a fixed multiple of the page.
void ExpectLinear(const PageDocument& page, const std::string& bytes) {
    // The 16-fold bound allows no walking at all on an empty page.
    EXPECT_LE(page.lineBytesWalked(), 16 * bytes.size()) << bytes.size();
}

void CheckPage(const std::string& bytes, std::unique_ptr<PageDocument> (*open)(const std::string&),
               std::mt19937_64& random) {
    // Title and description are each requested three times in four, so the skipped branches are
    // covered too.
    const bool wantTitle = random() % 4 != 0;
    const bool wantDescription = random() % 4 != 0;
    // Each reader gets a freshly opened document, so each one starts at the first line and each
    // walked count covers that reader alone.
    auto page = open(bytes);
    ASSERT_NE(page, nullptr);
    const ModInformation want = PlainInformation(bytes, wantTitle, wantDescription);
    ExpectSame(ReadModInformation(*page, wantTitle, wantDescription), want, bytes);
    ExpectLinear(*page, bytes);
    page = open(bytes);
    // Liveness of the plain information does not depend on the two request flags, so it serves as
    // the expected value here.
    ASSERT_EQ(IsLivePage(*page), want.live);
    page = open(bytes);
    ASSERT_EQ(ExtractPreviewAddress(*page), PlainAddress(bytes));
    ExpectLinear(*page, bytes);
    page = open(bytes);
    ExpectSame(ReadCategoriesAndDate(*page, 2015), PlainCategories(bytes, 2015), bytes);
    ExpectLinear(*page, bytes);
    // ExpectSame's asserts leave only that helper, so this check stops the remaining steps after a
    // failure.
    if (::testing::Test::HasFatalFailure()) return;
    page = open(bytes);
    std::vector<std::string> lines;
    std::string_view line;
    while (page->nextLine(line)) lines.emplace_back(line);
    // The document's own line walk must match PlainLines, including its '\r' handling and the
    // missing empty last line.
    ASSERT_EQ(lines, PlainLines(bytes));
    ExpectLinear(*page, bytes);
}

std::unique_ptr<PageDocument> InMemory(const std::string& bytes) {
    return PageDocument::fromBytes(bytes);
}

// Points at a folder only while the on-disk test runs; OnDisk dereferences it, so it works only
// inside that test.
std::string* g_fuzzFolder = nullptr;

std::unique_ptr<PageDocument> OnDisk(const std::string& bytes) {
    const std::string path = JoinPath(*g_fuzzFolder, "fuzz.info.txt");
    // Every page overwrites the same file before it is opened.
    WriteWholeFile(path, bytes);
    return PageDocument::open(path);
}

TEST(PageFuzz, SmallPagesInMemoryAgreeWithThePlainRules) {
    // A fixed seed makes every run repeat the same pages, which matters since failures report only
    // the page size.
    std::mt19937_64 random(20240611);
    const auto start = Clock::now();
    int pages = 0;
    for (; pages < 6000 && Clock::now() - start < kTimeBudget; ++pages) {
        // Pages of 0 to 1499 bytes, up to 6000 of them within the time budget.
        const std::string bytes = RandomPage(random, random() % 1500);
        CheckPage(bytes, InMemory, random);
        if (HasFatalFailure()) return;
    }
    // At least 201 pages must fit into the budget.
    EXPECT_GT(pages, 200);
}

TEST(PageFuzz, LargePagesOnDiskAcrossReadingBlocks) {
    test::TempDir dir;
    std::string folder = dir.path();
    g_fuzzFolder = &folder;
    std::mt19937_64 random(77);
    const auto start = Clock::now();
    int pages = 0;
    for (; pages < 120 && Clock::now() - start < kTimeBudget; ++pages) {
        // Pages of 20000 to 419999 bytes, read back from a file.
        const std::string bytes = RandomPage(random, 20000 + random() % 400000);
        CheckPage(bytes, OnDisk, random);
        // A break rather than return, so the global folder pointer is still cleared below.
        if (HasFatalFailure()) break;
    }
    g_fuzzFolder = nullptr;
    EXPECT_GT(pages, 5);
}

// Pages with no line end at all, and pages of only line ends.
TEST(PageFuzz, DegenerateShapes) {
    std::mt19937_64 random(5);
    // Each size is used for a page of only newlines, and for a page of only '\r' with no line end,
    // which is one line. It is also used for all '<' and for the link marker with size 'x' bytes
    // and no line end. The last is the box line followed by size newlines, whose line two below
    // the box is missing for sizes 0 to 2.
    for (std::size_t size : {0u, 1u, 2u, 13u, 14u, 15u, 31u, 32u, 33u, 47u, 48u, 49u, 4096u}) {
        CheckPage(std::string(size, '\n'), InMemory, random);
        CheckPage(std::string(size, '\r'), InMemory, random);
        CheckPage(std::string(size, '<'), InMemory, random);
        // With 28 marker bytes plus size, the first pass cuts size - 20 bytes. Example: size 33
        // yields 13 'x' bytes, while size 15 yields nothing, and the second pass then finds no '?'
        // or '"' and returns empty too.
        std::string marker = "<link rel=\"image_src\" href=\"" + std::string(size, 'x');
        CheckPage(marker, InMemory, random);
        CheckPage("<div class=\"detailBox altFooter\">" + std::string(size, '\n'), InMemory,
                  random);
    }
}

TEST(PageFuzz, MarkerKernelAgreesWithAPlainSearchInExactBuffers) {
    std::mt19937_64 random(99);
    const auto start = Clock::now();
    int rounds = 0;
    // At least kLeastRounds, however loaded the machine; more while the budget lasts.
    for (; rounds < 40000 && (rounds < kLeastRounds || Clock::now() - start < kTimeBudget);
         ++rounds) {
        const auto& tokens = Tokens();
        // One marker in five is a run of 1 to 3 copies of 'a', 'b' or 'c', whose self-overlap
        // makes partial matches restart often; the others are page tokens.
        std::string marker =
            random() % 5 == 0 ? std::string(1 + random() % 3, static_cast<char>('a' + random() % 3))
                              : tokens[random() % tokens.size()];
        const std::size_t size = random() % 200;
        // Exactly sized, so a sanitizer sees any byte read past the end.
        std::unique_ptr<char[]> haystack(new char[size == 0 ? 1 : size]);
        std::string copy;
        for (std::size_t i = 0; i < size; ++i) {
            // Three bytes in four come from the marker, so partial and full matches are frequent;
            // the rest are any byte.
            char c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : marker[random() % marker.size()];
            if (random() % 3 == 0) c = RandomCase(std::string(1, c), random)[0];
            haystack[i] = c;
            copy += c;
        }
        // The 1-based position from PlainFind maps to the pointer offset expected - 1, and no
        // match must give nullptr.
        const char* hit = FindFolded(haystack.get(), haystack.get() + size, marker);
        const std::size_t expected = PlainFind(copy, marker);
        if (expected == 0) {
            ASSERT_EQ(hit, nullptr) << copy << " / " << marker;
        } else {
            ASSERT_EQ(hit, haystack.get() + expected - 1) << copy << " / " << marker;
        }
    }
}

// Several markers at once, often with the same first and last bytes at the same distance (which
// share one test in the search): the earliest hit, and at it the lowest marker index, must be
// what a plain search finds.
TEST(PageFuzz, MultiMarkerKernelAgreesWithAPlainSearchInExactBuffers) {
    std::mt19937_64 random(1234);
    const auto start = Clock::now();
    int rounds = 0;
    const std::string alphabet = "aAbB=\"x";
    // At least kLeastRounds, however loaded the machine; more while the budget lasts.
    for (; rounds < 40000 && (rounds < kLeastRounds || Clock::now() - start < kTimeBudget);
         ++rounds) {
        // Between 1 and kMaxMarkersAtOnce markers per round.
        const std::size_t count = 1 + random() % kMaxMarkersAtOnce;
        std::vector<std::string> markers;
        const std::size_t length = 2 + random() % 6;
        for (std::size_t i = 0; i < count; ++i) {
            // Mostly one length and the same end bytes, so that anchors coincide.
            std::string marker(random() % 4 == 0 ? 1 + random() % 8 : length, 'a');
            for (char& c : marker) c = alphabet[random() % alphabet.size()];
            // Two in three markers of the shared length start with '=' and end with 'a' or 'A', so
            // their first and last bytes agree up to case.
            if (random() % 3 != 0 && marker.size() == length) {
                marker.front() = '=';
                marker.back() = random() % 2 ? 'a' : 'A';
            }
            markers.push_back(marker);
        }
        const std::vector<std::string_view> views(markers.begin(), markers.end());
        const std::size_t size = random() % 300;
        std::unique_ptr<char[]> haystack(new char[size == 0 ? 1 : size]);
        std::string copy;
        for (std::size_t i = 0; i < size; ++i) {
            const std::string& from = markers[random() % markers.size()];
            // Four bytes in five are copied from a random marker, and the rest come from the
            // alphabet.
            char c = random() % 5 == 0 ? alphabet[random() % alphabet.size()]
                                       : from[random() % from.size()];
            if (random() % 3 == 0) c = RandomCase(std::string(1, c), random)[0];
            haystack[i] = c;
            copy += c;
        }
        // 99 is no valid index, so a hit reported without setting which fails the comparison.
        std::size_t which = 99;
        const char* hit =
            FindFoldedAny(haystack.get(), haystack.get() + size, views.data(), count, &which);
        std::size_t expected = 0;
        std::size_t expectedWhich = 0;
        // Positions are tried in order, and at each one the markers in index order, so the
        // earliest start wins and the lowest index breaks a tie. PlainFind == 1 on the suffix
        // means the marker starts exactly at that position.
        for (std::size_t at = 1; at <= size && expected == 0; ++at) {
            for (std::size_t i = 0; i < count; ++i) {
                if (PlainFind(copy.substr(at - 1), markers[i]) == 1) {
                    expected = at;
                    expectedWhich = i;
                    break;
                }
            }
        }
        if (expected == 0) {
            ASSERT_EQ(hit, nullptr) << copy;
        } else {
            ASSERT_EQ(hit, haystack.get() + expected - 1) << copy;
            ASSERT_EQ(which, expectedWhich) << copy;
        }
    }
}

}  // namespace
}  // namespace kestavel

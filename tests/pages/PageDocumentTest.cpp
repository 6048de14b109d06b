/*
 * Unit tests for the page-file layer beneath the page commands. They cover item folder and page
 * paths, the page address built from a prefix, the size rule for a failed download, and the
 * failure report text. Most cases test PageDocument, which reads a page from memory or from a file
 * in blocks and only as far as a search needs. Its nextLine, rewind and search methods return
 * lines as views with a next offset and a last flag. Marker searches fold ASCII letters only,
 * through FindMarker, OpensWithMarker and the FindFolded kernel, and Piece cuts lines by 1-based
 * byte positions.
 */
#include "catalogue/ItemFolder.h"
#include "pages/PageDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/FailureReport.h"
#include "pages/PageMarkers.h"
#include "platform/FileSystem.h"
#include "platform/FoldedSearch.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// Drains the document through nextLine, copying each view into a std::string at once so the result
// holds no views into the document.
std::vector<std::string> LinesOf(PageDocument& page) {
    std::vector<std::string> lines;
    std::string_view line;
    while (page.nextLine(line)) lines.emplace_back(line);
    return lines;
}

// Builds an in-memory document over the given bytes and drains it the same way.
std::vector<std::string> LinesOf(std::string bytes) {
    auto page = PageDocument::fromBytes(std::move(bytes));
    return LinesOf(*page);
}

using Lines = std::vector<std::string>;

// page() is folder/code/code.info.txt, and temporaryPage() puts ".info.tmp.txt" after the code in
// the same folder.
TEST(PagePaths, FolderFileAndAddress) {
    const CatalogueText code = CatalogueText::fromAscii("3000000001");
    EXPECT_EQ(ItemFolder("/w/content/255710", code).page(),
              "/w/content/255710/3000000001/3000000001.info.txt");
    EXPECT_EQ(ItemFolder("/w", code).temporaryPage(), "/w/3000000001/3000000001.info.tmp.txt");
    // Nothing is inserted between the prefix and the id, and nothing is encoded.
    EXPECT_EQ(PageAddress("http://127.0.0.1:8080/sharedfiles/filedetails/?id=", code),
              "http://127.0.0.1:8080/sharedfiles/filedetails/?id=3000000001");
    EXPECT_EQ(PageAddress("http://h/x/", code), "http://h/x/3000000001");
}

// -1 stands for no file. Any size of 3 bytes or fewer fails, and 4 bytes is the smallest that
// passes.
TEST(PageFailureRule, ThreeBytesOrFewerOrNoFileFail) {
    EXPECT_TRUE(IsFailedDownload(-1));
    EXPECT_TRUE(IsFailedDownload(0));
    EXPECT_TRUE(IsFailedDownload(3));
    EXPECT_FALSE(IsFailedDownload(4));
    EXPECT_FALSE(IsFailedDownload(150000));
}

TEST(PageLines, LineFeedEndsALineAndACarriageReturnBeforeItIsDropped) {
    EXPECT_EQ(LinesOf("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(LinesOf("a\n"), (Lines{"a"}));
    // A final line feed ends the last line without adding an empty one, so "a\n\n" gives "a" and a
    // single empty line.
    EXPECT_EQ(LinesOf("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(LinesOf(""), Lines{});
    EXPECT_EQ(LinesOf("\r\n"), (Lines{""}));
    // Only a carriage return right before a line feed is dropped.
    EXPECT_EQ(LinesOf("a\r"), (Lines{"a\r"}));
    // Trace: the first line is "a\r\r" before its line feed; only the last CR is dropped, leaving
    // "a\r". The CR in "b\rc" is not followed by a line feed and stays.
    EXPECT_EQ(LinesOf("a\r\r\nb\rc\n"), (Lines{"a\r", "b\rc"}));
    EXPECT_EQ(LinesOf("no line end at all"), (Lines{"no line end at all"}));
}

// After rewind, reading starts again from the first line and yields the same lines.
TEST(PageLines, RewindStartsAgain) {
    auto page = PageDocument::fromBytes("one\ntwo\n");
    EXPECT_EQ(LinesOf(*page), (Lines{"one", "two"}));
    page->rewind();
    EXPECT_EQ(LinesOf(*page), (Lines{"one", "two"}));
}

TEST(PageMarkerSearch, FirstOccurrenceOneBasedWithAsciiCaseFolded) {
    // The result is 1-based. The first "var session_id" starts at 0-based index 4, so 5 is
    // returned, and 0 means not found.
    EXPECT_EQ(FindMarker("abc var session_id var session_id", "var session_id"), 5u);
    EXPECT_EQ(FindMarker("VAR SESSION_ID = 1", "var session_id"), 1u);
    EXPECT_EQ(FindMarker("<DIV Class=\"LinkAuthor\">", "<div class=\"linkAuthor\">"), 1u);
    EXPECT_EQ(FindMarker("var session", "var session_id"), 0u);
    EXPECT_EQ(FindMarker("", "x"), 0u);
    // Only letters fold: '@' is not '`', '[' is not '{', and bytes above 127 stand as they are.
    EXPECT_EQ(FindMarker("a`b", "a@b"), 0u);
    EXPECT_EQ(FindMarker("{x", "[x"), 0u);
    EXPECT_EQ(FindMarker("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"), 0u);
    EXPECT_EQ(FindMarker("\xC3\xA9T\xC3\xA9", "\xC3\xA9t\xC3\xA9"), 1u);
}

// The marker must start at byte 0 of the line, case folded. A leading tab fails, and so does a
// line shorter than the marker.
TEST(PageMarkerSearch, OpensWithMarker) {
    EXPECT_TRUE(
        OpensWithMarker("<LINK REL=\"IMAGE_SRC\" HREF=\"x", "<link rel=\"image_src\" href=\""));
    EXPECT_FALSE(
        OpensWithMarker("\t<link rel=\"image_src\" href=\"x", "<link rel=\"image_src\" href=\""));
    EXPECT_FALSE(OpensWithMarker("<link", "<link rel"));
}

// Piece(line, start, length) counts start from 1 and clips length at the end of the line. A start
// of 0 or below, a start past the end, or a length of 0 or less yields an empty string.
TEST(PagePiece, CutsByOneBasedBytePositions) {
    EXPECT_EQ(Piece("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Piece("abcdef", 5, 10), "ef");  // cut short at the end of the line
    EXPECT_EQ(Piece("abcdef", 6, 1), "f");
    EXPECT_EQ(Piece("abcdef", 7, 1), "");
    EXPECT_EQ(Piece("abcdef", 0, 3), "");
    EXPECT_EQ(Piece("abcdef", -1, 3), "");
    EXPECT_EQ(Piece("abcdef", 1, 0), "");
    EXPECT_EQ(Piece("abcdef", 1, -5), "");
    EXPECT_EQ(Piece("", 1, 1), "");
}

TEST(PageFailureReport, ListsNumbersAndCodesJoinedByFullWidthCommas) {
    FailureList failures;
    failures.add("5", "111");
    failures.add("9", "222");
    EXPECT_EQ(FailureReport(kDownloadFailedHeading, failures),
              "\r\n\r\n其中下载失败2个，序号是：\r\n5，9\r\n\r\n编码是：\r\n111，222");
    // 22 bytes are the two CRLFs (4) plus six 3-byte UTF-8 characters (18), which covers the
    // heading only.
    EXPECT_EQ(FailureReport(kRefreshFailedHeading, failures).substr(0, 22), "\r\n\r\n其中更新失败");
    // An empty list yields an empty string, which is why a result without failures has no failure
    // part.
    EXPECT_EQ(FailureReport(kDownloadFailedHeading, FailureList{}), "");
    FailureList one;
    one.add("12", "3000000001");
    EXPECT_EQ(FailureReport(kDownloadFailedHeading, one),
              "\r\n\r\n其中下载失败1个，序号是：\r\n12\r\n\r\n编码是：\r\n3000000001");
}

// open returns nullptr both for a missing path and for a folder. An existing empty file opens and
// yields no lines.
TEST(PageDocumentFile, MissingFileOrFolderCannotBeOpened) {
    test::TempDir dir;
    EXPECT_EQ(PageDocument::open(dir.file("none.info.txt")), nullptr);
    EXPECT_EQ(PageDocument::open(dir.makeFolder("folder.info.txt")), nullptr);
    auto empty = PageDocument::open(dir.write("empty.info.txt", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LinesOf(*empty), Lines{});
}

// Lines that run across the reader's block boundaries come out whole.
TEST(PageDocumentFile, LinesAcrossBlocksAndLongLines) {
    test::TempDir dir;
    std::string bytes;
    Lines expected;
    for (int i = 0; bytes.size() < 400 * 1024; ++i) {
        // Line lengths cycle through i*37 % 3001 (0 to 3000 bytes) plus the index digits. Every
        // third line ends in CRLF, so line ends fall at many offsets within the blocks.
        std::string line(static_cast<std::size_t>(i * 37 % 3001), static_cast<char>('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line);
        bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    // One line longer than every block, and a last line without a line feed.
    const std::string huge(300 * 1024, 'h');
    bytes += huge + "\r\n";
    expected.push_back(huge);
    bytes += "var SESSION_id tail";
    expected.push_back("var SESSION_id tail");

    auto page = PageDocument::open(dir.write("p.info.txt", bytes));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LinesOf(*page), expected);

    // A fresh document on the same file, so the search starts from the beginning and reads on to
    // the marker in the final line.
    auto searched = PageDocument::open(dir.file("p.info.txt"));
    auto hit = searched->findFirst("var session_id");
    ASSERT_TRUE(hit);
    EXPECT_EQ(searched->text(hit->line), "var SESSION_id tail");
    EXPECT_EQ(hit->position, 1u);
    // The hit is on the last line, which has no line feed, so last is set, no line follows, and
    // the whole file has been read.
    EXPECT_TRUE(hit->line.last);
    EXPECT_FALSE(searched->lineAfter(hit->line));
    EXPECT_EQ(searched->bytesRead(), bytes.size());
}

TEST(PageDocumentFile, ReadsOnlyAsFarAsASearchNeeds) {
    test::TempDir dir;
    std::string bytes = "<html>\n<link rel=\"image_src\" href=\"http://x/\">\n";
    while (bytes.size() < 600 * 1024) bytes += "<div class=\"filler\">text text text</div>\n";
    auto page = PageDocument::open(dir.write("p.info.txt", bytes));
    // The marker is on the second line, so the search stops after reading less than a quarter of
    // the 600 KiB. A search for an absent marker then has to read to the end.
    ASSERT_TRUE(page->findFirstOpening("<link rel=\"image_src\" href=\""));
    EXPECT_LT(page->bytesRead(), bytes.size() / 4);
    EXPECT_FALSE(page->findFirst("var session_id"));
    EXPECT_EQ(page->bytesRead(), bytes.size());
}

// The removed-item forms count only up to the description box, so the live rule reads a live
// page only as far as its box, whatever its comments after it quote; without a box it reads on.
TEST(PageDocumentFile, TheLiveRuleReadsALivePageOnlyUpToItsDescriptionBox) {
    test::TempDir dir;
    std::string bytes =
        "<head>\n\tvar session_id = \"0123\";\n</head>\n<div class=\"detailBox altFooter\">\n";
    while (bytes.size() < 600 * 1024) {
        bytes += "<div class=\"comment\">There was a problem accessing the item.</div>\n";
    }
    bytes += "<title>Steam Community :: Error</title>\n";
    auto page = PageDocument::open(dir.write("live.info.txt", bytes));
    EXPECT_TRUE(IsLivePage(*page));
    EXPECT_LT(page->bytesRead(), bytes.size() / 4);
    // 34 bytes is the whole box line, 33 bytes of the div plus its line feed. Without the box, the
    // reader goes on to the error title at the end, and the page is not live.
    bytes.erase(bytes.find("<div class=\"detailBox"), 34);
    page = PageDocument::open(dir.write("dead.info.txt", bytes));
    EXPECT_FALSE(IsLivePage(*page));
}

TEST(PageDocumentFile, ReadToEndAndTheLastWriteOfTheFile) {
    test::TempDir dir;
    std::string bytes;
    while (bytes.size() < 300 * 1024) bytes += "<div class=\"filler\">text text text</div>\n";
    const std::string path = dir.write("p.info.txt", bytes);
    auto page = PageDocument::open(path);
    ASSERT_TRUE(page);
    // After readToEnd, nextLine still yields every line from the start. Each filler line ends in a
    // line feed, so the number of lines equals the number of line feeds.
    page->readToEnd();
    EXPECT_EQ(page->bytesRead(), bytes.size());
    EXPECT_EQ(LinesOf(*page).size(),
              static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    ASSERT_TRUE(page->lastWriteTime());
    // A file-backed document reports the file's last write time, while an in-memory one reports
    // none.
    EXPECT_EQ(page->lastWriteTime(), test::LastWriteTime(path));
    EXPECT_FALSE(PageDocument::fromBytes(bytes)->lastWriteTime());
}

TEST(PageDocumentSearch, FindsEveryLineHoldingAnyOfSeveralMarkersInOnePass) {
    const std::string_view markers[] = {"<b>", "<i>"};
    auto page = PageDocument::fromBytes("x <I> <b>\n\n<B><b>\nnone\n<i>");
    std::vector<std::string> seen;
    std::size_t from = 0;
    // The loop resumes each search at line->next and stops on the last line. The empty line and
    // "none" are passed over, and "<I>" matches through case folding.
    while (auto line = page->findLineHoldingAny(markers, 2, from)) {
        seen.emplace_back(page->text(*line));
        if (line->last) break;
        from = line->next;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"x <I> <b>", "<B><b>", "<i>"}));
    EXPECT_FALSE(PageDocument::fromBytes("none\n<u>\n")->findLineHoldingAny(markers, 2, 0));
    // findNextAfter looks only in lines after the given one, so it skips the first line's own
    // second match and finds "<B><b>".
    auto next = page->findNextAfter("<b>", page->findFirst("<b>")->line);
    ASSERT_TRUE(next);
    EXPECT_EQ(page->text(next->line), "<B><b>");
    EXPECT_FALSE(page->findNextAfter("<b>", next->line));
}

TEST(PageDocumentSearch, FindsTheFirstLineHoldingTheMarker) {
    auto page = PageDocument::fromBytes(
        "<html>\r\n"
        "  <div class=\"x\">  <DIV class=\"LINKAUTHOR\"> first </div>\r\n"
        "<div class=\"linkAuthor\"> second\r\n");
    auto hit = page->findFirst("<div class=\"linkAuthor\">");
    ASSERT_TRUE(hit);
    EXPECT_EQ(page->text(hit->line),
              "  <div class=\"x\">  <DIV class=\"LINKAUTHOR\"> first </div>");
    // The prefix "  <div class=\"x\">  " is 19 bytes long, so the case-folded match starts at
    // 1-based position 20 on the line.
    EXPECT_EQ(hit->position, 20u);
    auto next = page->lineAfter(hit->line);
    ASSERT_TRUE(next);
    EXPECT_EQ(page->text(*next), "<div class=\"linkAuthor\"> second");
    // The page ends with a line feed: no line follows the last one.
    EXPECT_FALSE(page->lineAfter(*next));
    EXPECT_FALSE(page->findFirst("friendBlockContent"));
}

TEST(PageDocumentSearch, FindsTheFirstLineOpeningWithTheMarker) {
    const std::string marker = "<link rel=\"image_src\" href=\"";
    auto page = PageDocument::fromBytes(
        "\t<link rel=\"image_src\" href=\"tab\" />\n"
        "x <link rel=\"image_src\" href=\"inside\" />\n"
        "<LINK REL=\"IMAGE_SRC\" HREF=\"caps\" />\n"
        "<link rel=\"image_src\" href=\"later\" />\n");
    // By default a line must open with the marker at byte 0, so the tabbed and the "x " lines are
    // passed over and the upper-case line matches.
    auto line = page->findFirstOpening(marker);
    ASSERT_TRUE(line);
    EXPECT_EQ(page->text(*line), "<LINK REL=\"IMAGE_SRC\" HREF=\"caps\" />");
    EXPECT_FALSE(PageDocument::fromBytes(" " + marker)->findFirstOpening(marker));
    EXPECT_TRUE(PageDocument::fromBytes(marker)->findFirstOpening(marker));
    // After blanks and tabs, when asked; other bytes before it still do not count.
    auto indented = page->findFirstOpening(marker, PageDocument::Indent::Blanks);
    ASSERT_TRUE(indented);
    EXPECT_EQ(page->text(*indented), "\t<link rel=\"image_src\" href=\"tab\" />");
    EXPECT_TRUE(PageDocument::fromBytes(" \t " + marker)
                    ->findFirstOpening(marker, PageDocument::Indent::Blanks));
    EXPECT_FALSE(PageDocument::fromBytes("x\t" + marker)
                     ->findFirstOpening(marker, PageDocument::Indent::Blanks));
}

TEST(MarkerSearchKernel, AgreesWithAPlainSearchAtEveryAlignment) {
    const std::string marker = "<div class=\"detailBox altFooter\">";
    for (std::size_t size = 0; size < 120; ++size) {
        // The marker is placed at every seventh offset that fits, with every other byte
        // upper-cased. The filler cycles '<', '=', '>', so false starts on '<' occur all around
        // it.
        for (std::size_t at = 0; at + marker.size() <= size; at += 7) {
            // Exactly sized, so a read past the end is a sanitizer error.
            std::unique_ptr<char[]> haystack(new char[size == 0 ? 1 : size]);
            for (std::size_t i = 0; i < size; ++i) haystack[i] = static_cast<char>('<' + i % 3);
            for (std::size_t i = 0; i < marker.size(); ++i) {
                haystack[at + i] = static_cast<char>(i % 2 ? std::toupper(marker[i]) : marker[i]);
            }
            const char* hit = FindFolded(haystack.get(), haystack.get() + size, marker);
            ASSERT_EQ(hit, haystack.get() + at) << size << " " << at;
        }
        std::unique_ptr<char[]> plain(new char[size == 0 ? 1 : size]);
        for (std::size_t i = 0; i < size; ++i) plain[i] = '<';
        // A haystack made only of '<', the marker's first byte, must give no match at any size.
        EXPECT_EQ(FindFolded(plain.get(), plain.get() + size, marker), nullptr);
    }
}

}  // namespace
}  // namespace kestavel

/*
 * Checks the page readers on hand-built and fixture pages. It covers the fixed-width cut helpers
 * for title, author, description and preview address, the byte splitting of a description into
 * pieces, and the full readings of ModInformation and the preview address. The Extract and Address
 * helpers wrap raw bytes in a PageDocument and call ReadModInformation or ExtractPreviewAddress,
 * so each case runs from page bytes to the stored result. Expected values pin exact byte counts,
 * so a change to any prefix or suffix width fails here.
 */
#include "pages/PageExtraction.h"

#include <gtest/gtest.h>

#include <string>

#include "WorkshopPage.h"
#include "platform/Gb18030.h"
#include "support/CatalogueFixture.h"

namespace kestavel {
namespace {

using test::Stored;

// Title and description are wanted by default, so most cases read all three fields; the author is
// read whatever the flags say.
ModInformation Extract(std::string page, bool title = true, bool description = true) {
    auto document = PageDocument::fromBytes(std::move(page));
    return ReadModInformation(*document, title, description);
}

// Gives the preview address of the whole page, which comes from the first suitable image_src link
// line.
std::string Address(std::string page) {
    auto document = PageDocument::fromBytes(std::move(page));
    return ExtractPreviewAddress(*document);
}

TEST(TitleCut, RoadSignsAndTheThirtyThreeByteLine) {
    // CutTitle drops the 25-byte head "<title>Steam Workshop :: " and the 8-byte tail "</title>";
    // the 33-byte line below is exactly those two and so gives nothing.
    EXPECT_EQ(CutTitle("<title>Steam Workshop :: Road Signs</title>"), "Road Signs");
    const std::string empty = "<title>Steam Workshop :: </title>";
    ASSERT_EQ(empty.size(), 33u);
    EXPECT_EQ(CutTitle(empty), "");
    // One byte past 33 leaves one byte of title, "X"; "short" is under 33 bytes and gives an empty
    // title rather than a negative-length cut.
    EXPECT_EQ(CutTitle("<title>Steam Workshop :: X</title>"), "X");
    EXPECT_EQ(CutTitle("short"), "");
}

TEST(AuthorCut, MainWayFromTheAppIdMarkerToTheLastSixteenBytes) {
    // The name runs from just after the marker up to 16 bytes before the end, the length of
    // "</a></div></div>".
    EXPECT_EQ(CutAuthor("\t\t<div class=\"linkAuthor\"><a href=\"https://steamcommunity.com/id/"
                        "someone/myworkshopfiles/?appid=255710\">Someone</a></div></div>"),
              "Someone");
    // No "appid=255710\">" in the line: an empty author.
    EXPECT_EQ(CutAuthor("<div class=\"linkAuthor\"><a href=\"https://x/\">Someone</a></div></div>"),
              "");
    // The marker is found without regard to case, and the cut never reaches before it.
    EXPECT_EQ(CutAuthor("<div class=\"linkAuthor\">APPID=255710\">Ab</a></div></div>"), "Ab");
    // Here the marker ends the line, so a 16-byte tail would start inside the marker; the result
    // is empty instead of reaching back.
    EXPECT_EQ(CutAuthor("<div class=\"linkAuthor\">appid=255710\">"), "");
}

TEST(AuthorCut, FallbackIsTheNextLineWithoutItsLastFourBytes) {
    // The last four bytes are the "<br>" tag; a line of four bytes or fewer, such as "<br>" or
    // "ab", gives an empty author.
    EXPECT_EQ(CutFallbackAuthor("Someone<br>"), "Someone");
    EXPECT_EQ(CutFallbackAuthor("<br>"), "");
    EXPECT_EQ(CutFallbackAuthor("ab"), "");
}

TEST(DescriptionCut, FromTheFirstQuoteBracketToTheLastSixBytes) {
    // The text starts after the first "\">" of the line, here the one closing the id attribute,
    // and stops 6 bytes from the end, dropping "</div>".
    EXPECT_EQ(CutDescription("\t\t\t<div class=\"workshopItemDescription\" id=\"highlightContent\">"
                             "Line one<br>Line two</div>"),
              "Line one<br>Line two");
    EXPECT_EQ(CutDescription("<a b=\"c\">x\">y</div>"), "x\">y");  // the first "\">" counts
    // Without any "\">" there is no start, so the result is empty even though the "</div>" tail is
    // present.
    EXPECT_EQ(CutDescription("no marker here</div>"), "");
}

TEST(AddressCut, WithoutTheFirst28AndTheLast20Bytes) {
    const std::string line =
        "<link rel=\"image_src\" href=\"http://127.0.0.1:1/ugc/1/AB/"
        "?imw=200&imh=200\" />";
    // The 28-byte head is "<link rel=\"image_src\" href=\"" and the 20-byte tail is
    // "?imw=200&imh=200\" />", so only the address between them remains.
    EXPECT_EQ(CutPreviewAddress(line), "http://127.0.0.1:1/ugc/1/AB/");
    const std::string shortLine = "<link rel=\"image_src\" href=\"" + std::string(20, 'x');
    ASSERT_EQ(shortLine.size(), 48u);
    // 48 bytes are head plus tail alone, which leaves an empty address rather than a negative cut.
    EXPECT_EQ(CutPreviewAddress(shortLine), "");
    EXPECT_EQ(CutPreviewAddress(shortLine + "y"), "x");  // byte 29, the last 20 dropped
}

TEST(DescriptionSplit, SixHundredBytesFillThreePieces) {
    // Pieces hold 256 bytes each: 600 = 256 + 256 + 88, and the remaining five of the eight pieces
    // stay empty.
    const CatalogueText description = CatalogueText::fromBytes(std::string(600, 'd'));
    const DescriptionPieces pieces = SplitDescription(description);
    EXPECT_EQ(pieces[0].size(), 256u);
    EXPECT_EQ(pieces[1].size(), 256u);
    EXPECT_EQ(pieces[2].size(), 88u);
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(pieces[static_cast<std::size_t>(i)].empty()) << i;
}

TEST(DescriptionSplit, ExactByteBoundariesAndTheLimit) {
    // A double-byte character across the first boundary is split between the two pieces.
    std::string bytes(255, 'a');
    // Stored gives the two-byte stored form of the character. After 255 ASCII bytes its first byte
    // is byte 256 and ends piece 0, while its second byte sits alone in piece 1.
    bytes += Stored("道").bytes();
    const DescriptionPieces pieces = SplitDescription(CatalogueText::fromBytes(bytes));
    EXPECT_EQ(pieces[0].size(), 256u);
    EXPECT_EQ(pieces[1].size(), 1u);
    EXPECT_EQ(pieces[0].bytes().back(), Stored("道").bytes()[0]);
    // Past 2048 bytes the rest is lost.
    const DescriptionPieces full =
        SplitDescription(CatalogueText::fromBytes(std::string(3000, 'z')));
    // Eight pieces of 256 bytes hold 2048 bytes; 3000 bytes fill all eight, and the other 952 are
    // dropped.
    for (const CatalogueText& piece : full) EXPECT_EQ(piece.size(), 256u);
}

// Lines end in CRLF. The session_id line makes the page live, and the linkAuthor line gives the
// author. The description is read from the second line after the "detailBox altFooter" line, past
// the title line between them.
const char kLivePage[] =
    "<html>\r\n"
    "<title>Steam Workshop :: Road Signs</title>\r\n"
    "<script>\r\n"
    "\tvar session_id = \"0123\";\r\n"
    "</script>\r\n"
    "\t\t<div class=\"linkAuthor\"><a href=\"https://steamcommunity.com/id/someone/"
    "myworkshopfiles/?appid=255710\">Someone</a></div></div>\r\n"
    "\t\t<div class=\"detailBox altFooter\">\r\n"
    "\t\t\t<div class=\"workshopItemDescriptionTitle\">Description</div>\r\n"
    "\t\t\t<div class=\"workshopItemDescription\" id=\"highlightContent\">Adds signs.<br>Nice."
    "</div>\r\n"
    "</html>\r\n";

TEST(ModInformationPage, LivePageGivesAuthorTitleAndDescription) {
    const ModInformation info = Extract(kLivePage);
    EXPECT_TRUE(info.live);
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
    ASSERT_TRUE(info.title);
    EXPECT_EQ(*info.title, CatalogueText::fromAscii("Road Signs"));
    ASSERT_TRUE(info.description);
    EXPECT_EQ(*info.description, CatalogueText::fromAscii("Adds signs.<br>Nice."));
}

TEST(ModInformationPage, TitleAndDescriptionOnlyWhenWanted) {
    // With both flags false, the optional title and description stay unset, yet the author is
    // still read.
    const ModInformation info = Extract(kLivePage, false, false);
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
    EXPECT_FALSE(info.title);
    EXPECT_FALSE(info.description);
}

TEST(ModInformationPage, DeadPageStillGivesItsPieces) {
    std::string page = kLivePage;
    // Replacing the 14 bytes of "var session_id" removes the live marker, while the other fields
    // read the same as on a live page.
    page.replace(page.find("var session_id"), 14, "var other_name");
    const ModInformation info = Extract(page);
    EXPECT_FALSE(info.live);
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
    EXPECT_EQ(*info.title, CatalogueText::fromAscii("Road Signs"));
}

TEST(ModInformationPage, FallbackAuthorSomeoneWithAFourByteTag) {
    // With no linkAuthor line, the author is the line after "friendBlockContent" less its "<br>".
    // With no title or description marker, both optionals stay unset even though they were asked
    // for.
    const ModInformation info = Extract(
        "var session_id\n<div class=\"friendBlockContent\">\nSomeone<br>\n<span>Offline</span>\n");
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
    EXPECT_FALSE(info.title);
    EXPECT_FALSE(info.description);
}

TEST(ModInformationPage, FriendBlockContentOnTheLastLineGivesAnEmptyAuthor) {
    // With nothing after the marker line there is no line to cut, so the author is empty.
    EXPECT_TRUE(Extract("var session_id\n\t<div class=\"friendBlockContent\">").author.empty());
    // A line feed after it still leaves no line to follow.
    EXPECT_TRUE(Extract("var session_id\n\t<div class=\"friendBlockContent\">\r\n").author.empty());
}

TEST(ModInformationPage, TheMainWayWinsOverTheFallbackEvenWhenItGivesNothing) {
    // The linkAuthor line lacks the appid marker, so its cut is empty, and the friendBlockContent
    // line above is still not used.
    const ModInformation info = Extract(
        "<div class=\"friendBlockContent\">\nFallback<br>\n"
        "<div class=\"linkAuthor\"><a href=\"https://x/\">NoAppId</a></div></div>\n");
    EXPECT_TRUE(info.author.empty());
}

TEST(ModInformationPage, ATitleWithACharacterBeyondGbkKeepsItInItsFourByteForm) {
    // U+1F6A6 (vertical traffic light) has no GBK form; GB18030 writes it in four bytes.
    const ModInformation info = Extract(
        "<title>Steam Workshop :: Traffic \xF0\x9F\x9A\xA6 Lights</title>\n"
        "<div class=\"linkAuthor\">?appid=255710\">Someone</a></div></div>\n");
    ASSERT_TRUE(info.title);
    EXPECT_EQ(info.title->bytes(), "Traffic \x95\x30\x8F\x32 Lights");
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
}

TEST(ModInformationPage, ChineseTextIsConvertedToItsGbkBytes) {
    const ModInformation info = Extract(
        "<title>Steam Workshop :: 中式园林</title>\n"
        "<div class=\"linkAuthor\">appid=255710\">江南工作室</a></div></div>\n"
        "<div class=\"detailBox altFooter\">\n\n<div id=\"h\">一行<br>二行</div>\n");
    // The description follows a blank line, so the line two below the marker is the one read, and
    // its first "\">" closes the short div.
    EXPECT_EQ(*info.title, Stored("中式园林"));
    EXPECT_EQ(info.author, Stored("江南工作室"));
    EXPECT_EQ(*info.description, Stored("一行<br>二行"));
}

TEST(ModInformationPage, TruncatedUtf8KeepsTheTextWithAReplacementCharacter) {
    // The title ends in two bytes of a three-byte UTF-8 sequence. The broken sequence becomes one
    // replacement character, EF BF BD in UTF-8 once converted back, and the rest of the title is
    // kept.
    const ModInformation info = Extract("<title>Steam Workshop :: Road \xE4\xB8</title>\n");
    ASSERT_TRUE(info.title);
    EXPECT_EQ(Gb18030ToUtf8(*info.title), "Road \xEF\xBF\xBD");
}

TEST(ModInformationPage, DescriptionMarkerWithoutTwoLinesAfterItGivesAnEmptyDescription) {
    // Finding the description marker sets the optional even when the second line after it is
    // missing, so the value is present but empty; a page without the marker leaves it unset.
    const ModInformation info = Extract("<div class=\"detailBox altFooter\">\nonly one line\n");
    ASSERT_TRUE(info.description);
    EXPECT_TRUE(info.description->empty());
}

TEST(ModInformationPage, SixHundredByteDescription) {
    const std::string description(600, 'w');
    const ModInformation info =
        Extract("<div class=\"detailBox altFooter\">\n\n<div x=\"y\">" + description + "</div>\n");
    EXPECT_EQ(info.description->size(), 600u);
}

TEST(ModInformationPage, WorkshopFixturePage) {
    workshop::ItemPage item;
    item.description = std::string(600, 'x');
    item.previewBase = "http://127.0.0.1:1/ugc/1/AB/";
    const std::string bytes = workshop::BuildItemPage(item);
    // The fixture page is over 140 KiB, so each marker must be found deep inside a large page.
    EXPECT_GT(bytes.size(), 140u * 1024);
    const ModInformation info = Extract(bytes);
    EXPECT_TRUE(info.live);
    EXPECT_EQ(info.author, CatalogueText::fromAscii("Someone"));
    EXPECT_EQ(*info.title, CatalogueText::fromAscii("Road Signs"));
    EXPECT_EQ(info.description->size(), 600u);
    EXPECT_EQ(Address(bytes), "http://127.0.0.1:1/ugc/1/AB/");

    // Without the breadcrumb line, the creator block names the author.
    item.linkAuthor = false;
    // With linkAuthor off, the page has no breadcrumb author line, and the name set here must come
    // from the creator block.
    item.author = "Creator Only";
    EXPECT_EQ(Extract(workshop::BuildItemPage(item)).author,
              CatalogueText::fromAscii("Creator Only"));

    // The removed-item page reads as dead and yields no preview address.
    EXPECT_FALSE(Extract(workshop::BuildRemovedItemPage("9")).live);
    EXPECT_EQ(Address(workshop::BuildRemovedItemPage("9")), "");
}

TEST(PreviewAddressPage, ALineOpeningWithTheLinkComesBeforeAnIndentedOne) {
    const std::string tail = "?imw=200&imh=200\" />";
    // The uppercase link opens its line and still matches, because the tag is matched regardless
    // of case; its address is cut by the fixed 28- and 20-byte widths.
    EXPECT_EQ(Address("<html>\n<LINK REL=\"IMAGE_SRC\" HREF=\"http://a/b/" + tail + "\n"),
              "http://a/b/");
    // Alone, an indented link is read up to its query.
    EXPECT_EQ(Address("\t<link rel=\"image_src\" href=\"http://a/b/" + tail + "\n"), "http://a/b/");
    EXPECT_EQ(Address("    <link rel=\"image_src\" href=\"http://a/b/" + tail + "\n"),
              "http://a/b/");
    // The second, unindented link is chosen even though the tab-indented one comes first in the
    // page.
    EXPECT_EQ(Address("\t<link rel=\"image_src\" href=\"http://tab/" + tail +
                      "\n<link rel=\"image_src\" href=\"http://second/" + tail + "\n"),
              "http://second/");
    EXPECT_EQ(Address("no link here\n"), "");
}

TEST(PreviewAddressPage, TheAddressIsStoredAsItStands) {
    // Character references and non-ASCII bytes stay as they are in the page.
    const std::string address = "http://a/ugc/1/%E4%B8%AD&amp;\xE4\xB8\xAD/";
    // Percent escapes, "&amp;" and raw UTF-8 bytes are neither decoded nor converted, unlike title
    // and author text.
    EXPECT_EQ(Address("<link rel=\"image_src\" href=\"" + address + "?imw=200&imh=200\" />\r\n"),
              address);
}

TEST(PreviewAddressPage, A48ByteLinkLineGivesAnEmptyAddress) {
    // The first link line is head plus tail only, so its cut is empty. The later full line is not
    // tried, so the first line opening with the link decides the result even when it is empty.
    const std::string line = "<link rel=\"image_src\" href=\"" + std::string(20, 'q');
    ASSERT_EQ(line.size(), 48u);
    EXPECT_EQ(
        Address(line + "\n<link rel=\"image_src\" href=\"http://later/?imw=200&imh=200\" />\n"),
        "");
}

}  // namespace
}  // namespace kestavel

/*
 * Tests for ReadRequiredItems: each case builds a page as a string, reads it either from memory
 * through test::RequiredItemsOf or from a temporary file through PageDocument::open, and compares
 * the (id, name) pairs the reader gives, in order. The cases cover the panel's many markup forms,
 * pages cut short, files read in blocks, large hostile pages that must be read in one pass, and
 * inputs kept from fuzzing. The fuzzing inputs are replayed through the same rule checks the fuzz
 * target uses, RequiredItemsRuleBroken and BlockReadRuleBroken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequiredItemsRules.h"
#include "pages/PageDocument.h"
#include "pages/RequiredItems.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

// The id the reader must drop from its results. Page also links to it before the panel, and the
// temporary files are named after it.
constexpr const char* kOwnId = "3000000001";

using Items = std::vector<std::pair<std::string, std::string>>;

// Turns each RequiredItem into a pair so that EXPECT_EQ can compare and print whole lists; the
// reader's order is kept, and the id and name are moved out of the temporary vector.
Items Read(const std::string& page) {
    Items items;
    for (RequiredItem& item : test::RequiredItemsOf(page, kOwnId)) {
        items.emplace_back(std::move(item.id), std::move(item.name));
    }
    return items;
}

// A page around a panel: the page's head and description before it, its stats and comments
// after it, where links with ids stand too.
std::string Page(const std::string& panel, const std::string& lineEnd = "\n") {
    // The head holds "?id=111" in a script and the comment after the panel links to id 222; no
    // case expects either, so a passing case shows the reader takes links only from inside the
    // panel. lineEnd lets a case make the whole page CRLF.
    return "<html><head><title>Steam Workshop::Road Signs</title>" + lineEnd +
           "<script>var g_id = \"?id=111\";</script></head><body>" + lineEnd +
           "\t<a href=\"https://steamcommunity.com/sharedfiles/filedetails/?id=" + kOwnId +
           "\">Road Signs</a>" + lineEnd + panel + lineEnd +
           "\t<div class=\"commentthread_comment_text\">see <a "
           "href=\"https://steamcommunity.com/sharedfiles/filedetails/?id=222\">this</a></div>" +
           lineEnd + "</body></html>" + lineEnd;
}

// The panel as pages of 2017 to 2026 hold it, indented with tabs over many lines.
const std::string kTabbedPanel =
    "<div class=\"requiredItemsContainer\" id=\"RequiredItems\">\n"
    "\t<a href=\"https://steamcommunity.com/workshop/filedetails/?id=2418418862\" "
    "target=\"_blank\">\n"
    "\t\t<div class=\"requiredItem\">\n"
    "\t\t\t17th Ranger Battalion Gear Mod\t\t\t</div>\n"
    "\t</a>\n"
    "\t<a href=\"https://steamcommunity.com/sharedfiles/filedetails/?id=530771650\" "
    "target=\"_blank\">\n"
    "\t\t<div class=\"requiredItem\">\n"
    "\t\t\tPrefab Hook\t\t\t</div>\n"
    "\t</a>\n"
    "</div>";

// The "Required DLC" panel looks like the items' panel but for its id; its links carry ids of
// their own here, so only the panel's id can tell them apart.
const std::string kDlcPanel =
    "<div class=\"requiredItemsTitle\">Required DLC</div>\n"
    "<div class=\"requiredItemsContainer\" id=\"RequiredAppItems\">\n"
    "\t<a href=\"https://store.steampowered.com/app/1146930/?snr=1_5&id=1146930\">\n"
    "\t\t<div class=\"requiredItem\">Plazas &amp; Promenades</div>\n"
    "\t</a>\n"
    "</div>";

// Each case gives the exact list expected, so a missing item, an extra item or a wrong order fails
// it.
TEST(RequiredItems, PageForms) {
    struct Case {
        const char* what;
        std::string page;
        Items items;
    };
    const Items ranger = {{"2418418862", "17th Ranger Battalion Gear Mod"},
                          {"530771650", "Prefab Hook"}};
    std::string spaced = kTabbedPanel;
    // The search resumes at `at`, where the four blanks just written stand; they hold no tab, so
    // the loop moves forward and ends.
    for (std::size_t at = spaced.find('\t'); at != std::string::npos; at = spaced.find('\t', at)) {
        spaced.replace(at, 1, "    ");
    }
    std::string oneLine;
    // The tabs and newlines in the panel stand only around the names and tags, so the names come
    // out the same as in the tabbed form.
    for (const char c : kTabbedPanel) {
        if (c != '\n' && c != '\t') oneLine += c;
    }
    // Used together with Page(..., "\r\n") so that the page has no bare "\n" anywhere.
    const std::string panelWithCrLf = [] {
        std::string text;
        for (const char c : kTabbedPanel)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return text;
    }();
    // Notable expectations: "?id=&id=104" skips the empty first id; "?ID=105" and unquoted
    // attributes still count; &nbsp; gives U+00A0, which is kept rather than collapsed; a link
    // with no requiredItem div (204) gives an empty name; each byte that is no UTF-8 becomes
    // U+FFFD; a tag inside a name adds no blank of its own, so "<div>Inner</div> Outer" gives
    // "Inner Outer".
    const std::vector<Case> cases = {
        {"tabs over many lines", Page(kTabbedPanel), ranger},
        {"blanks over many lines", Page(spaced), ranger},
        {"one line", Page(oneLine), ranger},
        {"carriage returns", Page(panelWithCrLf, "\r\n"), ranger},
        {"the panel is the whole page", kTabbedPanel, ranger},
        {"parameters after the id and before it",
         Page("<div class=\"requiredItemsContainer\" id=\"RequiredItems\">"
              "<a href=\"https://steamcommunity.com/sharedfiles/filedetails/"
              "?id=101&searchtext=road\"><div class=\"requiredItem\">A</div></a>"
              "<a href=\"https://steamcommunity.com/sharedfiles/filedetails/"
              "?l=english&amp;id=102#top\"><div class=\"requiredItem\">B</div></a>"
              "<a href=\"https://steamcommunity.com/workshop/filedetails/?l=german&id=103\">"
              "<div class=\"requiredItem\">C</div></a>"
              "<a href='https://steamcommunity.com/workshop/filedetails/?id=&id=104'>"
              "<div class='requiredItem'>D</div></a>"
              "<a href=https://steamcommunity.com/workshop/filedetails/?ID=105 target=_blank>"
              "<DIV CLASS=\"requiredItem first\">E</DIV></A>"
              "</div>"),
         {{"101", "A"}, {"102", "B"}, {"103", "C"}, {"104", "D"}, {"105", "E"}}},
        {"references, markup and line breaks in a name",
         Page("<div class=\"requiredItemsContainer\" id=\"RequiredItems\">\n"
              "<a href=\"?id=201\"><div class=\"requiredItem\">\n\tParks &amp; Plazas "
              "&#8211; Sunken\n\t<span class=\"x\">Paths</span>   &quot;Pro&quot;&#10;</div></a>\n"
              "<a href=\"?id=202\"><div class=\"requiredItem\">中式 &lt;园林&gt;</div></a>\n"
              "<a href=\"?id=203\"><div class=\"requiredItem\">  &nbsp;  </div></a>\n"
              "<a href=\"?id=204\"></a>\n"
              "</div>"),
         {{"201", "Parks & Plazas – Sunken Paths \"Pro\""},
          {"202", "中式 <园林>"},
          {"203", "\u00A0"},
          {"204", ""}}},
        {"bytes that are no UTF-8 in a name",
         Page("<div id=\"RequiredItems\"><a href=\"?id=301\"><div class=\"requiredItem\">"
              "Caf\xE9 \xFF</div></a></div>"),
         {{"301", "Caf\uFFFD \uFFFD"}}},
        {"a repeated id keeps its first name",
         Page("<div class=\"requiredItemsContainer\" id=\"RequiredItems\">"
              "<a href=\"?id=401\"><div class=\"requiredItem\">First</div></a>"
              "<a href=\"?id=402\"><div class=\"requiredItem\">Other</div></a>"
              "<a href=\"?id=401\"><div class=\"requiredItem\">Again</div></a></div>"),
         {{"401", "First"}, {"402", "Other"}}},
        {"the item's own id",
         Page("<div class=\"requiredItemsContainer\" id=\"RequiredItems\">"
              "<a href=\"?id=" +
              std::string(kOwnId) +
              "\"><div class=\"requiredItem\">Itself</div></a>"
              "<a href=\"?id=501\"><div class=\"requiredItem\">Needed</div></a></div>"),
         {{"501", "Needed"}}},
        {"no panel", Page("<div class=\"rightDetailsBlock\"></div>"), {}},
        {"only the Required DLC panel", Page(kDlcPanel), {}},
        {"the Required DLC panel before the items' panel", Page(kDlcPanel + "\n" + kTabbedPanel),
         ranger},
        {"links after the panel and inside nested divs",
         Page("<div class=\"requiredItemsContainer\" id=\"RequiredItems\"><div class=\"row\">"
              "<a href=\"?id=601\"><div class=\"requiredItem\"><div>Inner</div> Outer</div>"
              "<div class=\"requiredItem\">Second name</div></a></div>"
              "<!-- <a href=\"?id=602\"></a> --></div>"
              "<a href=\"?id=603\"><div class=\"requiredItem\">Outside</div></a>"),
         {{"601", "Inner Outer"}}},
        {"the id on another element than a div",
         Page("<span class=\"x\" id=\"RequiredItems\"><a href=\"?id=701\">No</a></span>"
              "<div data-text='id=\"RequiredItems\"' id=\"x\"><a href=\"?id=702\">No</a></div>"
              "<div\n  class=\"requiredItemsContainer\"\n  id=\"RequiredItems\">"
              "<a href=\"?id=703\"><div class=\"requiredItem\">Yes</div></a></div>"),
         {{"703", "Yes"}}},
        {"a link without an id",
         Page("<div id=\"RequiredItems\"><a href=\"https://example.com/?idx=1\">"
              "<div class=\"requiredItem\">No</div></a><a>No</a>"
              "<a href=\"?id=801\"><div class=\"requiredItem\">Yes</div></a></div>"),
         {{"801", "Yes"}}},
    };
    // c.what names the failing case in the message.
    for (const Case& c : cases) EXPECT_EQ(Read(c.page), c.items) << c.what;
}

// A page cut inside the panel, as a download cut short leaves it, gives the links closed before
// the cut: one cut inside an address or a name is not counted with a wrong id or name.
TEST(RequiredItems, APageCutInsideThePanel) {
    // A link counts only once its closing </a> is in the page: a cut just after the first name's
    // </div> still gives 0 items, and the same text followed by "\n\t</a>" gives 1.
    const std::string page = Page(kTabbedPanel);
    struct Case {
        std::string cutAfter;
        std::size_t items;
    };
    const Case cases[] = {
        {"id=\"Requi", 0},
        {"id=\"RequiredItems\"", 0},
        {"?id=24184", 0},
        {"17th Ranger Batt", 0},
        {"Gear Mod\t\t\t</div>", 0},
        {"Gear Mod\t\t\t</div>\n\t</a>", 1},
        {"?id=5307", 1},
        {"Prefab Hook\t\t\t</div>\n\t</a>\n", 2},
    };
    const Items whole = Read(page);
    // Asserted, so that whole.begin() + c.items never goes past the end when the slice is taken.
    ASSERT_EQ(whole.size(), 2u);
    for (const Case& c : cases) {
        // Every cutAfter text first occurs inside the panel; the head's "?id=111" matches none of
        // them.
        const std::size_t at = page.find(c.cutAfter);
        ASSERT_NE(at, std::string::npos) << c.cutAfter;
        const Items items = Read(page.substr(0, at + c.cutAfter.size()));
        // The expected list is the first c.items of the whole page's items; the cast gives the
        // iterator arithmetic a signed count.
        EXPECT_EQ(items, Items(whole.begin(), whole.begin() + static_cast<long>(c.items)))
            << c.cutAfter;
    }
}

// The file is read in blocks, the first of 32 KiB, and only as far as the panel: wherever a
// block ends in the panel (in the marker, a tag, an address, a name, a comment), the items are
// those of the page read whole.
TEST(RequiredItems, APageReadInBlocksGivesWhatTheWholePageGives) {
    // The comment holds a '>' and a whole link, and a single-quoted title holds a '>', so a block
    // that ends inside either must not end the tag or count the commented link with id 9.
    const std::string panel =
        "<div class=\"requiredItemsContainer\" id=\"RequiredItems\">\n"
        "\t<a href=\"https://steamcommunity.com/workshop/filedetails/?id=2418418862\">\n"
        "\t\t<div class=\"requiredItem\">\n\t\t\t17th Ranger &amp; Gear\t\t\t</div>\n\t</a>\n"
        "\t<!-- was: > <a href=\"?id=9\"><div class=\"requiredItem\">Gone</div></a> -->\n"
        "\t<a title='a > b' href=\"?l=en&amp;id=530771650\"><div class=\"requiredItem\">Prefab "
        "Hook</div></a>\n"
        "</div>\n";
    // The asserted list is the reference for every block position; it shows that &amp; is decoded
    // and that the commented link is left out.
    const Items whole = Read(panel);
    ASSERT_EQ(whole, (Items{{"2418418862", "17th Ranger & Gear"}, {"530771650", "Prefab Hook"}}));
    test::TempDir dir;
    const std::string path = dir.file("3000000001.info.txt");
    // The panel starts at `before`, so the first block ends kFirstBlockBytes - before bytes into
    // it, from panel.size() down to 0. For example, before = kFirstBlockBytes - 10 puts the
    // block's end 10 bytes in.
    for (std::size_t before = test::kFirstBlockBytes - panel.size();
         before <= test::kFirstBlockBytes; ++before) {
        ASSERT_TRUE(
            WriteWholeFile(path, std::string(before, ' ') + panel + std::string(200000, ' ')));
        auto document = PageDocument::open(path);
        ASSERT_TRUE(document);
        Items items;
        for (RequiredItem& item : ReadRequiredItems(*document, kOwnId)) {
            items.emplace_back(std::move(item.id), std::move(item.name));
        }
        ASSERT_EQ(items, whole) << "the first block ends " << test::kFirstBlockBytes - before
                                << " bytes into the panel";
        // Nothing after the panel was needed.
        EXPECT_LT(document->bytesRead(), before + panel.size() + 200000);
    }
}

// A saved page is read through its file like any other reader's.
TEST(RequiredItems, ReadsASavedPageFile) {
    test::TempDir dir;
    const std::string path = dir.file("3000000001.info.txt");
    // CRLF line ends, with 300 KiB of blanks put in just before the panel so that the panel lies
    // beyond several blocks.
    std::string page = Page(kTabbedPanel, "\r\n");
    // Far into the page, past the first blocks the reader takes.
    page.insert(page.find("<div class=\"requiredItemsContainer\""),
                std::string(300 * 1024, ' ') + "\r\n");
    ASSERT_TRUE(WriteWholeFile(path, page));
    auto document = PageDocument::open(path);
    ASSERT_TRUE(document);
    // Only the second item is checked in detail, which shows the last link of a panel far into the
    // file is read with its name.
    const std::vector<RequiredItem> items = ReadRequiredItems(*document, kOwnId);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "530771650");
    EXPECT_EQ(items[1].name, "Prefab Hook");
}

// Hostile pages of a few megabytes: a reader that went back over what it read for each piece
// would not end in any reasonable time.
TEST(RequiredItems, HostilePagesAreReadInOnePass) {
    // Each hostile page below is a few megabytes built from 50000 repeated pieces.
    constexpr int kPieces = 50000;
    std::string pieces;
    // Spans carrying the marker id are not the panel, and the div panel after them must still be
    // found.
    for (int i = 0; i < kPieces; ++i) pieces += "<span id=\"RequiredItems\">";
    EXPECT_EQ(Read(pieces + kTabbedPanel).size(), 2u);

    std::string unclosed;
    // One tag that never closes, made of 50000 attributes carrying the marker; with a '>' after it
    // the panel that follows is read, and without it nothing is.
    for (int i = 0; i < kPieces; ++i) unclosed += "<b id=\"RequiredItems\" ";
    EXPECT_EQ(Read(unclosed + ">" + kTabbedPanel).size(), 2u);
    EXPECT_EQ(Read(unclosed).size(), 0u);

    std::string noTags;
    // The marker text stands outside any tag, so none of these copies may start a panel.
    for (int i = 0; i < kPieces; ++i) noTags += "xid=\"RequiredItems\"";
    EXPECT_EQ(Read(noTags + kTabbedPanel).size(), 2u);

    std::string links = "<div id=\"RequiredItems\">";
    // Ids repeat every 1000 links, so the first name of each id is kept and 1000 items come out;
    // each piece also leaves one more div open.
    for (int i = 0; i < kPieces; ++i) {
        links += "<a href=\"?id=" + std::to_string(i % 1000) +
                 "\"><div class=\"requiredItem\">x</div><div><div></div>";
    }
    EXPECT_EQ(Read(links).size(), 1000u);

    std::string deep = "<div id=\"RequiredItems\"><a href=\"?id=9\"><div class=\"requiredItem\">";
    // 50000 nested divs, each holding an 'n'. The tags add no blanks, so the name is 50000 'n's in
    // a row, and it is given only once "</a>" closes the link.
    for (int i = 0; i < kPieces; ++i) deep += "<div>n";
    EXPECT_EQ(Read(deep).size(), 0u) << "the page ends in the link";
    EXPECT_EQ(Read(deep + "</a>").size(), 1u);
    EXPECT_TRUE(Read(deep + "</a>")[0].second == std::string(kPieces, 'n'));

    // The title attribute is opened and never closed, so every "<a href=?id=1>" after it is text
    // inside the attribute value and no link is counted.
    std::string quoted = "<div id=\"RequiredItems\"><a href=\"?id=9\" title=\"";
    for (int i = 0; i < kPieces; ++i) quoted += "<a href=?id=1>";
    EXPECT_EQ(Read(quoted).size(), 0u);

    // Read from a file, block by block: a tag and a name that run over many blocks.
    std::string longName = "<a href=\"?id=10\"><div class=\"requiredItem\">";
    for (int i = 0; i < kPieces; ++i) longName += "<div>n";
    test::TempDir dir;
    const std::string path = dir.file("3000000001.info.txt");
    // "\"></a>" closes the title and link 9, which has no requiredItem div and so an empty name;
    // link 10 and its long name then run over many blocks of the file.
    ASSERT_TRUE(WriteWholeFile(path, quoted + "\"></a>" + longName + "</a>"));
    auto document = PageDocument::open(path);
    ASSERT_TRUE(document);
    const std::vector<RequiredItem> items = ReadRequiredItems(*document, kOwnId);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "9");
    EXPECT_EQ(items[1].id, "10");
    EXPECT_TRUE(items[1].name == std::string(kPieces, 'n')) << items[1].name.size();
}

// Inputs the fuzz target made while it searched (none broke a rule): control bytes, NUL, bytes
// that are no UTF-8, markers in broken tags, links with and without their ends, read cut at every
// byte and from a file whose first block ends at every byte.
TEST(RequiredItems, InputsFromFuzzingKeepTheRules) {
    // Each input is built with an explicit length because it holds NUL bytes, which would end a
    // string built from the literal alone.
    const std::string inputs[] = {
        std::string(
            "\xFF\xFF\xFF\xFF\xFF\xFF<div cla\x8D\x8C=erq\" id=\"RequiredItems\">\n?id=0>own</"
            "a><a href=x&id=33><div class=requiredItem>edss/=\"re\"r`quiredItem&#1 "
            "id=\"RequiredItems\">\n\t<a hr\xE5"
            "f=ls/tem\">\n",
            159),
        std::string("<div cuirdItemsContaIner\" id=\"RequiredItems\">\n:\t<a href=\x00\xC7ttps:"
                    "\xFF\xFF\xFF"
                    "details/?id=25_blank\">\n\t\t<div class=\"requiredItem\">\n\t\t\t0"
                    "\xEC\xE0\xE0\xE0\x01\x00\x00\x80\xE0th R<an{ger &ap>\n\t</a>\n\t<v>\n",
                    159),
        std::string("<div cl id=\"RequiredItems\">\n\t<a href=\"https://ail<?id=1209209430\" "
                    "targetnk\">\n\t\t<div class=\"requiredItem\">\n\t5\xECth Ra~nger "
                    "\x01\x00\x7F\xFC\x15"
                    "4)\xA0"
                    "ar Mod\t\t\t<)div>\n\t</a>\n\t<\"htt\"R",
                    158),
        std::string("\xFF\xFF"
                    "b\x00\x00</div>\x00>iredItem\">\t\t\t16th><div "
                    "id=\"RequiredItems\"><div><a  href==x&id=33><div class=requiredItem>"
                    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                    "\xA9\xA9\xA9\xA9\xA9\xA9\xA9\xA9"
                    "666/div></a><!--<",
                    158),
        std::string("r\" id=\"RequiW></div hretavdid=\"RequiredItems\">\x00'\xC4\x9B\x96\x91><r"
                    "\xA9\xA9\xA9_,VVVPVVVW-->t\xFF\xFF"
                    "b\x10\x00\x05Htails/?id=24184t</a></div "
                    "hretamivvdiv id=\"RequiredIteMs\" x&</|><\xFF\rn>x</spivanv",
                    158),
    };
    test::TempDir dir;
    const std::string path = dir.file("1.info.txt");
    for (const std::string& input : inputs) {
        // Every cut from 0 to the full size is checked; the same number is also passed as the
        // `into` of the block read, so the first block ends at every byte. The own id is "1", as
        // in the fuzz target.
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            EXPECT_EQ(test::RequiredItemsRuleBroken(input, "1", cut), "") << input << " @" << cut;
            EXPECT_EQ(test::BlockReadRuleBroken(input, "1", path, cut), "") << input << " @" << cut;
        }
    }
}

}  // namespace
}  // namespace kestavel

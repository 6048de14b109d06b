/*
 * Tests MainSearch through a fake window. Fill writes catalogue rows into the window's list,
 * Search sets the condition text and the fuzzy box and then calls MainSearch with an item name,
 * and each test reads back the highlighted rows through Selected and the text MainSearch left in
 * the result box. Both helpers use the same column layout: 序号 in 0, 编码 in 1, 名称 in 2, 作者 in 3,
 * 是否失效 in 5, and description pieces from 6 on. SearchBoxRefuses and ScrollToHits are also tested
 * on their own, the latter on a bare fake list.
 */
#include "find/MainSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/HitScroll.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"

namespace kestavel {
namespace {

using test::Stored;
using Texts = std::vector<std::string>;

// One row's cells as UTF-8. Brace lists fill the fields in order, so {"1", "", "ABC Studio"} sets
// only 编码 and 作者. gone defaults to 假, so a row counts as not gone unless the test says otherwise.
struct Item {
    std::string code{};
    std::string name{};
    std::string author{};
    std::string gone = "假";
    Texts description{};  // pieces 描述1, 描述2, …
};

class MainSearchTest : public ::testing::Test {
  protected:
    // Row r gets 序号 r + 1.
    void Fill(const std::vector<Item>& items) {
        for (const Item& item : items) {
            // Holds 19 cells, so description pieces can use columns 6 to 18, at most 13 of them.
            // Column 4 stays empty.
            ItemRow row(19);
            // Numbering goes on from the list's current length, so a second Fill continues the
            // count rather than starting again at 1.
            row[0] = CatalogueText::fromAscii(std::to_string(window.list.rowCount() + 1));
            // Stored turns the UTF-8 text into the form the catalogue stores. The search and the
            // scan both run on those bytes.
            row[1] = Stored(item.code);
            row[2] = Stored(item.name);
            row[3] = Stored(item.author);
            row[5] = Stored(item.gone);
            for (std::size_t piece = 0; piece < item.description.size(); ++piece) {
                row[6 + piece] = Stored(item.description[piece]);
            }
            window.list.appendRow(std::move(row));
        }
    }

    // 序号 texts of the highlighted rows.
    Texts Selected() const {
        Texts numbers;
        for (int r = 0; r < window.list.rowCount(); ++r) {
            // Column 0 reads back as plain text, so the result compares directly with the 序号
            // strings the tests expect.
            if (window.list.isHighlighted(r)) numbers.push_back(window.list.column(0)[r]);
        }
        return numbers;
    }

    // The condition and the checkbox are written before the call because MainSearch reads both
    // from window.context.
    void Search(std::string_view item, std::string text, bool fuzzy = true,
                SearchStart start = SearchStart::Button) {
        window.searchCondition.value = std::move(text);
        window.fuzzySearch.checked = fuzzy;
        MainSearch(window.context, item, start);
    }

    test::FakeWindow window;
};

// With 25 rows, 序号 1, 10 to 19 and 21 all contain "1", yet only row 1 is found even though the
// search is fuzzy. Under 序号 the report holds the count line and no 序号是 line.
TEST_F(MainSearchTest, NumberItemMatchesWholeTextsOnlyAndCountsHits) {
    std::vector<Item> items(25);
    Fill(items);
    Search("序号", "1", true);
    EXPECT_EQ(Selected(), Texts{"1"});
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n已查找到MOD个数：1");
}

// A fuzzy search folds ASCII case and matches any substring: rows 1, 2, 3, 4 and 6 contain abc,
// and "ab" is too short. An exact search is case-sensitive and needs the whole cell, so only row 2
// matches.
TEST_F(MainSearchTest, FuzzyFoldsAsciiCaseAndExactNeedsTheWholeText) {
    Fill({{"1", "", "ABC Studio"},
          {"2", "", "abc"},
          {"3", "", "xAbCx"},
          {"4", "", "ABC"},
          {"5", "", "ab"},
          {"6", "", "道路abc"}});
    Search("作者", "abc", true);
    EXPECT_EQ(Selected(), (Texts{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n已查找到MOD个数：5\r\n序号是：1，2，3，4，6");

    Search("作者", "abc", false);
    EXPECT_EQ(Selected(), Texts{"2"});
    // Only the end of the box is checked, since the box may still hold the first run's report
    // ahead of this one.
    EXPECT_TRUE(window.resultBox.value.ends_with("\r\n\r\n已查找到MOD个数：1\r\n序号是：2"));
}

// Each item reads only its own column. "road" under 名称 misses row 2, whose 作者 is Road Man. 是否失效
// sorts rows by 真 or 假, and 001 under 编码 matches all three codes.
TEST_F(MainSearchTest, EachItemComparesItsOwnColumn) {
    Fill({{"1001", "Road Pack", "Kim", "真"},
          {"2001", "Park", "Road Man", "假"},
          {"3001", "Bridge", "Ann", "真"}});
    struct Case {
        const char* item;
        const char* text;
        Texts selected;
    };
    const Case cases[] = {
        {"编码", "001", {"1", "2", "3"}}, {"编码", "2001", {"2"}},        {"名称", "road", {"1"}},
        {"作者", "road", {"2"}},          {"是否失效", "真", {"1", "3"}}, {"是否失效", "假", {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.text);
        Search(c.item, c.text);
        EXPECT_EQ(Selected(), c.selected);
    }
}

// Folding stays within ASCII, so full-width ａｂｃ misses ＡＢＣ. A match may start only at a character
// boundary: "A" finds row 4 through its folded a, but not row 1.
TEST_F(MainSearchTest, ChineseIsNeverFoldedAndSecondBytesNeverStartAMatch) {
    // 丄 is 81 41: its second byte reads as "A".
    Fill({{"1", "丄"}, {"2", "高速道路"}, {"3", "ＡＢＣ"}, {"4", "a丄"}});
    struct Case {
        const char* text;
        Texts selected;
    };
    const Case cases[] = {
        {"A", {"4"}}, {"道路", {"2"}}, {"乤", {}}, {"ａｂｃ", {}}, {"ＡＢＣ", {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Search("名称", c.text, true);
        EXPECT_EQ(Selected(), c.selected);
    }
}

// Highlights already set on rows 0 and 2 are cleared even when nothing is found. The report still
// ends with an empty 序号是 line.
TEST_F(MainSearchTest, ARunReplacesTheSelectionAndReportsAnEmptyFind) {
    Fill({{"1", "Park"}, {"2", "Road"}, {"3", "Bridge"}});
    window.list.setHighlighted(0, true);
    window.list.setHighlighted(2, true);
    Search("名称", "tunnel");
    EXPECT_EQ(Selected(), Texts{});
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n已查找到MOD个数：0\r\n序号是：");
}

// An empty text changes nothing: the highlight stays, the box stays empty and the list never gets
// the focus.
TEST_F(MainSearchTest, NothingHappensForAnEmptyTextOrAnUnknownItem) {
    Fill({{"1", "Road"}, {"2", "Road"}});
    window.list.setHighlighted(1, true);
    Search("名称", "");
    EXPECT_EQ(Selected(), Texts{"2"});
    EXPECT_EQ(window.resultBox.value, "");
    EXPECT_EQ(window.list.focusCount, 0);

    // Another item text deselects every row and stops.
    Search("主分类", "Road", true, SearchStart::EnterKey);
    EXPECT_EQ(Selected(), Texts{});
    EXPECT_EQ(window.resultBox.value, "");
    EXPECT_EQ(window.searchCondition.focusCount, 0);
}

// 是 is neither 真 nor 假, so a message dialog appears. The condition is emptied and the search box
// focused once, the selection is cleared and no report is written.
TEST_F(MainSearchTest, GoneItemRefusesTextsOtherThanTrueAndFalse) {
    Fill({{"1", "", "", "真"}, {"2", "", "", "假"}});
    window.list.setHighlighted(0, true);
    Search("是否失效", "是");
    ASSERT_EQ(window.dialogs.asked.size(), 1u);
    EXPECT_EQ(window.dialogs.asked[0].kind, "message");
    EXPECT_EQ(window.dialogs.asked[0].text,
              "请输入[真]或[假]。\r\n[真]代表已失效，[假]代表未失效。");
    EXPECT_EQ(window.dialogs.asked[0].title, "信息：");
    EXPECT_EQ(window.searchCondition.value, "");
    EXPECT_EQ(window.searchCondition.focusCount, 1);
    EXPECT_EQ(Selected(), Texts{});
    EXPECT_EQ(window.resultBox.value, "");
}

TEST_F(MainSearchTest, DescriptionItemSearchesTheJoinedPieces) {
    // Row 1's two pieces join into "Wide roads<br>two". The exact search finds that row and misses
    // row 2, which differs only in case, while the fuzzy "ROADS" finds both rows.
    Fill({{"1", "", "", "假", {"Wide ro", "ads<br>two"}},
          {"2", "", "", "假", {"wide roads<br>two"}},
          {"3", "", "", "假", {"last<br><br>one<br>"}},
          {"4", "", "", "假", {}}});
    Search("MOD信息", "Wide roads<br>two", false);
    EXPECT_EQ(Selected(), Texts{"1"});
    Search("MOD信息", "ROADS", true);
    EXPECT_EQ(Selected(), (Texts{"1", "2"}));
    EXPECT_TRUE(window.resultBox.value.ends_with("已查找到MOD个数：2\r\n序号是：1，2"));
    // The box is left with the last description the scan passed, set once per run.
    EXPECT_EQ(window.descriptionBox.value, "last\r\n\r\none\r\n");
    EXPECT_EQ(window.descriptionBox.history.size(), 2u);
}

// An Enter start gives the list the focus, then focuses the search box and selects its text once.
// The second Enter run shows that the report is appended, not replaced.
TEST_F(MainSearchTest, EnterHandsTheSearchBoxBackWithItsTextSelected) {
    Fill({{"1", "Road"}});
    Search("名称", "Road", true, SearchStart::EnterKey);
    EXPECT_GE(window.list.focusCount, 1);
    EXPECT_EQ(window.searchCondition.focusCount, 1);
    EXPECT_EQ(window.searchCondition.selectAllCount, 1);
    const std::string once = window.resultBox.value;
    Search("名称", "Road", true, SearchStart::EnterKey);
    EXPECT_EQ(window.resultBox.value, once + once);

    // A Button start also focuses the search box and selects its text, which raises both counts to
    // 2.
    Search("名称", "Road", true, SearchStart::Button);
    EXPECT_EQ(window.searchCondition.focusCount, 2);
    EXPECT_EQ(window.searchCondition.selectAllCount, 2);
}

// An exact search with no hit leaves the list's focus alone. An exact search with a hit focuses
// the list once, and so does a fuzzy search even with no hit.
TEST_F(MainSearchTest, TheListGetsTheFocusOnlyWhenARowWasExamined) {
    Fill({{"1", "Road"}, {"2", "Park"}});
    Search("名称", "road", false);
    EXPECT_EQ(window.list.focusCount, 0);
    Search("名称", "Road", false);
    EXPECT_EQ(window.list.focusCount, 1);
    Search("名称", "tunnel", true);
    EXPECT_EQ(window.list.focusCount, 2);
}

// Characters outside GBK are stored and matched. There is no ß-to-ss folding, so STRASSE misses
// row 1, while straße finds it by folding only the ASCII S.
TEST_F(MainSearchTest, TitlesWithCharactersBeyondGbkAreFound) {
    Fill({{"1", "Straßenbahn Pack"}, {"2", "Bus Stop ✔"}, {"3", "Road 🚗"}, {"4", "Road"}});
    struct Case {
        const char* text;
        bool fuzzy;
        Texts selected;
    };
    const Case cases[] = {
        {"Straßenbahn Pack", false, {"1"}},
        {"Bus Stop ✔", false, {"2"}},
        {"STRASSE", true, {}},
        {"straße", true, {"1"}},
        {"✔", true, {"2"}},
        {"Road 🚗", true, {"3"}},
        // The digits inside a four-byte form are no digits: 🚗 is 95 30 8D 37.
        {"7", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Search("名称", c.text, c.fuzzy);
        EXPECT_EQ(Selected(), c.selected);
    }
}

// The description pieces are joined before they are compared, so a character cut between two
// pieces is found, and the box shows the last description whole.
TEST_F(MainSearchTest, ADescriptionItemFindsACharacterCutBetweenTwoPieces) {
    // The 254 ASCII a's take one byte each, so ß begins at byte 254 and the 256-byte first piece
    // ends inside ß.
    const std::string gb18030 = Stored(std::string(254, 'a') + "ß ✔").bytes();
    Fill({{"1"}});
    window.list.setCell(0, 6, CatalogueText::fromBytes(gb18030.substr(0, 256)));
    window.list.setCell(0, 7, CatalogueText::fromBytes(gb18030.substr(256)));
    Search("MOD信息", "ß ✔", true);
    EXPECT_EQ(Selected(), Texts{"1"});
    // The box text ends with \r\n, while the markup, which holds the same text, does not.
    EXPECT_EQ(window.descriptionBox.text(), std::string(254, 'a') + "ß ✔\r\n");
    EXPECT_EQ(window.descriptionBox.markup, std::string(254, 'a') + "ß ✔");
}

// A lone minus is refused only while the item is 序号. A digit there, or a minus under 编码, passes.
TEST(SearchBox, RefusesAMinusOnlyUnderTheNumberItem) {
    EXPECT_TRUE(SearchBoxRefuses("序号", "-"));
    EXPECT_FALSE(SearchBoxRefuses("序号", "1"));
    EXPECT_FALSE(SearchBoxRefuses("编码", "-"));
}

// Each case gives a list length, one hit row and the rows expected to be made visible, in order.
// For example, with hit 10 the call asks first for row 33, which is 10 + 23, and then for row 10
// itself.
TEST(ScrollToHits, BringsEachHitToTheTopOrShowsTheLastPage) {
    struct Case {
        int rows;
        int hit;
        std::vector<int> requested;
    };
    const Case cases[] = {
        {100, 10, {33, 10}},  // n − i = 90
        {100, 76, {99, 76}},  // n − i = 24: row i + 23 is the last row
        {100, 77, {77}},      // n − i = 23: row i + 23 does not exist
        {100, 78, {99, 78}},  // n − i = 22
        {100, 99, {99, 99}}, {5, 0, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, hit " + std::to_string(c.hit));
        test::FakeItemList list;
        list.appendRows(std::vector<ItemRow>(static_cast<std::size_t>(c.rows)));
        ScrollToHits(list, {c.hit}, kMainHitPage, kMainHitOffset);
        EXPECT_EQ(list.madeVisible, c.requested);
    }
}

// Hits are rows 2 and 29 of 30. Row 2 asks for row 25, then row 2. Row 29 has no row 23 further
// on, so it asks for the last row, 29, and then 29 again.
TEST_F(MainSearchTest, EveryHitIsScrolledToInTurn) {
    std::vector<Item> items(30);
    items[2].name = "Road";
    items[29].name = "Road";
    Fill(items);
    Search("名称", "Road");
    EXPECT_EQ(window.list.madeVisible, (std::vector<int>{25, 2, 29, 29}));
}

}  // namespace
}  // namespace kestavel

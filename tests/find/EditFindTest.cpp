/*
 * Exercises the edit window's finds. EditFind takes the first line of the search box and compares
 * it, by the exact or the fuzzy cell rule, with one column of the ten-column list. It replaces the
 * highlighted rows with the hits and appends a count and the hits' 序号 to the result box. It also
 * asks for rows to be made visible and gives the list the focus. The column comes from a fixed
 * find or from CategoryFind's radio buttons, and SelectedAuthorsSearch runs on the same
 * FindControls.
 */
#include "find/EditFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/AuthorSearch.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"

namespace kestavel {
namespace {

using Texts = std::vector<std::string>;

// EditWindow's list (ten columns, row r with 序号 r + 1) and the controls its finds use.
class EditFindTest : public ::testing::Test {
  protected:
    // Each row's cells from column 1 on.
    void Fill(const std::vector<Texts>& rows) {
        // Cells start at column 1, so the code, name and author land in columns 1, 2 and 3, and 序号
        // counts from 1.
        for (const Texts& cells : rows) {
            ItemRow row(10);
            row[0] = CatalogueText::fromAscii(std::to_string(list.rowCount() + 1));
            for (std::size_t c = 0; c < cells.size(); ++c) row[c + 1] = test::Stored(cells[c]);
            list.appendRow(std::move(row));
        }
    }
    // Rows of default cells with no 序号, for tests that only need row positions.
    void FillEmpty(int rows) {
        list.appendRows(std::vector<ItemRow>(static_cast<std::size_t>(rows)));
    }

    // Sets both the box and the check box on every call, so a find never inherits the previous
    // call's setting.
    void Find(std::string text, EditFindColumn find, bool isFuzzy = true) {
        searchBox.value = std::move(text);
        fuzzy.checked = isFuzzy;
        EditFind(controls, searchBox, find);
    }

    Texts Selected() const {
        Texts numbers;
        for (const int row : list.highlightedRows()) numbers.push_back(list.column(0)[row]);
        return numbers;
    }

    test::FakeItemList list{10};
    test::FakeCheckBox fuzzy;
    test::FakeTextBox resultBox{"本窗口为信息显示窗口，欢迎使用！"};
    test::FakeTextBox searchBox;
    FindControls controls{list, fuzzy, resultBox};
};

// The cases run in turn on one list and each expects exactly its own hits, so a find replaces the
// earlier highlights.
TEST_F(EditFindTest, EachButtonComparesItsColumnWithTheFirstLineOfTheSearchBox) {
    Fill({{"1001", "Road Pack", "Kim"}, {"2002", "Park", "Road Man"}, {"3003", "abc", "xyz"}});
    struct Case {
        const char* text;
        EditFindColumn find;
        Texts selected;
    };
    const Case cases[] = {
        {"road", kFindByName, {"1"}},
        {"road", kFindByAuthor, {"2"}},
        {"00", kFindByCode, {"1", "2", "3"}},
        // The second line is never searched for.
        {"ABC\r\nxyz", kFindByName, {"3"}},
        {"ABC\r\nxyz", kFindByAuthor, {}},
        // A text pasted on Linux breaks its lines with a line feed alone.
        {"ABC\nxyz", kFindByName, {"3"}},
        {"ABC\nxyz", kFindByAuthor, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Find(c.text, c.find);
        EXPECT_EQ(Selected(), c.selected);
    }
    // The last case found nothing, and its report was appended after a blank line.
    EXPECT_TRUE(resultBox.value.ends_with("\r\n\r\n已查找到MOD个数：0\r\n序号是："));

    // An exact match needs the whole cell: Road differs from Road Pack. The line break after Road
    // Pack is cut off along with the rest of the box.
    Find("Road", kFindByName, false);
    EXPECT_EQ(Selected(), Texts{});
    Find("Road Pack\r\n", kFindByName, false);
    EXPECT_EQ(Selected(), Texts{"1"});
    EXPECT_TRUE(resultBox.value.ends_with("\r\n\r\n已查找到MOD个数：1\r\n序号是：1"));
}

TEST_F(EditFindTest, TheCategoryFindTakesItsColumnFromTheRadioButtons) {
    test::FakeCheckBox detail1(false), detail2(false), detail3(false);
    const CategoryRadios radios{detail1, detail2, detail3};
    EXPECT_EQ(CategoryFind(radios).column, 5);  // 主分类, as when the window opens
    detail2.checked = true;
    EXPECT_EQ(CategoryFind(radios).column, 7);
    // Checking detail1 as well changes nothing, so detail2 outranks detail1; detail3 then outranks
    // both.
    detail1.checked = true;
    EXPECT_EQ(CategoryFind(radios).column, 7);
    detail3.checked = true;
    EXPECT_EQ(CategoryFind(radios).column, 8);
    EXPECT_EQ(CategoryFind(radios).page, 22);
    EXPECT_EQ(CategoryFind(radios).offset, 23);

    // Row 1 has the word as its 主分类, row 2 as its 明细分类2.
    Fill({{"", "", "", "", "Roads", "", "", ""}, {"", "", "", "", "Parks", "", "Roads", ""}});
    // Only detail2 stays checked, so column 7 is searched and only row 2 holds Roads there.
    // Clearing it falls back to column 5 and row 1.
    detail1.checked = detail3.checked = false;
    Find("roads", CategoryFind(radios));
    EXPECT_EQ(Selected(), Texts{"2"});
    detail2.checked = false;
    Find("roads", CategoryFind(radios));
    EXPECT_EQ(Selected(), Texts{"1"});
}

// Traced with 40 rows, indices 0 to 39. When n − i is 18 for the code find, or 23 for the name
// find, only the hit is requested. One row either side, the last row, 39, is requested before the
// hit.
TEST_F(EditFindTest, TheRowOffsetRowsBelowAHitIsAskedForOnlyWhenItExists) {
    struct Case {
        EditFindColumn find;
        int hit;
        std::vector<int> requested;
    };
    // 40 rows: n − i counts the rows from the hit to the end.
    const Case cases[] = {
        {kFindByCode, 21, {39, 21}},  // n − i = 19
        {kFindByCode, 22, {22}},      // n − i = 18: row 40 does not exist
        {kFindByCode, 23, {39, 23}},  // n − i = 17: the last page
        {kFindByName, 16, {39, 16}},  // n − i = 24
        {kFindByName, 17, {17}},      // n − i = 23
        {kFindByName, 18, {39, 18}},  // n − i = 22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.find.column << ", hit " << c.hit);
        list.removeAllRows();
        FillEmpty(40);
        // Only the hit's cell holds text. Every other cell is empty, and an empty subject never
        // matches, so this row is the only hit.
        list.setCell(c.hit, c.find.column, CatalogueText::fromAscii("x"));
        // Cleared so that only this find's requests are compared.
        list.madeVisible.clear();
        Find("x", c.find);
        EXPECT_EQ(list.madeVisible, c.requested);
    }
}

// The rows highlighted beforehand are cleared even though nothing is found, and no row is made
// visible.
TEST_F(EditFindTest, AFindWithoutHitsDeselectsEveryRowAndReportsNothingAfterTheColon) {
    Fill({{"1001", "Road"}, {"1002", "Park"}});
    list.setHighlighted(0, true);
    list.setHighlighted(1, true);
    Find("Bridge", kFindByName);
    EXPECT_EQ(Selected(), Texts{});
    EXPECT_EQ(resultBox.value,
              "本窗口为信息显示窗口，欢迎使用！\r\n\r\n已查找到MOD个数：0\r\n序号是：");
    EXPECT_TRUE(list.madeVisible.empty());
}

TEST_F(EditFindTest, AnEmptyBoxDoesNothingAndAnEmptyFirstLineFindsEveryFilledCellWhenFuzzy) {
    Fill({{"1001", "Road"}, {"1002", ""}, {"1003", "Park"}});
    list.setHighlighted(1, true);
    // An empty box leaves the highlight, the result box and the focus untouched.
    Find("", kFindByName);
    EXPECT_EQ(Selected(), Texts{"2"});
    EXPECT_EQ(resultBox.value, "本窗口为信息显示窗口，欢迎使用！");
    EXPECT_EQ(list.focusCount, 0);

    // The box is not empty, so the find runs with an empty first line. Fuzzy, it matches rows 1
    // and 3, whose name cells are filled; exact, it matches none.
    Find("\r\nRoad", kFindByName, true);
    EXPECT_EQ(Selected(), (Texts{"1", "3"}));
    Find("\r\nRoad", kFindByName, false);
    EXPECT_EQ(Selected(), Texts{});
    EXPECT_TRUE(resultBox.value.ends_with("已查找到MOD个数：0\r\n序号是："));
}

// An exact find with no hit leaves the focus alone, while an exact hit and a fuzzy miss each give
// the list the focus once.
TEST_F(EditFindTest, TheListGetsTheFocusWhenARowWasExamined) {
    Fill({{"1001", "Road"}, {"1002", "Park"}});
    Find("road", kFindByName, false);  // no cell equals the text and fuzzy is off
    EXPECT_EQ(list.focusCount, 0);
    Find("Road", kFindByName, false);
    EXPECT_EQ(list.focusCount, 1);
    Find("Bridge", kFindByName, true);
    EXPECT_EQ(list.focusCount, 2);
}

TEST_F(EditFindTest, TitlesAndAuthorsWithCharactersBeyondGbkAreFound) {
    Fill({{"1001", "Straßenbahn Pack", "Jürgen"},
          {"1002", "Bus Stop ✔", "Søren"},
          {"1003", "한옥 마을", "Ayşe 😀"}});
    struct Case {
        const char* text;
        EditFindColumn find;
        bool fuzzy;
        Texts selected;
    };
    // Names and authors holding umlauts, Korean letters, emoji and other characters beyond GBK are
    // found by both the exact and the fuzzy rule.
    const Case cases[] = {
        {"Bus Stop ✔", kFindByName, false, {"2"}},
        {"straße", kFindByName, true, {"1"}},
        {"한옥", kFindByName, true, {"3"}},
        {"Søren", kFindByAuthor, false, {"2"}},
        {"😀", kFindByAuthor, true, {"3"}},
        // ø is 81 30 8B 33: its digits are no digits of the text.
        {"3", kFindByAuthor, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Find(c.text, c.find, c.fuzzy);
        EXPECT_EQ(Selected(), c.selected);
    }
    // The authors of picked rows are found again, exactly.
    list.setPicked(1, true);
    fuzzy.checked = false;
    // Given the edit window's FindControls, the exact author search finds Søren in row 2 only.
    SelectedAuthorsSearch(controls);
    EXPECT_EQ(Selected(), Texts{"2"});
    EXPECT_TRUE(resultBox.value.ends_with("作者：\r\nSøren\r\n已查找到MOD个数：1\r\n序号是：2"));
}

// Fuzzy, Kim also finds kimberly. The pick is cleared, and the report follows the welcome text in
// the same box.
TEST_F(EditFindTest, TheSelectedAuthorsSearchWorksOnTheEditListsOwnControls) {
    Fill({{"1001", "", "Kim"}, {"1002", "", "Ann"}, {"1003", "", "kimberly"}});
    list.setPicked(0, true);
    fuzzy.checked = true;
    SelectedAuthorsSearch(controls);
    EXPECT_EQ(Selected(), (Texts{"1", "3"}));
    EXPECT_FALSE(list.isPicked(0));
    EXPECT_EQ(resultBox.value,
              "本窗口为信息显示窗口，欢迎使用！\r\n\r\n当前共选择MOD个数：1\r\n作者：\r\nKim\r\n"
              "已查找到MOD个数：2\r\n序号是：1，3");
}

}  // namespace
}  // namespace kestavel

/*
 * Tests ExtractModInformation, which reads each item's saved page and writes the author, title,
 * eight description pieces and the Gone flag into the catalogue record and into the list row
 * carrying the item's number. Pages are built with workshop::BuildItemPage from ItemPage values
 * whose defaults the tests expect to yield "Someone" and "Road Signs". Records are read back with
 * text, bytes and flag by catalogue number, and rows with cell by row index. The cases cover the
 * skip rules (gone, author already set, no page), the keep rules for a filled title and
 * description, splitting into 256-byte pieces after conversion to GB18030, and rows found by
 * number in a reordered list.
 */
#include <gtest/gtest.h>

#include <string>

#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "pages/PageCommands.h"

namespace kestavel {
namespace {

using test::Stored;

std::string Page(const workshop::ItemPage& item) {
    return workshop::BuildItemPage(item);
}

// Only the id and a preview base address that embeds it are set; every other field keeps its
// ItemPage default.
workshop::ItemPage Item(const std::string& id) {
    workshop::ItemPage item;
    item.id = id;
    item.previewBase = "http://127.0.0.1:9/ugc/1/" + id + "/";
    return item;
}

class ModInformationTest : public test::PagesTest {
  protected:
    // No dialog answer is queued because this command asks no confirmation.
    void run() { ExtractModInformation(window.context); }
};

// Record fields are checked through the catalogue (number 1) and cells through the list (row 0),
// since both must receive the same values.
TEST_F(ModInformationTest, TakesAuthorTitleAndDescriptionIntoRecordAndRow) {
    addItem("3000000001");
    fillList();
    workshop::ItemPage item = Item("3000000001");
    item.description = "Line one.<br>Line two.";
    savePage("3000000001", Page(item));
    run();
    EXPECT_EQ(text(1, Field::Author), "Someone");
    EXPECT_EQ(text(1, Field::Name), "Road Signs");
    EXPECT_EQ(text(1, Field::Description1), "Line one.<br>Line two.");
    EXPECT_FALSE(flag(1, Field::Gone));
    EXPECT_EQ(cell(0, Field::Author), "Someone");
    EXPECT_EQ(cell(0, Field::Name), "Road Signs");
    EXPECT_EQ(cell(0, Field::Description1), "Line one.<br>Line two.");
    EXPECT_EQ(cell(0, Field::Gone), "假");  // a live page writes nothing there
    EXPECT_EQ(window.progressBox.history,
              (std::vector<std::string>{"正在获取MOD信息，序号：1，目录名：3000000001",
                                        "获取MOD信息完成，共获取文档信息1个"}));
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息1个");
    // Progress is ticked by default: a 1 ms event run before the item and 1000 ms at the end, as
    // in the download command.
    EXPECT_EQ(window.pump.runs, (std::vector<int>{1, 1000}));
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_FALSE(window.busy.busy);
    EXPECT_FALSE(window.progressBox.visible);
    EXPECT_TRUE(window.dialogs.asked.empty());  // no confirmation
}

// A dead page sets Gone in the record and its cell, and the author and title are still extracted
// from it.
TEST_F(ModInformationTest, ADeadPageMarksTheItemGoneAndTheNextRunSkipsIt) {
    addItem("7");
    fillList();
    workshop::ItemPage item = Item("7");
    item.live = false;
    savePage("7", Page(item));
    run();
    EXPECT_TRUE(flag(1, Field::Gone));
    EXPECT_EQ(cell(0, Field::Gone), "真");
    // Its pieces are still taken.
    EXPECT_EQ(text(1, Field::Author), "Someone");
    EXPECT_EQ(text(1, Field::Name), "Road Signs");

    // The author is cleared so that the author-present skip rule cannot explain the second
    // outcome. The item stays empty and uncounted only because Gone now skips it.
    setField(1, Field::Author, CatalogueText());
    window.resultBox.value.clear();
    run();
    EXPECT_EQ(text(1, Field::Author), "");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息0个");
}

// A non-empty author alone makes the item skipped, so the empty title is not filled even though
// the page has one.
TEST_F(ModInformationTest, AnItemWithAnAuthorIsSkippedEvenWithoutTitle) {
    addItem("1");
    setField(1, Field::Author, CatalogueText::fromAscii("Already"));
    fillList();
    savePage("1", Page(Item("1")));
    run();
    EXPECT_EQ(text(1, Field::Author), "Already");
    EXPECT_EQ(text(1, Field::Name), "");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息0个");
}

// The empty author lets the item in and the author is written. The title and the description
// pieces, already filled, are left as they were.
TEST_F(ModInformationTest, TitleAndDescriptionAreKeptWhenAlreadyFilled) {
    addItem("1");
    setField(1, Field::Name, Stored("旧名称"));
    setField(1, Field::Description1, CatalogueText::fromAscii("old description"));
    setField(1, Field::Description2, CatalogueText::fromAscii("old second piece"));
    fillList();
    savePage("1", Page(Item("1")));
    run();
    EXPECT_EQ(text(1, Field::Author), "Someone");
    EXPECT_EQ(text(1, Field::Name), "旧名称");
    EXPECT_EQ(text(1, Field::Description1), "old description");
    EXPECT_EQ(text(1, Field::Description2), "old second piece");
}

// With Description1 empty, all eight pieces are rewritten: 600 bytes split as 256 + 256 + 88, and
// the stale Description5 is cleared in both the record and the row.
TEST_F(ModInformationTest, AllEightPiecesAreWrittenWhenDescription1WasEmpty) {
    addItem("1");
    setField(1, Field::Description5, CatalogueText::fromAscii("stale piece"));
    fillList();
    workshop::ItemPage item = Item("1");
    item.description = std::string(600, 'x');
    savePage("1", Page(item));
    run();
    EXPECT_EQ(bytes(1, Field::Description1), std::string(256, 'x'));
    EXPECT_EQ(bytes(1, Field::Description2), std::string(256, 'x'));
    EXPECT_EQ(bytes(1, Field::Description3), std::string(88, 'x'));
    for (Field f : {Field::Description4, Field::Description5, Field::Description6,
                    Field::Description7, Field::Description8}) {
        EXPECT_EQ(bytes(1, f), "") << Position(f);
        EXPECT_EQ(cell(0, f), "") << Position(f);
    }
    EXPECT_EQ(cell(0, Field::Description3), std::string(88, 'x'));
}

TEST_F(ModInformationTest, SixHundredBytesAfterConversion) {
    addItem("1");
    fillList();
    workshop::ItemPage item = Item("1");
    // 200 Chinese characters: 600 bytes of UTF-8 become 400 bytes of GB18030; 300 make 600.
    std::string description;
    // Each of the 300 characters is 3 bytes in UTF-8 (900 in total) and 2 bytes in GB18030, giving
    // 600 stored bytes.
    for (int i = 0; i < 300; ++i) description += "路";
    item.description = description;
    savePage("1", Page(item));
    run();
    std::string joined;
    // Relies on the eight description fields being consecutive in Field order, starting at
    // Description1.
    for (int i = 0; i < 8; ++i)
        joined += bytes(1, static_cast<Field>(Position(Field::Description1) + i));
    EXPECT_EQ(joined.size(), 600u);
    EXPECT_EQ(bytes(1, Field::Description1).size(), 256u);
    EXPECT_EQ(bytes(1, Field::Description2).size(), 256u);
    EXPECT_EQ(bytes(1, Field::Description3).size(), 88u);
    // Each piece boundary falls on an even byte count (256 = 128 two-byte characters), so no
    // character is split, and joining the pieces converts back to the exact original text.
    EXPECT_EQ(Gb18030ToUtf8(CatalogueText::fromBytes(joined)), description);
}

// A character GBK lacks has a four-byte form: the title is stored whole.
TEST_F(ModInformationTest, ATitleWithACharacterBeyondGbkIsStoredWhole) {
    addItem("1");
    fillList();
    workshop::ItemPage item = Item("1");
    // The title holds a four-byte UTF-8 character. Its stored form is the four-byte GB18030
    // sequence expected below, and both the record's text and the row's cell convert it back.
    item.title = "Traffic \xF0\x9F\x9A\xA6 Lights";
    savePage("1", Page(item));
    run();
    EXPECT_EQ(bytes(1, Field::Name), "Traffic \x95\x30\x8F\x32 Lights");
    EXPECT_EQ(text(1, Field::Name), "Traffic 🚦 Lights");
    EXPECT_EQ(cell(0, Field::Name), "Traffic 🚦 Lights");
    EXPECT_EQ(text(1, Field::Author), "Someone");
}

TEST_F(ModInformationTest, ChineseTextIsStoredAsItsGbkBytes) {
    addItem("1");
    fillList();
    workshop::ItemPage item = Item("1");
    item.title = "中式园林公园";
    item.author = "江南工作室";
    item.description = "亭台<br>假山";
    savePage("1", Page(item));
    run();
    // Stored gives the expected catalogue bytes for a UTF-8 string, so the checks compare raw
    // stored bytes rather than converted text.
    EXPECT_EQ(bytes(1, Field::Name), Stored("中式园林公园").bytes());
    EXPECT_EQ(bytes(1, Field::Author), Stored("江南工作室").bytes());
    EXPECT_EQ(bytes(1, Field::Description1), Stored("亭台<br>假山").bytes());
    EXPECT_EQ(cell(0, Field::Name), "中式园林公园");
}

TEST_F(ModInformationTest, TheFallbackAuthorAndTheLastLineCase) {
    addItem("1");
    addItem("2");
    fillList();
    workshop::ItemPage item = Item("1");
    // With linkAuthor off, the page lacks the linked author block, and the author must still come
    // out as "Someone" by the other route.
    item.linkAuthor = false;
    item.author = "Someone";
    savePage("1", Page(item));
    // A bare three-line page: a line holding "var session_id", a title line, and a
    // friendBlockContent div as the very last line with nothing after it. The title yields "Two"
    // and the author stays empty, yet the item still counts.
    savePage("2",
             "var session_id\r\n<title>Steam Workshop :: Two</title>\r\n"
             "\t\t<div class=\"friendBlockContent\">");
    run();
    EXPECT_EQ(text(1, Field::Author), "Someone");
    EXPECT_EQ(text(2, Field::Author), "");
    EXPECT_EQ(text(2, Field::Name), "Two");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息2个");
}

// "gone" is skipped and "nopage" has no file; neither counts. "empty" and "ok" count, so the total
// is 2 and progress holds two item lines plus the summary.
TEST_F(ModInformationTest, GoneItemsAndItemsWithoutAPageAreNotCounted) {
    addItem("gone");
    addItem("nopage");
    addItem("empty");
    addItem("ok");
    setField(1, Field::Gone, true);
    fillList();
    savePage("gone", Page(Item("gone")));
    savePage("empty", "");
    savePage("ok", Page(Item("ok")));
    run();
    EXPECT_EQ(text(1, Field::Author), "");
    // An empty page is opened, is dead and yields nothing: it counts.
    EXPECT_TRUE(flag(3, Field::Gone));
    EXPECT_EQ(text(4, Field::Author), "Someone");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息2个");
    EXPECT_EQ(window.progressBox.history.size(), 3u);
}

// Rows are reversed, so item 1 ("a") sits in row 2 and item 3 ("c") in row 0. Cells must land by
// the number shown in column 0, not by row index. "b" has no page and its row keeps an empty
// author and a false Gone cell.
TEST_F(ModInformationTest, ASortedListGetsTheCellsInTheRowOfTheItsNumber) {
    addItem("a");
    addItem("b");
    addItem("c");
    fillList();
    window.list.reorderRows({2, 1, 0});  // rows now show 3, 2, 1
    workshop::ItemPage item = Item("a");
    item.author = "AuthorOfA";
    item.title = "Title A";
    savePage("a", Page(item));
    item = Item("c");
    item.author = "AuthorOfC";
    item.live = false;
    savePage("c", Page(item));
    run();
    EXPECT_EQ(window.list.column(0), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(cell(2, Field::Author), "AuthorOfA");
    EXPECT_EQ(cell(2, Field::Name), "Title A");
    EXPECT_EQ(cell(0, Field::Author), "AuthorOfC");
    EXPECT_EQ(cell(0, Field::Gone), "真");
    EXPECT_EQ(cell(1, Field::Author), "");
    EXPECT_EQ(cell(1, Field::Gone), "假");
}

// fillList is not called, so no row exists for the item, and the record is updated all the same.
TEST_F(ModInformationTest, ARecordWithoutARowStillGetsItsFields) {
    addItem("1");
    savePage("1", Page(Item("1")));
    run();  // the list is empty
    EXPECT_EQ(text(1, Field::Author), "Someone");
    EXPECT_EQ(window.list.rowCount(), 0);
}

// Unticked progress drops the 1 ms run before each item, leaving only the 1000 ms run at the end,
// and the box stays hidden.
TEST_F(ModInformationTest, UntickedProgressRunsEventsOnlyAtTheEnd) {
    addItem("1");
    addItem("2");
    fillList();
    savePage("1", Page(Item("1")));
    savePage("2", Page(Item("2")));
    window.showProgress.checked = false;
    run();
    EXPECT_EQ(window.pump.runs, (std::vector<int>{1000}));
    EXPECT_FALSE(window.progressBox.visible);
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n获取MOD信息完成，共获取文档信息2个");
}

}  // namespace
}  // namespace kestavel

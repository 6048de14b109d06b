// Text of every kind goes from the page into the catalogue whole, and comes back out through the
// list, the item view and the item list export as it went in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "catalogue/ItemView.h"
#include "catalogue/ListShape.h"
#include "output/ItemListExport.h"
#include "pages/PageCommands.h"

namespace kestavel {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct Piece {
    const char* kind;
    std::string title;
    std::string author;
    std::string description;  // as the page writes it
    // What is stored, read back as UTF-8: the page's text with U+FFFD for bytes that are not
    // UTF-8. The description as lines, as the item view's box holds it.
    std::string storedTitle;
    std::string storedAuthor;
    std::string lines;
};

std::vector<Piece> Pieces() {
    const std::string fffd = kReplacement;
    return {
        {"German", "Straßenbahn Pack", "Jürgen_Bauer", "Zwölf Straßenbahnen<br>Größe: groß",
         "Straßenbahn Pack", "Jürgen_Bauer", "Zwölf Straßenbahnen\r\nGröße: groß\r\n"},
        {"Nordic", "Østerbro Blocks", "Søren", "Blåbær og øl", "Østerbro Blocks", "Søren",
         "Blåbær og øl\r\n"},
        {"Spanish and French", "Señales de Façade", "Núñez", "Año<br>Leçon", "Señales de Façade",
         "Núñez", "Año\r\nLeçon\r\n"},
        {"Polish and Turkish", "Łódź Boğaziçi", "Ayşe", "Żółć<br>Işıklar", "Łódź Boğaziçi", "Ayşe",
         "Żółć\r\nIşıklar\r\n"},
        {"signs", "Bus Stop ✔", "Someone™", "• one<br>© 2024 ✔", "Bus Stop ✔", "Someone™",
         "• one\r\n© 2024 ✔\r\n"},
        {"Korean", "한옥 마을", "서울빌더", "전통 한옥", "한옥 마을", "서울빌더", "전통 한옥\r\n"},
        {"emoji", "Night Lights 😀", "Car 🚗", "🚗🚗<br>😀", "Night Lights 😀", "Car 🚗", "🚗🚗\r\n😀\r\n"},
        {"Chinese", "中式园林公园", "江南工作室", "亭台<br>假山", "中式园林公园", "江南工作室",
         "亭台\r\n假山\r\n"},
        {"invalid UTF-8", "Bad \xFF\xFE title", "A\xC3", "cut \xE4\xB8<br>ok",
         "Bad " + fffd + fffd + " title", "A" + fffd, "cut " + fffd + "\r\nok\r\n"},
    };
}

class WholeTextTest : public test::PagesTest {
  protected:
    std::string code(std::size_t i) const { return std::to_string(3000000001 + i); }

    // Saves a page of each piece and runs the information command over them.
    void extract(const std::vector<Piece>& pieces) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            addItem(code(i));
            workshop::ItemPage page;
            page.id = code(i);
            page.layout = i % 2 ? workshop::PageLayout::Current : workshop::PageLayout::Classic;
            page.title = pieces[i].title;
            page.author = pieces[i].author;
            page.description = pieces[i].description;
            savePage(code(i), workshop::BuildItemPage(page));
        }
        fillList();
        ExtractModInformation(window.context);
    }

    std::string description(int n) {
        std::string joined;
        for (int piece = 0; piece < kDescriptionPieces; ++piece) {
            joined += bytes(n, static_cast<Field>(Position(Field::Description1) + piece));
        }
        return joined;
    }
};

TEST_F(WholeTextTest, EveryCharacterGoesInAndComesOutWhole) {
    const std::vector<Piece> pieces = Pieces();
    extract(pieces);
    test::FakeItemList reloaded;
    ASSERT_TRUE(FillListMirror(reloaded, CataloguePath(runDirectory), nullptr));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        SCOPED_TRACE(piece.kind);
        const int n = static_cast<int>(i) + 1;
        const auto row = static_cast<int>(i);
        // Stored: nothing emptied, and as GB18030, so it reads back as it was written.
        EXPECT_EQ(text(n, Field::Name), piece.storedTitle);
        EXPECT_EQ(text(n, Field::Author), piece.storedAuthor);
        EXPECT_EQ(DescriptionLines(CatalogueText::fromBytes(description(n))), piece.lines);
        // The list: the cells the command wrote, and those of a list filled anew.
        EXPECT_EQ(cell(row, Field::Name), piece.storedTitle);
        EXPECT_EQ(cell(row, Field::Author), piece.storedAuthor);
        EXPECT_EQ(reloaded.cell(row, MirrorColumn(Field::Name)).bytes(), bytes(n, Field::Name));
        // The item view: the box's text is the lines, and what it shows comes from the whole
        // description.
        ShowItem(window.context, CatalogueText::fromAscii(std::to_string(n)),
                 CatalogueText::fromAscii(code(i)));
        EXPECT_EQ(window.descriptionBox.text(), piece.lines);
        EXPECT_EQ(window.descriptionBox.markup,
                  Gb18030ToUtf8(CatalogueText::fromBytes(description(n))));
    }

    // The export writes the stored bytes.
    const std::string file = dir.file("list.txt");
    window.dialogs.paths.push_back(file);
    window.dialogs.answers = {true, true};
    ItemListExport(runDirectory, workshop, window.dialogs, window.resultBox,
                   LocalDateTime{2024, 5, 6, 7, 8, 9});
    const std::optional<std::string> exported = ReadWholeFile(file);
    ASSERT_TRUE(exported);
    std::string expected;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        expected += "| " + std::to_string(n) + "\t| " + code(i) + "\t| " + bytes(n, Field::Name) +
                    "\t| " + bytes(n, Field::Author) + "\t| \t| \t| \t| \t| \t";
        for (int piece = 0; piece < kDescriptionPieces; ++piece) {
            expected +=
                "| " + bytes(n, static_cast<Field>(Position(Field::Description1) + piece)) + "\t";
        }
        expected += "\r\n";
    }
    EXPECT_EQ(*exported, expected);
}

// The description's 256-byte cuts fall where they fall, even inside a four-byte character; the
// item view joins the pieces before it decodes, so the character shows whole there.
TEST_F(WholeTextTest, ACharacterCutBetweenTwoPiecesShowsWholeInTheItemView) {
    const std::string description = std::string(254, 'a') + "ß and ✔" + std::string(300, 'b');
    extract({{"cut", "Title", "Someone", description, "Title", "Someone", ""}});
    const std::string first = bytes(1, Field::Description1);
    ASSERT_EQ(first.size(), 256u);
    EXPECT_EQ(first.substr(254), "\x81\x30");
    EXPECT_EQ(bytes(1, Field::Description2).substr(0, 2), "\x89\x38");
    // Each cell on its own shows what it holds, marked where the character was cut.
    EXPECT_EQ(cell(0, Field::Description1), std::string(254, 'a') + kReplacement + "0");

    ShowItem(window.context, CatalogueText::fromAscii("1"), CatalogueText::fromAscii(code(0)));
    EXPECT_EQ(window.descriptionBox.text(), description + "\r\n");
    EXPECT_EQ(window.descriptionBox.markup, description);
}

}  // namespace
}  // namespace kestavel

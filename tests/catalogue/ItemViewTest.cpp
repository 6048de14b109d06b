/*
 * Tests DescriptionLines, which turns a description's <br> marks into CRLF line endings, and
 * ShowItem. For a record number and a code, ShowItem copies the code to the clipboard, sets the
 * preview caption, shows the picture found in the code's folder or a link when there is none, and
 * fills the description box with both the lines and the joined markup.
 */
#include "catalogue/ItemView.h"

#include <gtest/gtest.h>

#include "catalogue/ModCatalogue.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

TEST(ItemView, SplitsTheDescriptionAtLineBreakMarks) {
    struct Case {
        std::string description;
        std::string lines;
    };
    // Every piece ends in CRLF, and a trailing mark adds no empty line. A leading mark gives an
    // empty first line, and non-ASCII bytes come out as UTF-8 text.
    const Case cases[] = {
        {"", ""},           {"a<br>b", "a\r\nb\r\n"}, {"a<br><br>b", "a\r\n\r\nb\r\n"},
        {"a<br>", "a\r\n"}, {"<br>a", "\r\na\r\n"},   {"\xB5\xC0<br>\xC2\xB7", "道\r\n路\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescriptionLines(CatalogueText::fromBytes(c.description)), c.lines)
            << c.description;
    }
}

TEST(ItemView, ShowsCaptionClipboardPictureAndTheJoinedDescription) {
    test::TempDir dir;
    test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
    {
        auto catalogue = ModCatalogue::open(dir.file("DEVodu.edb"), nullptr);
        // Records 1 to 7 hold codes 100 to 700.
        for (int n = 1; n <= 7; ++n)
            test::AddRecord(*catalogue, n, CatalogueText::fromAscii(std::to_string(n * 100)));
        catalogue->goToRecord(7);
        // A line break mark cut across two pieces still splits the joined text.
        catalogue->write(Field::Description1,
                         CatalogueText::fromBytes(std::string(254, 'x') + "<b"));
        catalogue->write(Field::Description2, CatalogueText::fromAscii("r>tail"));
    }
    test::FakeWindow window(dir.path());
    window.workshopFolder.setText(dir.makeFolder("w"));
    // The picture sits in the folder named by the code and carries that code as its name.
    dir.write("w/123/123.jpg", "picture bytes");

    // Record 7 is shown with code 123, not its stored 700, so the picture and the clipboard follow
    // the code passed in.
    ShowItem(window.context, CatalogueText::fromAscii("7"), CatalogueText::fromAscii("123"));
    EXPECT_EQ(window.shell.clipboard, "123");
    EXPECT_EQ(window.previewCaption.text(), "预览图:7/123");
    EXPECT_EQ(window.previewPicture.shown, dir.file("w/123/123.jpg"));
    EXPECT_FALSE(window.noPreviewLink.visible);
    EXPECT_EQ(window.descriptionBox.text(), std::string(254, 'x') + "\r\ntail\r\n");
    // Beside the lines, the box gets the description whole, to show it as the page reads.
    EXPECT_EQ(window.descriptionBox.markup, std::string(254, 'x') + "<br>tail");

    // No folder w/100 exists, so no picture is shown and the link appears instead. Record 1's
    // empty descriptions leave both box texts empty.
    ShowItem(window.context, CatalogueText::fromAscii("1"), CatalogueText::fromAscii("100"));
    EXPECT_EQ(window.previewCaption.text(), "预览图:1/100");
    EXPECT_FALSE(window.previewPicture.shown);
    EXPECT_TRUE(window.noPreviewLink.visible);
    EXPECT_EQ(window.descriptionBox.text(), "");
    EXPECT_EQ(window.descriptionBox.markup, "");
}

}  // namespace
}  // namespace kestavel

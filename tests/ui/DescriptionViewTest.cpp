// The item view shows a description as the page reads: formatted, its links opened only by a
// click and only in the browser, nothing fetched to show it.
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>

#include <string>
#include <vector>

#include "ServedWindows.h"
#include "catalogue/ModCatalogue.h"
#include "pages/PageExtraction.h"
#include "platform/Gb18030.h"
#include "support/CatalogueFixture.h"
#include "ui/ItemListView.h"

namespace kestavel {
namespace {

// One linked run of the shown document: its text, its target, and a position in the middle of the
// run, so that clickAt lands inside the link and not on its edge.
struct Anchor {
    QString text;
    QString href;
    int position;
};

// Fills a fresh catalogue before the main window opens, then finds the description's QTextBrowser
// in that window by its object name.
class DescriptionViewTest : public test::ServedWindows {
  protected:
    // One record per description, each piece cut as the information command cuts it.
    void showItems(const std::vector<std::pair<std::string, std::string>>& titlesAndDescriptions) {
        // The catalogue is made, filled and closed before showMainWindow, so the window opens over
        // the finished records.
        test::MakeEmptyCatalogue(dir.file("DEVodu.edb"));
        auto catalogue = ModCatalogue::open(dir.file("DEVodu.edb"), nullptr);
        int n = 0;
        for (const auto& [title, description] : titlesAndDescriptions) {
            ++n;
            // Record n gets the decimal text of n as its code: the first pair becomes record 1
            // with code "1". A failed ASSERT here returns only from showItems, which then leaves
            // view null.
            ASSERT_TRUE(
                test::AddRecord(*catalogue, n, CatalogueText::fromAscii(std::to_string(n))));
            catalogue->goToRecord(n);
            // The title is written as both name and author, in GB18030 like every text the
            // catalogue stores.
            catalogue->write(Field::Name, Utf8ToGb18030(title));
            catalogue->write(Field::Author, Utf8ToGb18030(title));
            // SplitDescription cuts the GB18030 text into kDescriptionPieces pieces, and piece i
            // goes to the i-th field counted from Description1.
            const DescriptionPieces pieces = SplitDescription(Utf8ToGb18030(description));
            for (int piece = 0; piece < kDescriptionPieces; ++piece) {
                catalogue->write(Position(Field::Description1) + piece,
                                 pieces[static_cast<std::size_t>(piece)]);
            }
        }
        catalogue->close();
        showMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The browser is found by object name, so renaming the widget breaks every test here.
        view = test::Child<QTextBrowser>(main.get(), "编辑框_MOD信息");
    }

    void showRow(int row) {
        // SettleEvents lets the handlers of the new current index fill the view before the test
        // reads it.
        main->list()->setCurrentIndex(main->list()->model()->index(row, 0));
        test::SettleEvents();
    }

    std::vector<Anchor> anchors() const {
        std::vector<Anchor> found;
        // Walks every block and fragment; each anchor-formatted fragment becomes its own Anchor.
        // For a link fragment starting at 40 with length 16, the position kept is 40 + 8 = 48.
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isAnchor()) {
                    found.push_back({fragment.text(), fragment.charFormat().anchorHref(),
                                     fragment.position() + fragment.length() / 2});
                }
            }
        }
        return found;
    }

    // Clicks the character at a document position, scrolled into view first.
    void clickAt(int position) {
        // Putting the cursor on the view and calling ensureCursorVisible scrolls a position below
        // the fold into the viewport before its rectangle is measured.
        QTextCursor cursor(view->document());
        cursor.setPosition(position);
        view->setTextCursor(cursor);
        view->ensureCursorVisible();
        // The caret's rectangle sits on the left edge of the character at position, so one pixel
        // to the right puts the click on that character.
        const QPoint at = view->cursorRect(cursor).center() + QPoint(1, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        test::SettleEvents();
    }

    // Null until showItems finds the browser.
    QTextBrowser* view = nullptr;
};

// The description holds a heading, an entity, a list with bold and italic items, a quote, and a
// link wrapped in a link-filter address.
TEST_F(DescriptionViewTest, ShowsTheDescriptionFormattedWhileItsTextStaysTheLines) {
    const std::string description =
        "<div class=\"bb_h1\">Road Signs</div>Signs &amp; more.<br><ul class=\"bb_ul\"><li><b>"
        "Speed</b> limits</li><li><i>Street</i> names</li></ul><blockquote "
        "class=\"bb_blockquote\">Nice!</blockquote><a class=\"bb_link\" "
        "href=\"https://steamcommunity.com/linkfilter/?u=https%3A%2F%2Fexample.org%2Froad\" "
        "target=\"_blank\" rel=\"\">example.org/road</a>";
    showItems({{"Road Signs", description}});
    showRow(0);

    // What the commands and tests read: the lines of the description, markup and all.
    EXPECT_EQ(main->context().itemView.description->text(),
              "<div class=\"bb_h1\">Road Signs</div>Signs &amp; more.\r\n" +
                  description.substr(description.find("<br>") + 4) + "\r\n");
    // What the reader sees.
    const QTextDocument& document = *view->document();
    // The bb_h1 div is shown as the first block, as a level-1 heading.
    QTextBlock heading = document.begin();
    EXPECT_EQ(heading.text(), QStringLiteral("Road Signs"));
    EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("Signs & more.")));
    int items = 0;
    bool bold = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each li is its own block inside a text list, so the two items count 2.
        if (block.textList() != nullptr) ++items;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            bold = bold || (it.fragment().text() == QStringLiteral("Speed") &&
                            it.fragment().charFormat().fontWeight() == QFont::Bold);
        }
    }
    EXPECT_EQ(items, 2);
    EXPECT_TRUE(bold);
    const std::vector<Anchor> links = anchors();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].text, QStringLiteral("example.org/road"));
    // The link-filter wrapper is dropped: the href is the percent-decoded u parameter.
    EXPECT_EQ(links[0].href, QStringLiteral("https://example.org/road"));
    // Showing the description opened nothing; only the click below reaches shell.links.
    EXPECT_TRUE(shell.links.empty());
    clickAt(links[0].position);
    EXPECT_EQ(shell.links, std::vector<std::string>{"https://example.org/road"});
}

TEST_F(DescriptionViewTest, AHostileDescriptionFetchesRunsAndOpensNothingByItself) {
    workshop::Answer picture;
    picture.body = "GIF89a";
    picture.contentType = "image/gif";
    // The server answers the picture and the frame, so any fetch of them would show up in
    // requestCount.
    server.setAnswer("/pixel.gif", picture);
    server.setAnswer("/frame", workshop::Answer{});
    const std::string pixel = server.base() + "/pixel.gif";
    const std::string description =
        "<script>alert('x')</script><style>p{background:url(" + server.base() +
        "/style.png)}</style><iframe src=\"" + server.base() +
        "/frame\">frame</iframe>Text <a href=\"javascript:alert(1)\">js</a> <a "
        "href=\"file:///etc/passwd\">file</a> <img src=\"" +
        pixel + "\"><div style=\"background-image:url(" + server.base() + "/div.png)\">end</div>";
    showItems({{"Hostile", description}});
    showRow(0);
    // Gives any load started by showing the description 300 ms to reach the server before the
    // count is read.
    QTest::qWait(300);

    EXPECT_EQ(server.requestCount(), 0u);
    const QString shown = view->document()->toPlainText();
    // Script and style bodies are not shown as text, and neither is the iframe's own text.
    EXPECT_FALSE(shown.contains(QStringLiteral("alert")));
    EXPECT_FALSE(shown.contains(QStringLiteral("background")));
    EXPECT_FALSE(shown.contains(QStringLiteral("frame")));
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
        }
    }
    // Only the picture's address is a link; the others are text that a click does not open.
    const std::vector<Anchor> links = anchors();
    ASSERT_EQ(links.size(), 1u);
    // The img's src is kept as a link's target instead of being shown as a picture.
    EXPECT_EQ(links[0].href, QString::fromStdString(pixel));
    for (const QString& word : {QStringLiteral("js"), QStringLiteral("file")}) {
        // The offset + 1 places each click on the word's second character, inside it.
        clickAt(static_cast<int>(shown.indexOf(word)) + 1);
    }
    EXPECT_TRUE(shell.links.empty());
    EXPECT_EQ(server.requestCount(), 0u);
    // The picture's address is handed to the shell on click, and the server still gets no request.
    clickAt(links[0].position);
    EXPECT_EQ(shell.links, std::vector<std::string>{pixel});
    EXPECT_EQ(server.requestCount(), 0u);
}

// The lists show titles and authors as the page reads them; the cells, which the finds and
// sorts read, keep the stored bytes.
TEST_F(DescriptionViewTest, NamesAndAuthorsShowTheirReferencesDecodedInBothLists) {
    // An empty description; the title carries an entity and two numeric character references.
    showItems({{"Parks &amp; Plazas &#8226; O&#39;Neil", ""}});
    openEditWindow();
    const QString read = QStringLiteral("Parks & Plazas • O'Neil");
    const QAbstractItemModel* mainModel = main->list()->model();
    // Columns 2 and 3 hold name and author, both written from the same title, so both read
    // decoded.
    EXPECT_EQ(mainModel->index(0, 2).data().toString(), read);
    EXPECT_EQ(mainModel->index(0, 3).data().toString(), read);
    // The cell keeps the stored bytes, references undecoded, while the model's display text is
    // decoded.
    EXPECT_EQ(main->list()->cell(0, 2).bytes(), "Parks &amp; Plazas &#8226; O&#39;Neil");
    const QAbstractItemModel* editModel = edit->list()->model();
    EXPECT_EQ(editModel->index(0, 2).data().toString(), read);
    EXPECT_EQ(editModel->index(0, 3).data().toString(), read);
    EXPECT_EQ(edit->list()->cell(0, 3).bytes(), "Parks &amp; Plazas &#8226; O&#39;Neil");
}

}  // namespace
}  // namespace kestavel

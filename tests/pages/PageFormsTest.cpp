// Saved pages of the 2015 layout and of today's: every reading gives on the old layout what it
// always gave, and reads today's forms where the old ones give nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoItems.h"
#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "pages/CategoryReading.h"
#include "pages/PageCommands.h"
#include "pages/PageExtraction.h"
#include "pages/RequiredItemsCommand.h"
#include "pictures/FullPictureCommands.h"
#include "pictures/PreviewCommands.h"
#include "pictures/PreviewFiles.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "support/ShortTimeouts.h"

namespace kestavel {
namespace {

using test::Stored;
using workshop::PageLayout;

// Reads every field, title and description included, from a page made of the given bytes.
ModInformation Info(const std::string& bytes) {
    auto page = PageDocument::fromBytes(bytes);
    return ReadModInformation(*page, true, true);
}

std::string Address(const std::string& bytes) {
    auto page = PageDocument::fromBytes(bytes);
    return ExtractPreviewAddress(*page);
}

// 2024 is the year given to dates printed without one: the 2025 case turns "Sep 18 @ 12:30am" into
// 2024-09-18 00:30.
CategoryReading Categories(const std::string& bytes) {
    auto page = PageDocument::fromBytes(bytes);
    return ReadCategoriesAndDate(*page, 2024);
}

// Brackets tell an empty value "[]" from an unset one "none", a difference the title and fixture
// cases depend on.
std::string Show(const std::optional<CatalogueText>& text) {
    return text ? "[" + Gb18030ToUtf8(*text) + "]" : "none";
}

// Prints as YYYY-MM-DD HH:MM in 24-hour time, so "5:18am" shows as 05:18 and "6:59pm" as 18:59; an
// unset date prints "none".
std::string Show(const std::optional<LocalDateTime>& date) {
    if (!date) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date->year, date->month, date->day,
                  date->hour, date->minute);
    return text;
}

std::string Show(const std::optional<std::string>& value) {
    return value ? "[" + *value + "]" : "none";
}

// Every reading of one page as one line of text.
std::string Readings(const std::string& bytes) {
    const ModInformation info = Info(bytes);
    const CategoryReading categories = Categories(bytes);
    // Fields are joined by " | " in a fixed order: live flag, author, title, description, preview
    // address, main category, each detail, then update date. Every expected string below follows
    // this order.
    std::string text = std::string(info.live ? "live" : "dead") + " | " +
                       Gb18030ToUtf8(info.author) + " | " + Show(info.title) + " | " +
                       Show(info.description) + " | " + Address(bytes) + " | " +
                       Show(categories.mainCategory);
    // Each detail is shown even when unset, so the removed pages' readings show "none" for the
    // main category and for all three details.
    for (const auto& detail : categories.details) text += " " + Show(detail);
    return text + " | " + Show(categories.updateDate);
}

TEST(PageForms, FixturePagesOfEveryLayoutGiveEveryReading) {
    // Each case builds a fixture page of one layout, alters it through the change function, and
    // compares the whole Readings line.
    struct Case {
        const char* name;
        PageLayout layout;
        void (*change)(workshop::ItemPage&);
        const char* readings;
    };
    const char* const kBase = "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/";
    const Case cases[] = {
        {"2015", PageLayout::Classic, [](workshop::ItemPage&) {},
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
        {"2015 posted only, a second group on its own line", PageLayout::Classic,
         [](workshop::ItemPage& item) {
             // With the update date cleared the posted date is shown instead, 2024-10-03 14:05
             // here, rather than the default 2024-01-09 09:07.
             item.updated.clear();
             // On the 2015 layout, a second tag group on its own line is not read, so the third
             // detail stays "none".
             item.moreTagGroups = {{"Type", {"Tool"}}};
         },
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-10-03 14:05"},
        {"2015 creator block only", PageLayout::Classic,
         [](workshop::ItemPage& item) { item.linkAuthor = false; },
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
        {"2015 dead", PageLayout::Classic, [](workshop::ItemPage& item) { item.live = false; },
         "dead | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
        {"today, several groups, dates with a year", PageLayout::Current,
         [](workshop::ItemPage& item) {
             // On today's layout, the next group's first tag, Mass Transit, fills the third
             // detail; Industries finds no slot left.
             item.moreTagGroups = {{"Compatibility", {"Mass Transit", "Industries"}}};
             item.posted = "18 Sep, 2015 @ 10:49am";
             // Both dates carry a year, so 2024 is not used, and the update date is the one shown.
             item.updated = "21 Mar, 2023 @ 5:18am";
         },
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] [Mass Transit] | 2023-03-21 05:18"},
        {"today, month first, posted only", PageLayout::Current,
         [](workshop::ItemPage& item) {
             // A month-first date with a year; with no update date, the posted one gives
             // 2020-01-21 18:59.
             item.posted = "Jan 21, 2020 @ 6:59pm";
             item.updated.clear();
         },
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2020-01-21 18:59"},
        {"today, creator block after 4 tabs", PageLayout::Current,
         [](workshop::ItemPage& item) {
             // Without the breadcrumb line, the author comes from the creator block's indented
             // next line.
             item.linkAuthor = false;
             item.author = "Creator Only";
         },
         "live | Creator Only | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
        {"2025, month first without a year", PageLayout::Current2025,
         [](workshop::ItemPage& item) {
             // Neither date has a year, so both take 2024, and the update date is shown.
             item.posted = "Mar 4 @ 2:41pm";
             item.updated = "Sep 18 @ 12:30am";
         },
         "live | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-09-18 00:30"},
        {"2025, creator block after 13 tabs, Chinese text", PageLayout::Current2025,
         [](workshop::ItemPage& item) {
             // The Chinese author and title go through the stored encoding and back to UTF-8
             // unchanged. With a single tag, the second and third details are "none".
             item.linkAuthor = false;
             item.author = "江南工作室";
             item.title = "中式园林公园";
             item.tagGroup = "Asset";
             item.tags = {"Park"};
         },
         "live | 江南工作室 | [中式园林公园] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Asset] [Park] none none | 2024-01-09 09:07"},
        {"2025 breadcrumb with a Chinese name", PageLayout::Current2025,
         [](workshop::ItemPage& item) { item.author = "立交桥爱好者"; },
         "live | 立交桥爱好者 | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
        {"today, without the session marker", PageLayout::Current,
         [](workshop::ItemPage& item) { item.live = false; },
         "dead | Someone | [Road Signs] | [Adds road signs.<br>Works with every road.] | "
         "http://127.0.0.1:9/ugc/943175241238290455/39F914077B539C7B/ | "
         "[Mod] [Road] [Transport] none | 2024-01-09 09:07"},
    };
    // Each case starts from a default item with the shared preview base, so its readings differ
    // from the first case only by its own changes.
    for (const Case& c : cases) {
        workshop::ItemPage item;
        item.layout = c.layout;
        item.previewBase = kBase;
        c.change(item);
        EXPECT_EQ(Readings(workshop::BuildItemPage(item)), c.readings) << c.name;
    }
    for (PageLayout layout : {PageLayout::Classic, PageLayout::Current, PageLayout::Current2025}) {
        // A 40 KiB removed page with CRLF line ends reads as dead in each layout, with every field
        // empty or unset.
        EXPECT_EQ(Readings(workshop::BuildRemovedItemPage("9", 40 * 1024, "\r\n", layout)),
                  "dead |  | none | none |  | none none none none | none")
            << static_cast<int>(layout);
    }
}

TEST(PageForms, Titles) {
    struct Case {
        const char* name;
        const char* page;
        const char* title;
    };
    // Both the old " :: " title form and today's "::" form are read regardless of case or indent.
    // The old form wins even when it comes second, but an empty old title lets today's be used. A
    // title without its end tag is present but empty, and the error page gives no title.
    const Case cases[] = {
        {"2015", "<title>Steam Workshop :: Road Signs</title>\n", "[Road Signs]"},
        {"today", "\t\t<title>Steam Workshop::Road Signs</title>\r\n", "[Road Signs]"},
        {"today in capitals", "<TITLE>STEAM WORKSHOP::Road Signs</TITLE>\n", "[Road Signs]"},
        {"the old form first",
         "<title>Steam Workshop::New</title>\n<title>Steam Workshop :: Old</title>\n", "[Old]"},
        {"an empty old title gives way",
         "<title>Steam Workshop :: </title>\n\t\t<title>Steam Workshop::New</title>\n", "[New]"},
        {"today's without its end", "\t\t<title>Steam Workshop::Road Signs\n", "[]"},
        {"the error page's title", "<title>Steam Community :: Error</title>\n", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Show(Info(c.page).title), c.title) << c.name;
}

TEST(PageForms, Authors) {
    // The link to a creator's files ending in appid=255710 is the part shared by the linkAuthor
    // and breadcrumb lines below.
    const std::string files = "https://steamcommunity.com/id/someone/myworkshopfiles/?appid=255710";
    const std::string link2015 =
        "\t\t<div class=\"linkAuthor\"><a href=\"" + files + "\">Someone</a></div></div>\n";
    // A breadcrumb name ends in "'s Workshop", which is dropped, so this gives "Crumb Name".
    const std::string crumb = "\t\t&gt;&nbsp;<a href=\"" + files + "\">Crumb Name's Workshop</a>\n";
    // In the 2025 form only the last "'s Workshop" is dropped: "Bob's Workshop Fan's Workshop"
    // gives "Bob's Workshop Fan".
    const std::string crumb2025 =
        "<span class=\"breadcrumb_separator\">&gt;&nbsp;</span><a data-panel=\"{&quot;focusable"
        "&quot;:true}\" href=\"" +
        files + "\">Bob's Workshop Fan's Workshop</a>\n";
    // The creator block's name is on the following line, after any run of tabs and blanks and
    // before its "<br>".
    const std::string creator = "\t\t\t\t<div class=\"friendBlockContent\">\n";
    struct Case {
        const char* name;
        std::string page;
        const char* author;
    };
    // The linkAuthor line is tried first, then the breadcrumb, then the creator block. A
    // linkAuthor line without the appid marker gives way to a breadcrumb, yet still keeps the
    // creator block from being used, which gives "". A files link without the "'s Workshop"
    // wording is not taken as a breadcrumb.
    const Case cases[] = {
        {"2015 author line", link2015, "Someone"},
        {"breadcrumb after &gt;&nbsp;", crumb, "Crumb Name"},
        {"breadcrumb after the separator span", crumb2025, "Bob's Workshop Fan"},
        {"creator block after 13 tabs", creator + std::string(13, '\t') + "Someone<br>\n",
         "Someone"},
        {"creator block after 4 tabs and blanks", creator + "\t\t\t\t  Someone<br>\r\n", "Someone"},
        {"2015 creator block", creator + "Someone<br>\n", "Someone"},
        {"the author line comes first", crumb + link2015, "Someone"},
        {"the breadcrumb before the creator block", creator + "Creator<br>\n" + crumb,
         "Crumb Name"},
        {"an author line without a name gives way to the breadcrumb",
         "<div class=\"linkAuthor\"><a href=\"x\">Someone</a></div></div>\n" + crumb, "Crumb Name"},
        {"but not to the creator block",
         "<div class=\"linkAuthor\"><a href=\"x\">Someone</a></div></div>\n" + creator +
             "Creator<br>\n",
         ""},
        {"a link to the files without the workshop wording is passed over",
         "<a href=\"" + files + "\">Files</a>\n" + crumb, "Crumb Name"},
        {"no author anywhere", "<html>\n</html>\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Gb18030ToUtf8(Info(c.page).author), c.author) << c.name;
}

TEST(PageForms, PreviewAddresses) {
    // Today's preview line is indented with an HTML-escaped query, and the address ends just
    // before its "?".
    const std::string today =
        "\t\t\t<link rel=\"image_src\" href=\"https://images.steamusercontent.com/ugc/"
        "2046371795216428105/0E4F1F2A1C2D0A5C8E6C6E8C4B4B4A6F1F2C3D4E/?imw=512&amp;&amp;ima=fit"
        "&amp;impolicy=Letterbox&amp;imcolor=%23000000&amp;letterbox=false\">\r\n";
    struct Case {
        const char* name;
        std::string page;
        const char* address;
    };
    // Without a query, the address ends at the closing quote. A link that opens its line beats an
    // indented one, a link behind other text is ignored, and an address with neither query nor
    // quote gives nothing.
    const Case cases[] = {
        {"indented, with a query", today,
         "https://images.steamusercontent.com/ugc/2046371795216428105/"
         "0E4F1F2A1C2D0A5C8E6C6E8C4B4B4A6F1F2C3D4E/"},
        {"indented by blanks, without a query",
         "    <link rel=\"image_src\" href=\"http://a/b.jpg\">\n", "http://a/b.jpg"},
        {"a link that opens its line comes first",
         today + "<link rel=\"image_src\" href=\"http://old/?imw=200&imh=200\" />\n",
         "http://old/"},
        {"a link behind other text does not count",
         "<meta x=\"y\"><link rel=\"image_src\" href=\"http://a/b/?q\">\n", ""},
        {"an address with neither query nor closing quote", "\t<link rel=\"image_src\" href=\"http",
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Address(c.page), c.address) << c.name;
}

TEST(PageForms, DeadPages) {
    struct Case {
        const char* page;
        bool live;
    };
    // session_id is found regardless of case or quote style. An error title or the "problem
    // accessing the item" line marks the page dead even beside a session marker, and so does a
    // page lacking the marker. These forms count only up to and including the description box
    // line.
    const Case cases[] = {
        {"\tvar session_id = \"0123\";\n", true},
        {"\t\tvar SESSION_ID = 'abc';\r\n", true},
        {"\t\t<title>Steam Community :: Error</title>\n\t\tvar SESSION_ID = 'abc';\n", false},
        {"\t\tvar SESSION_ID = 'abc';\n<h3>There was a problem accessing the item.  Please try "
         "again.</h3>\n",
         false},
        {"<h3>there was a problem accessing the item.</h3>\nvar session_id\n", false},
        {"<title>Steam Community :: Error</title>\n", false},
        {"<html></html>\n", false},
        // The removed-item forms count only up to and with the description box's line: after
        // it comes the item's own text, which may quote them.
        {"\tvar session_id = \"0123\";\n<div class=\"detailBox altFooter\">\n<div>About</div>\n"
         "<div x=\"y\">Fixed: There was a problem accessing the item.</div>\n"
         "<div class=\"comment\"><title>Steam Community :: Error</title></div>\n",
         true},
        {"\t<title>Steam Community :: Error</title>\n\tvar session_id = \"0123\";\n"
         "<div class=\"detailBox altFooter\">\n",
         false},
        {"\tvar session_id = \"0123\";\n<div class=\"detailBox altFooter\"><h3>There was a "
         "problem accessing the item.</h3>\n",
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(Info(c.page).live, c.live) << c.page;
}

// The demo chain over the local workshop: pages of both layouts are fetched and give their
// titles, authors and preview addresses, from which the preview pictures come; the removed item
// is marked gone.
class DemoChainTest : public test::PagesTest {
  protected:
    // Points the window's page prefix at the local server, so page downloads reach it.
    DemoChainTest() { window.pagePrefix.value = server.pagePrefix(); }
    workshop::WorkshopServer server;
};

TEST_F(DemoChainTest, EveryLayoutShowsTitleAuthorAndPicture) {
    workshop::ServeDemoItems(server);
    const std::vector<std::string> ids = workshop::DemoItemIds();
    for (const std::string& id : ids) addItem(id);
    fillList();
    window.dialogs.answers.push_back(true);
    // DownloadPages and PreviewDownload each take one queued dialog answer, pushed just before the
    // call; the two readers between them work on the saved pages.
    DownloadPages(window.context);
    ExtractModInformation(window.context);
    ExtractPreviewAddresses(window.context);
    window.dialogs.answers.push_back(true);
    PreviewDownload(window.context);
    // Counts live items per PageLayout integer value, so the checks after the loop prove all three
    // layouts are among the demo items.
    int layouts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // flag and text number rows from 1, while cell takes the 0-based index.
        const int n = static_cast<int>(i) + 1;
        const workshop::ItemPage item = workshop::DemoItemPage(ids[i], server.base());
        // 3000000017 is the removed demo item, so only its Gone flag is checked.
        if (ids[i] == "3000000017") {
            EXPECT_TRUE(flag(n, Field::Gone));
            continue;
        }
        ++layouts[static_cast<int>(item.layout)];
        EXPECT_FALSE(flag(n, Field::Gone)) << ids[i];
        EXPECT_EQ(text(n, Field::Name), item.title) << ids[i];
        EXPECT_EQ(text(n, Field::Author), item.author) << ids[i];
        EXPECT_EQ(text(n, Field::PictureAddress), item.previewBase) << ids[i];
        EXPECT_EQ(cell(static_cast<int>(i), Field::Author), item.author) << ids[i];
        // A preview file over 1 KiB shows that a picture was fetched from the address read off the
        // page.
        EXPECT_GT(FileSize(PreviewFiles::of(workshop, CatalogueText::fromAscii(ids[i])).picture),
                  1024)
            << ids[i];
        // Categories are read again from the saved page file, with 2024 as the year for dates
        // without one.
        auto page = PageDocument::open(pagePath(ids[i]));
        ASSERT_TRUE(page);
        const CategoryReading categories = ReadCategoriesAndDate(*page, 2024);
        EXPECT_EQ(categories.mainCategory, item.tagGroup) << ids[i];
        EXPECT_EQ(categories.details[0], item.tags[0]) << ids[i];
        EXPECT_TRUE(categories.updateDate) << ids[i];
    }
    EXPECT_GT(layouts[0], 0);
    EXPECT_GT(layouts[1], 0);
    EXPECT_GT(layouts[2], 0);
}

// The demo's Required items panels, over its downloaded pages: the items it needs from itself are
// there, and the one it lacks is reported with both items that need it.
TEST_F(DemoChainTest, TheRequiredItemsCheckFindsTheItemTheDemoLacks) {
    workshop::ServeDemoItems(server);
    for (const std::string& id : workshop::DemoItemIds()) addItem(id);
    fillList();
    window.dialogs.answers.push_back(true);
    DownloadPages(window.context);
    // The report is compared whole below, so the result box is emptied before the check.
    window.resultBox.value.clear();
    window.context.window.progress = ProgressVariant::AlwaysShown;

    CheckRequiredItems(window.context);

    // Rows 12 and 13 both need 3000000042, which the demo lacks. The report names those rows and
    // that item, and the clipboard gets the page prefix plus its id and a line feed.
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n检查依赖项完成，共检查文档20个，缺少依赖项的MOD个数：2"
              "\r\n序号是：12，13"
              "\r\n缺少的依赖项1个："
              "\r\n3000000042 Harbour Props & Quays（需要它的序号：12，13）"
              "\r\n缺少的依赖项的网页地址已复制到剪贴板。");
    EXPECT_EQ(window.shell.clipboard, server.pagePrefix() + "3000000042\n");
    // highlightedRows is 0-based, so rows 12 and 13 show as 11 and 12.
    EXPECT_EQ(window.list.highlightedRows(), (std::vector<int>{11, 12}));
}

// The demo program runs with the demo server as its http proxy: its pages come straight from
// the server, the pictures the pages name on the workshop's hosts through it.
class DemoProxy {
  public:
    explicit DemoProxy(const std::string& base) {
        setenv("http_proxy", base.c_str(), 1);
        setenv("no_proxy", "127.0.0.1", 1);
    }
    // Removes both variables when the test ends; copying is deleted, so only one object removes
    // them.
    ~DemoProxy() {
        unsetenv("http_proxy");
        unsetenv("no_proxy");
    }
    DemoProxy(const DemoProxy&) = delete;
    DemoProxy& operator=(const DemoProxy&) = delete;
};

TEST_F(DemoChainTest, EveryLiveItemGetsItsFullSizePicturesAndTheCheckListsOnlyTheRemovedOne) {
    workshop::ServeDemoItems(server);
    const DemoProxy proxy(server.base());
    const std::vector<std::string> ids = workshop::DemoItemIds();
    for (const std::string& id : ids) addItem(id);
    fillList();
    window.dialogs.answers.push_back(true);
    DownloadPages(window.context);
    // Picks every row; it runs before the download and again before the check.
    const auto pickAll = [this] {
        for (auto& row : window.list.rows) row.picked = true;
    };
    pickAll();
    window.dialogs.answers.push_back(true);
    FullPictureDownload(window.context);

    std::size_t pictures = 0;
    for (const std::string& id : ids) {
        const std::size_t shown = workshop::DemoItemPage(id, server.base()).pictures.size();
        // The removed item must get no saved pictures, whatever its page lists.
        const std::size_t expected = id == "3000000017" ? 0 : shown;
        pictures += expected;
        // Goes one past the page's count: files 1 to expected must exceed 10 KiB and the next must
        // not, so no extra picture was saved.
        for (std::size_t k = 1; k <= shown + 1; ++k) {
            const std::string file =
                JoinPath(JoinPath(workshop, id), id + "_pic" + std::to_string(k) + ".jpg");
            EXPECT_EQ(FileSize(file) > 10240, k <= expected) << file;
        }
    }
    // More pictures than items shows that some items have several.
    EXPECT_GT(pictures, ids.size());
    // The summary's count must equal the sum of the expected pictures.
    EXPECT_TRUE(window.resultBox.text().ends_with("\r\n下载完成，共下载图片" +
                                                  std::to_string(pictures) + "个。"))
        << window.resultBox.text();

    pickAll();
    FullPictureCheck(window.context);
    // The check names only row 17, code 3000000017, as lacking full pictures.
    EXPECT_TRUE(window.resultBox.text().ends_with(
        "\r\n已检测完毕，共有1个MOD未下载网页全图。\r\n序号是：17\r\n编码是：3000000017"))
        << window.resultBox.text();
}

}  // namespace
}  // namespace kestavel

/*
 * Checks DescriptionAsHtml, which turns a workshop description's markup into a small HTML subset
 * for the view, and LinkTarget, which decides what a link may open. Most results are checked
 * twice: against the exact expected HTML and against HtmlRuleBroken from DescriptionHtmlCheck.h.
 * That check allows only the listed elements, proper nesting and http or https links. Further
 * cases cover hostile markup, very deep nesting and inputs kept from fuzzing.
 */
#include "pages/DescriptionHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "DescriptionHtmlCheck.h"

namespace kestavel {
namespace {

// One description as the page holds it and the exact HTML it must give.
struct Case {
    std::string description;
    std::string html;
};

TEST(DescriptionHtml, ShowsSteamsMarkupAsFormatting) {
    // Class names on divs and spans choose the element: bb_h1 to bb_h3 give headings, bb_code
    // gives pre and bb_strike gives s. strong, em and strike map to b, i and s, and the class
    // attribute itself is dropped.
    const Case cases[] = {
        {"a<br>b<br><br>c", "a<br>b<br><br>c"},
        {"<div class=\"bb_h1\">Road Signs</div>Adds signs.", "<h1>Road Signs</h1>Adds signs."},
        {"<div class=\"bb_h2\">A</div><div class=\"bb_h3\">B</div><h1>C</h1>",
         "<h2>A</h2><h3>B</h3><h1>C</h1>"},
        {"<b>b</b> <strong>b</strong> <i>i</i> <em>i</em> <u>u</u> <strike>s</strike> "
         "<span class=\"bb_strike\">s</span>",
         "<b>b</b> <b>b</b> <i>i</i> <i>i</i> <u>u</u> <s>s</s> <s>s</s>"},
        {"<ul class=\"bb_ul\"><li>one</li><li>two</li></ul>", "<ul><li>one</li><li>two</li></ul>"},
        // An item ends at the next one, a list at its end tag.
        {"<ol><li>a<li>b</ol>after", "<ol><li>a</li><li>b</li></ol>after"},
        {"<blockquote class=\"bb_blockquote\"><div class=\"bb_quoteauthor\">Originally posted "
         "by <b>Kim</b>:</div>Nice!</blockquote>",
         "<blockquote>Originally posted by <b>Kim</b>:<br>Nice!</blockquote>"},
        {"<div class=\"bb_code\">x = 1<br>y = 2</div>see <code>x</code>",
         "<pre>x = 1<br>y = 2</pre>see <code>x</code>"},
        {"above<hr>below", "above<hr>below"},
        // Tables as plain rows, cells apart, headers bold.
        {"<div class=\"bb_table\"><div class=\"bb_table_tr\"><div class=\"bb_table_th\">Key</div>"
         "<div class=\"bb_table_th\">Value</div></div><div class=\"bb_table_tr\"><div "
         "class=\"bb_table_td\">a</div><div class=\"bb_table_td\">1</div></div></div>end",
         "<b>Key</b> | <b>Value</b><br>a | 1<br>end"},
        {"<table><tr><td>x</td><td>y</td></tr></table>", "x | y<br>"},
        // Other blocks start a line; other tags go, their text stays.
        {"one<div>two</div>three<p>four", "one<br>two<br>three<br>four"},
        {"<span class=\"bb_link_host\">[example.org]</span> <font color=red>red</font>",
         "[example.org] red"},
        {"<span class=\"bb_spoiler\"><span>hidden</span></span>", "hidden"},
        // Character references decoded, the text escaped again for the view.
        {"Tom &amp; Jerry &quot;x&quot; &#39;y&#39; a&nbsp;b &lt;script&gt;",
         "Tom &amp; Jerry &quot;x&quot; 'y' a\u00A0b &lt;script&gt;"},
        {"1 < 2 > 0 <3 </ 4", "1 &lt; 2 &gt; 0 &lt;3 &lt;/ 4"},
        {"a<!-- a comment <b> -->b<!DOCTYPE x>c<?php ?>d", "abcd"},
        // What is left open is closed; what is closed out of turn closes what it encloses.
        {"<b>bold", "<b>bold</b>"},
        {"<b><i>x</b>y</i>z", "<b><i>x</i></b>yz"},
        {"</b>x</li>", "x"},
        {"<B CLASS=\"x\">X</B>", "<b>X</b>"},
    };
    for (const Case& c : cases) {
        const std::string html = DescriptionAsHtml(c.description);
        EXPECT_EQ(html, c.html) << c.description;
        // An empty text from the check means the HTML keeps every rule.
        EXPECT_EQ(test::HtmlRuleBroken(html), "") << c.description;
    }
}

TEST(DescriptionHtml, LinksOpenTheAddressTheyWrapAndPicturesBecomeLinks) {
    // A linkfilter address is unwrapped: its u or url value, percent-decoded, becomes the href,
    // with & escaped as &amp;. So %3A%2F%2F turns into :// and %25 into %. An img becomes a link
    // to its own source, labelled [图片] and the address, even inside another link.
    const Case cases[] = {
        {"<a class=\"bb_link\" href=\"https://steamcommunity.com/linkfilter/"
         "?u=https%3A%2F%2Fexample.org%2Fa%3Fb%3D1%26c%3D%25\" target=\"_blank\" "
         "rel=\"\">site</a>",
         "<a href=\"https://example.org/a?b=1&amp;c=%\">site</a>"},
        {"<a href=\"https://steamcommunity.com/linkfilter/?url=http://example.org/x?a=1&amp;b=2\">"
         "old</a>",
         "<a href=\"http://example.org/x?a=1&amp;b=2\">old</a>"},
        {"<a href='HTTPS://Example.org/Path'>plain</a>",
         "<a href=\"HTTPS://Example.org/Path\">plain</a>"},
        {"<a href=\"https://a.example/\">one<a href=\"https://b.example/\">two</a>",
         "<a href=\"https://a.example/\">one</a><a href=\"https://b.example/\">two</a>"},
        {"<img src=\"https://images.example.com/p.png\">",
         "<a href=\"https://images.example.com/p.png\">[图片] "
         "https://images.example.com/p.png</a>"},
        {"<a href=\"https://example.org/\"><img src=\"https://example.org/p.png\"></a>",
         "<a href=\"https://example.org/\">[图片] https://example.org/p.png</a>"},
    };
    for (const Case& c : cases) {
        const std::string html = DescriptionAsHtml(c.description);
        EXPECT_EQ(html, c.html) << c.description;
        EXPECT_EQ(test::HtmlRuleBroken(html), "") << c.description;
    }
}

// Nothing a description holds can make the view fetch, run or open anything: scripts, styles
// and frames go with their content, and only http and https addresses become links.
TEST(DescriptionHtml, AHostileDescriptionLeavesOnlyTextAndWebLinks) {
    const std::string hostile =
        "Hi<script>alert('x')</script><SCRIPT type=\"text/javascript\">fetch('http://127.0.0.1/')"
        "</script >there<style>body{background:url(http://127.0.0.1/s.png)}</style>"
        "<iframe src=\"http://127.0.0.1:8080/frame\">frame text</iframe>"
        "<script/>still script</script>"
        "<a href=\"javascript:alert(1)\">js</a> <a href=\" JavaScript:alert(1)\">js2</a> "
        "<a href=\"java&#x09;script:alert(1)\">js3</a> <a href=\"file:///etc/passwd\">file</a> "
        "<a href=\"https://steamcommunity.com/linkfilter/?u=javascript%3Aalert(1)\">wrapped</a> "
        "<a href=\"https://steamcommunity.com/linkfilter/?u=https%3A%2F%2Fx%0A.example\">nl</a> "
        "<a href=\"data:text/html,<b>x</b>\">data</a> <a href=\"//example.org/\">relative</a> "
        "<a href=\"https://\">nohost</a> <a href=\"http://127.0.0.1:9/ok\">web</a>"
        "<img src=\"http://127.0.0.1:9/pixel.png\" onerror=\"alert(1)\">"
        "<img src=\"file:///etc/passwd\"><img src=\"javascript:alert(1)\">"
        "<div style=\"background:url(http://127.0.0.1/d.png)\" onclick=\"alert(1)\">styled</div>"
        "<link rel=\"stylesheet\" href=\"http://127.0.0.1/l.css\"><meta http-equiv=\"refresh\" "
        "content=\"0;url=http://127.0.0.1/\"><object data=\"http://127.0.0.1/o\"></object>"
        "<script>never closed";
    const std::string html = DescriptionAsHtml(hostile);
    EXPECT_EQ(test::HtmlRuleBroken(html), "");
    // Scripts, styles and frames vanish with their text. A link with a refused target keeps only
    // its text, and an img with a refused source leaves only its label. A div with attributes
    // turns into line breaks around its text.
    EXPECT_EQ(html,
              "Hithere"
              "js js2 js3 file wrapped nl data relative nohost "
              "<a href=\"http://127.0.0.1:9/ok\">web</a>"
              "<a href=\"http://127.0.0.1:9/pixel.png\">[图片] http://127.0.0.1:9/pixel.png</a>"
              "[图片][图片]<br>styled<br>");
}

TEST(DescriptionHtml, OnlyWebAddressesWithAHostAreLinkTargets) {
    // Spaces around the address are trimmed before it is judged.
    EXPECT_EQ(LinkTarget(" https://example.org/a "), "https://example.org/a");
    EXPECT_EQ(LinkTarget("https://steamcommunity.com/linkfilter/?u=http%3A%2F%2Fexample.org"),
              "http://example.org");
    // A link-filter address in another form opens the filter's own page.
    EXPECT_EQ(LinkTarget("https://steamcommunity.com/linkfilter/?x=1"),
              "https://steamcommunity.com/linkfilter/?x=1");
    // Refused: schemes other than http and https, an address with no host, a space, DEL or a byte
    // outside ASCII, and a wrapped address that decodes to a file address.
    for (const char* href :
         {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.org/", "https://",
          "https:///path", "https://exa mple.org/", "https://example.org/\x7F", "mailto:a@b.c",
          "https://steamcommunity.com/linkfilter/?u=file%3A%2F%2F%2Fetc",
          "https://example.org/\xFF"}) {
        EXPECT_FALSE(LinkTarget(href)) << href;
    }
}

// Deep, unclosed and mismatched nesting costs a bounded look at the open elements per tag, so
// even a long run of them reads in one pass; the result stays within the rules.
TEST(DescriptionHtml, NestedAndUnclosedTagsStayWithinTheRules) {
    // Builds 20000 repeats of five opening tags, then 20000 repeats of closings that match none of
    // them, then three table-cell openers.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<b><ul><li><blockquote><a href=\"https://x.example/\">";
    for (int i = 0; i < 20000; ++i) deep += "</i></span></div>";
    deep += "<div class=\"bb_table_td\"><td><th>";
    const std::string html = DescriptionAsHtml(deep);
    EXPECT_EQ(test::HtmlRuleBroken(html), "");
    // Whatever is closed at the end must keep the output under twice the input's size.
    EXPECT_LT(html.size(), 2 * deep.size());

    // Each of the 50000 lone < escapes to &lt;, and the last tag, whose quote never closes, gives
    // nothing.
    std::string unclosed(50000, '<');
    unclosed += "<a href=\"https://x.example/";  // a quote that never closes
    std::string escaped;
    for (int i = 0; i < 50000; ++i) escaped += "&lt;";
    EXPECT_EQ(DescriptionAsHtml(unclosed), escaped);
}

// Inputs the fuzz target found while it searched: NUL and other control bytes, bytes that are no
// UTF-8, quotes that never close, broken references inside attributes.
TEST(DescriptionHtml, InputsFoundByFuzzingKeepTheRules) {
    // The byte strings take explicit lengths so that their NUL bytes are kept.
    const std::string inputs[] = {
        std::string(
            "\x17<a cli,k\" href=\"https://steamcmminto\x7Fu\xA0\"\x00>c\xEF\xC5\x0F\x00\xB0"
            "`\x00\"he\xC2lb%\x0D\x00``",
            62),
        std::string("<div class=\"b\xA6_code >x = 0\x00\x00\x00\x0C<b><</co7k\x0D\x00``\x00\x00"
                    "span cl<div cla_strike\">s</span>",
                    78),
        "<\x88\x88\x88\x88<img src=\"    \r\r\n\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r2\">old\r\r\r<!--.\r\r"
        "\r'ng",
        "<asx&quot; &0iLLLLh3\">x<a href=\"&qiLLLLLipt>aot; &siLLLLh0\">x&quo\x07; &siLLLLLipt>alL",
        "<a \"t st\" href=\" >\xFF \x9Dti\xA6"
        "e)+",
        "a<br>&#1</oh/>yt<<dtba\"_bable\">th><rame>a",
    };
    for (const std::string& input : inputs) {
        // Only the rules are checked here; the exact output of these inputs is not fixed.
        EXPECT_EQ(test::HtmlRuleBroken(DescriptionAsHtml(input)), "") << input;
    }
}

}  // namespace
}  // namespace kestavel

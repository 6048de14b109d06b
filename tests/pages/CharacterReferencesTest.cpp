/*
 * Checks DecodeCharacterReferences on two kinds of text: named, decimal and hex references that
 * turn into characters, and malformed or unknown ones that must come back byte for byte.
 */
#include "pages/CharacterReferences.h"

#include <gtest/gtest.h>

#include <string>

namespace kestavel {
namespace {

TEST(CharacterReferences, DecodesNamedAndNumericReferences) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Leading zeros are allowed in a decimal reference, the hex mark may be x or X, and a lone &
    // or && with nothing after it stays as written.
    const Case cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;x&quot; &#39;y&#39; &apos;z&apos;", "<b> \"x\" 'y' 'z'"},
        {"a&nbsp;b", "a\u00A0b"},
        {"&copy; &reg; &trade; &eacute;&Eacute; &hellip; &mdash; &euro; &szlig;",
         "© ® ™ éÉ … — € ß"},
        {"&#8226; &#x2022; &#X2022; &#x1F697; &#128512;", "• • • 🚗 😀"},
        {"&#0000000000000000000000039;", "'"},
        // As browsers show them: the Windows punctuation, the unused five as they are.
        {"&#150; &#153; &#146;&#129;", "– ™ ’\u0081"},
        // Decoded once: what a reference gives is not read again.
        {"&amp;amp; &amp;#39;", "&amp; &#39;"},
        {"", ""},
        {"No references at all", "No references at all"},
        {"AT&T &&amp;", "AT&T &&"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCharacterReferences(c.text), c.shown) << c.text;
}

TEST(CharacterReferences, LeavesBadReferencesAsTheyStand) {
    // Names are matched in one letter case (so &AMP; stays), and the closing semicolon is required
    // with no space before it. Zero, surrogate values, values beyond 0x10FFFF and a number too
    // long to hold are all refused, as are digits mixed with letters.
    const std::string texts[] = {
        "&amp",
        "&amp ;",
        "& amp;",
        "&unknown;",
        "&AMP;",
        "&#;",
        "&#x;",
        "&#0;",
        "&#xD800;",
        "&#1114112;",
        "&#99999999999999999999;",
        "&#12a;",
        "&#x12g;",
        "&verylongname;",
        "x&",
        "&#",
        "&#x",
    };
    for (const std::string& text : texts) EXPECT_EQ(DecodeCharacterReferences(text), text);
}

}  // namespace
}  // namespace kestavel

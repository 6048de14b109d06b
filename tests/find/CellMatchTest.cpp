#include "find/CellMatch.h"

#include <gtest/gtest.h>

#include "platform/Gb18030.h"
#include "support/CatalogueFixture.h"

namespace kestavel {
namespace {

using test::Stored;

CatalogueText Bytes(std::string bytes) {
    return CatalogueText::fromBytes(std::move(bytes));
}

TEST(CellMatch, ExactAndFuzzyRules) {
    struct Case {
        CatalogueText subject;
        CatalogueText search;
        bool exact;
        bool fuzzy;
    };
    const Case cases[] = {
        {Stored("abc"), Stored("abc"), true, true},
        {Stored("ABC"), Stored("abc"), false, true},
        {Stored("ABC Studio"), Stored("abc"), false, true},
        {Stored("xAbCx"), Stored("abc"), false, true},
        {Stored("ab"), Stored("abc"), false, false},
        {Stored("a-b"), Stored("A-B"), false, true},
        // Only A to Z fold; other bytes compare exactly.
        {Stored("[x]"), Stored("{x}"), false, false},
        {Stored("道路"), Stored("道路"), true, true},
        {Stored("高速道路"), Stored("道路"), false, true},
        {Stored("道路Pack"), Stored("路p"), false, true},
        // Full-width letters are characters of their own and never fold.
        {Stored("ＡＢＣ"), Stored("ａｂｃ"), false, false},
        // 丄 is 81 41 and 乤 is 81 61: second bytes that read as A and a are not letters.
        {Stored("丄"), Stored("乤"), false, false},
        // A one-byte text found only as a second byte of a character does not match.
        {Stored("丄"), Stored("A"), false, false},
        {Stored("x丄"), Stored("a"), false, false},
        {Stored("丄A"), Stored("a"), false, true},
        // B0 A1 is 啊; A1 B0 occurs across its two characters but starts on a second byte.
        {Stored("啊啊"), Bytes("\xA1\xB0"), false, false},
        // Four-byte forms (ß is 81 30 89 38, Ø 81 30 89 31, ✔ 81 37 BD 38) are stepped over
        // whole: their digits are no digits, and no match starts at their third byte, where
        // BD 38 81 30 (U+9CE38) reads across ✔ and ß.
        {Stored("Straßenbahn Pack"), Stored("straße"), false, true},
        {Stored("Bus Stop ✔"), Stored("Bus Stop ✔"), true, true},
        {Stored("Bus Stop ✔"), Stored("bus stop ✔"), false, true},
        {Stored("Ø"), Stored("1"), false, false},
        {Stored("Ø1"), Stored("1"), false, true},
        {Stored("✔ß"), Stored("\U0009CE38"), false, false},
        {Stored("✔ß"), Stored("ß"), false, true},
        // The empty text occurs in every non-empty subject and in no empty one.
        {Stored("x"), CatalogueText(), false, true},
        {CatalogueText(), CatalogueText(), false, false},
        {CatalogueText(), Stored("a"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Gb18030ToUtf8(c.subject) + " / " + Gb18030ToUtf8(c.search));
        EXPECT_EQ(CellMatch(c.subject, c.search, false), c.exact);
        EXPECT_EQ(CellMatch(c.subject, c.search, true), c.fuzzy);
    }
}

}  // namespace
}  // namespace kestavel

#include "platform/Gb18030.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>

#include "platform/Utf8.h"

namespace kestavel {
namespace {

constexpr const char* kReplacementForm = "\x84\x31\xA4\x37";  // U+FFFD

// The UTF-8 form of UTF-16 text, surrogate pairs joined.
std::string Utf8Of(std::u16string_view units) {
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(code, utf8);
    }
    return utf8;
}

TEST(Gb18030, NoPieceIsEmptiedForACharacter) {
    struct Case {
        std::string utf8;
        std::string stored;
    };
    const std::string fffd = kReplacementForm;
    const Case cases[] = {
        {"Road Signs", "Road Signs"},
        {"", ""},
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"Straßenbahn",
         "Stra\x81\x30\x89\x38"
         "enbahn"},
        {"Bus Stop ✔", "Bus Stop \x81\x37\xBD\x38"},
        {"😀", "\x94\x39\xFC\x36"},
        {"€", "\xA2\xE3"},
        // Invalid UTF-8: one replacement for each invalid sequence, the rest kept.
        {"abc\xE4\xB8", "abc" + fffd},  // cut inside a character
        {"\xE4\xB8 ok", fffd + " ok"},  // the same, inside the text
        {"\xFF\xFE", fffd + fffd},      // bytes that start nothing
        {"a\xC0\xAF"
         "b",
         "a" + fffd + fffd + "b"},                        // an overlong form
        {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
        {"x\xF0\x9F\x98", "x" + fffd},                    // a four-byte form cut short
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
        // A private-use character the converter has no form for.
        {"[\xEE\x9E\x8D]", "[" + fffd + "]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToGb18030(c.utf8).bytes(), c.stored) << c.utf8;
    }
}

TEST(Gb18030, TheExactFormFailsOnlyWhereNoTextLeadsBack) {
    CatalogueText out;
    ASSERT_TRUE(TryUtf8ToGb18030("Straße 😀", out));
    EXPECT_EQ(out.bytes(),
              "Stra\x81\x30\x89\x38"
              "e \x94\x39\xFC\x36");
    out = CatalogueText::fromAscii("kept");
    EXPECT_FALSE(TryUtf8ToGb18030("name\xFF", out));
    EXPECT_FALSE(TryUtf8ToGb18030("\xEE\x9E\x8D", out));
    EXPECT_EQ(out.bytes(), "kept");
}

TEST(Gb18030, ShowsStoredTextAndMarksBrokenBytes) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"\xD6\xD0\xCE\xC4", "中文"},
        {"Stra\x81\x30\x89\x38"
         "e",
         "Straße"},
        {"\x94\x39\xFC\x36!", "😀!"},
        {"\xA2\xE3", "€"},
        // Catalogues written with the GBK converter hold the euro sign as one byte.
        {"5\x80", "5€"},
        // Each byte that starts no character gives one replacement, and reading goes on.
        {"a\xFF"
         "b\xD6",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        // A four-byte form cut by the end of a description piece.
        {"x\x81\x30",
         "x\xEF\xBF\xBD"
         "0"},
    };
    Gb18030Decoder decoder;
    std::u16string utf16;
    for (const Case& c : cases) {
        const CatalogueText stored = CatalogueText::fromBytes(c.stored);
        EXPECT_EQ(Gb18030ToUtf8(stored), c.shown) << c.stored;
        decoder.toUtf16(stored, utf16);
        EXPECT_EQ(Utf8Of(utf16), c.shown) << c.stored;
    }
}

TEST(Gb18030, OneDecoderServesManyTexts) {
    Gb18030Decoder decoder;
    std::string utf8 = "stale";
    std::u16string utf16 = u"stale";
    // A text that ends inside a character must not spoil the next one.
    const CatalogueText texts[] = {CatalogueText::fromBytes("\xD6\xD0\xCE"),
                                   CatalogueText::fromBytes("\xCE\xC4x"),
                                   CatalogueText::fromBytes("\x94\x39\xFC"),
                                   CatalogueText::fromBytes("\x36\x94\x39\xFC\x36"),
                                   CatalogueText(),
                                   CatalogueText::fromBytes("a\xFF"
                                                            "b")};
    const std::string asUtf8[] = {"中\xEF\xBF\xBD",
                                  "文x",
                                  "\xEF\xBF\xBD"
                                  "9\xEF\xBF\xBD",
                                  "6😀",
                                  "",
                                  "a\xEF\xBF\xBD"
                                  "b"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        decoder.toUtf8(texts[i], utf8);
        EXPECT_EQ(utf8, asUtf8[i]);
        EXPECT_EQ(utf8, Gb18030ToUtf8(texts[i]));
        decoder.toUtf16(texts[i], utf16);
        EXPECT_EQ(Utf8Of(utf16), asUtf8[i]);
    }
}

// Every double-byte pair and a sweep of four-byte forms, each between two ASCII letters: the
// quick table of pairs and the converter must agree, also on what is no character.
TEST(Gb18030, EveryFormDecodesAlikeToUtf16AndUtf8) {
    Gb18030Decoder decoder;
    std::u16string utf16;
    std::string utf8;
    auto agree = [&](const std::string& bytes) {
        const CatalogueText text = CatalogueText::fromBytes("a" + bytes + "z");
        decoder.toUtf16(text, utf16);
        decoder.toUtf8(text, utf8);
        return Utf8Of(utf16) == utf8;
    };
    int pairs = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x30; trail <= 0xFF; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_TRUE(agree(bytes)) << std::hex << lead << " " << trail;
            if (utf16.size() == 3 && utf16[1] != u'\uFFFD') ++pairs;
        }
    }
    EXPECT_GT(pairs, 21000);  // GBK's 21,791 and the user-defined areas
    int forms = 0;
    for (const int first : {0x81, 0x84, 0x85, 0x90, 0xE3, 0xFE}) {
        for (int second = 0x30; second <= 0x39; ++second) {
            for (int third = 0x81; third <= 0xFE; third += 5) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth) {
                    const std::string bytes{static_cast<char>(first), static_cast<char>(second),
                                            static_cast<char>(third), static_cast<char>(fourth)};
                    ASSERT_TRUE(agree(bytes)) << std::hex << first << second << third << fourth;
                    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) ++forms;
                }
            }
        }
    }
    EXPECT_GT(forms, 1000);
}

// What catalogues written with the GBK converter hold reads as it read then, and every
// character GBK has is written with its GBK bytes, so old and new cells compare equal.
TEST(Gb18030, TextWrittenAsGbkReadsAndIsWrittenAsBefore) {
    iconv_t gbk = iconv_open("UTF-8", "GBK");
    ASSERT_NE(gbk, reinterpret_cast<iconv_t>(-1));
    const std::unique_ptr<void, int (*)(iconv_t)> closer(gbk, iconv_close);
    auto readAsGbk = [gbk](const std::string& bytes, std::string& utf8) {
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[16];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(gbk, nullptr, nullptr, nullptr, nullptr);
        if (iconv(gbk, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
        utf8.assign(buffer, static_cast<std::size_t>(out - buffer));
        return true;
    };
    int characters = 0;
    std::string before;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (!readAsGbk(bytes, before)) continue;
            ++characters;
            ASSERT_EQ(Gb18030ToUtf8(CatalogueText::fromBytes(bytes)), before) << before;
            ASSERT_EQ(Utf8ToGb18030(before).bytes(), bytes) << before;
        }
    }
    EXPECT_GT(characters, 21000);
    // The one byte GBK wrote that GB18030 writes otherwise reads as before.
    EXPECT_EQ(Gb18030ToUtf8(CatalogueText::fromBytes("\x80")), "€");
}

TEST(Gb18030, RecognisesValidUtf8) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("/home/用户/steam 😀"));
    EXPECT_FALSE(IsValidUtf8("\xD6\xD0\xCE\xC4"));  // GBK bytes
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));          // truncated
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
}

}  // namespace
}  // namespace kestavel

/*
 * Replaces HTML character references in a byte string with their UTF-8 encoding, and leaves every
 * malformed or unknown reference as the text it was. DecodeCharacterReferences scans from each
 * '&'. It hands the rest of the text to NumericReference when '#' follows and to NamedReferenceAt
 * otherwise. Each returns the reference's length and code point, or length 0 to leave it. Names
 * are found by binary search in the sorted kNamed table, numeric values 0x80 to 0x9F go through
 * kWindowsPunctuation, and only references ended by ';' count.
 */
#include "pages/CharacterReferences.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/Utf8.h"

namespace kestavel {
namespace {

// One entry of kNamed: the name without '&' and ';', and the code point it stands for.
struct NamedReference {
    std::string_view name;
    char32_t code;
};

// Sorted by name, byte by byte.
constexpr NamedReference kNamed[] = {
    {"AElig", 0xC6},    {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Agrave", 0xC0},
    {"Aring", 0xC5},    {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Ccedil", 0xC7},
    {"Dagger", 0x2021}, {"ETH", 0xD0},      {"Eacute", 0xC9},   {"Ecirc", 0xCA},
    {"Egrave", 0xC8},   {"Euml", 0xCB},     {"Iacute", 0xCD},   {"Icirc", 0xCE},
    {"Igrave", 0xCC},   {"Iuml", 0xCF},     {"Ntilde", 0xD1},   {"OElig", 0x152},
    {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Ograve", 0xD2},   {"Oslash", 0xD8},
    {"Otilde", 0xD5},   {"Ouml", 0xD6},     {"Prime", 0x2033},  {"Scaron", 0x160},
    {"THORN", 0xDE},    {"Uacute", 0xDA},   {"Ucirc", 0xDB},    {"Ugrave", 0xD9},
    {"Uuml", 0xDC},     {"Yacute", 0xDD},   {"Yuml", 0x178},    {"aacute", 0xE1},
    {"acirc", 0xE2},    {"acute", 0xB4},    {"aelig", 0xE6},    {"agrave", 0xE0},
    {"amp", 0x26},      {"apos", 0x27},     {"aring", 0xE5},    {"atilde", 0xE3},
    {"auml", 0xE4},     {"bdquo", 0x201E},  {"brvbar", 0xA6},   {"bull", 0x2022},
    {"ccedil", 0xE7},   {"cedil", 0xB8},    {"cent", 0xA2},     {"circ", 0x2C6},
    {"clubs", 0x2663},  {"copy", 0xA9},     {"curren", 0xA4},   {"dagger", 0x2020},
    {"darr", 0x2193},   {"deg", 0xB0},      {"diams", 0x2666},  {"divide", 0xF7},
    {"eacute", 0xE9},   {"ecirc", 0xEA},    {"egrave", 0xE8},   {"emsp", 0x2003},
    {"ensp", 0x2002},   {"eth", 0xF0},      {"euml", 0xEB},     {"euro", 0x20AC},
    {"fnof", 0x192},    {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},
    {"gt", 0x3E},       {"harr", 0x2194},   {"hearts", 0x2665}, {"hellip", 0x2026},
    {"iacute", 0xED},   {"icirc", 0xEE},    {"iexcl", 0xA1},    {"igrave", 0xEC},
    {"iquest", 0xBF},   {"iuml", 0xEF},     {"laquo", 0xAB},    {"larr", 0x2190},
    {"ldquo", 0x201C},  {"lrm", 0x200E},    {"lsaquo", 0x2039}, {"lsquo", 0x2018},
    {"lt", 0x3C},       {"macr", 0xAF},     {"mdash", 0x2014},  {"micro", 0xB5},
    {"middot", 0xB7},   {"nbsp", 0xA0},     {"ndash", 0x2013},  {"not", 0xAC},
    {"ntilde", 0xF1},   {"oacute", 0xF3},   {"ocirc", 0xF4},    {"oelig", 0x153},
    {"ograve", 0xF2},   {"ordf", 0xAA},     {"ordm", 0xBA},     {"oslash", 0xF8},
    {"otilde", 0xF5},   {"ouml", 0xF6},     {"para", 0xB6},     {"permil", 0x2030},
    {"plusmn", 0xB1},   {"pound", 0xA3},    {"prime", 0x2032},  {"quot", 0x22},
    {"raquo", 0xBB},    {"rarr", 0x2192},   {"rdquo", 0x201D},  {"reg", 0xAE},
    {"rlm", 0x200F},    {"rsaquo", 0x203A}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"scaron", 0x161},  {"sect", 0xA7},     {"shy", 0xAD},      {"spades", 0x2660},
    {"sup1", 0xB9},     {"sup2", 0xB2},     {"sup3", 0xB3},     {"szlig", 0xDF},
    {"thinsp", 0x2009}, {"thorn", 0xFE},    {"tilde", 0x2DC},   {"times", 0xD7},
    {"trade", 0x2122},  {"uacute", 0xFA},   {"uarr", 0x2191},   {"ucirc", 0xFB},
    {"ugrave", 0xF9},   {"uml", 0xA8},      {"uuml", 0xFC},     {"yacute", 0xFD},
    {"yen", 0xA5},      {"yuml", 0xFF},     {"zwj", 0x200D},    {"zwnj", 0x200C},
};

// The longest name above; a longer run of letters names nothing.
constexpr std::size_t kLongestName = 8;

// What a browser shows for &#128; to &#159;: the punctuation of the Windows code page; the five
// numbers it leaves unused stay what they are.
constexpr char16_t kWindowsPunctuation[32] = {
    0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
    0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

// Names are plain ASCII, so any byte of a UTF-8 sequence ends a name.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Returns -1 for a byte that is no digit in the base; hex letters of either case count only when
// hex is true, so 'a' gives -1 in decimal.
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The caller also uses length to decide how far to skip.
struct Reference {
    std::size_t length = 0;  // of the whole reference, "&" to ";"; 0 when there is none
    char32_t code = 0;
};

// The numeric reference at text[0] == '&', text[1] == '#'. Its digits are read however many
// leading zeros they have, without ever holding more than a value just past U+10FFFF.
Reference NumericReference(std::string_view text) {
    // Digits start after "&#"; an 'x' or 'X' there switches to hexadecimal.
    std::size_t i = 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t firstDigit = i;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) break;
        // Clamping at 0x110000 keeps the product within 32 bits, since 0x110000 * 16 + 15 still
        // fits. For example, "&#x1F600;" gives 0x1F600, while "&#99999999;" stays at 0x110000 and
        // is refused below.
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                        0x110000);
    }
    // No digits, text ending before ';', or another byte after the digits means no reference:
    // "&#;", "&#x;" and "&#12a;" are all left as written.
    if (i == firstDigit || i == text.size() || text[i] != ';') return {};
    // Zero, values past U+10FFFF and surrogate halves give no character and stay as text.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    // For example, &#150; is 0x96 and takes entry 0x16 of the table.
    if (value >= 0x80 && value <= 0x9F) value = kWindowsPunctuation[value - 0x80];
    // The length counts through the ';'.
    return {i + 1, value};
}

// The named reference at text[0] == '&'.
Reference NamedReferenceAt(std::string_view text) {
    // At most kLongestName letters or digits are read; a longer run stops on a letter, which then
    // fails the ';' test.
    std::size_t i = 1;
    while (i < text.size() && i <= kLongestName && IsAsciiLetterOrDigit(text[i])) ++i;
    if (i == 1 || i == text.size() || text[i] != ';') return {};
    const std::string_view name = text.substr(1, i - 1);
    // Binary search works because kNamed is sorted byte by byte, as std::string_view compares.
    // Matching is case-sensitive, so "AMP" finds nothing, and equality must still be checked
    // because lower_bound may land on a longer or later name.
    const auto found = std::lower_bound(
        std::begin(kNamed), std::end(kNamed), name,
        [](const NamedReference& entry, std::string_view key) { return entry.name < key; });
    if (found == std::end(kNamed) || found->name != name) return {};
    return {i + 1, found->code};
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view text) {
    // Text without any '&' is returned as a copy, with no scan.
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    // copied marks where the text not yet moved to out begins; each run between decoded references
    // is appended in one piece.
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        const std::string_view rest = text.substr(amp);
        const Reference reference =
            rest.size() > 1 && rest[1] == '#' ? NumericReference(rest) : NamedReferenceAt(rest);
        // A refused reference is not copied here; it goes out later with the plain text around it.
        if (reference.length > 0) {
            out.append(text, copied, amp - copied);
            AppendUtf8(reference.code, out);
            copied = amp + reference.length;
        }
        // Searching resumes after a decoded reference, or one byte after a refused '&'. So
        // "&&amp;" keeps the first '&' and decodes the second, giving "&&".
        amp = text.find('&', amp + std::max<std::size_t>(reference.length, 1));
    }
    // Appends the tail after the last decoded reference, or the whole text when none was decoded.
    out.append(text, copied);
    return out;
}

}  // namespace kestavel

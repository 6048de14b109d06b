#include "platform/Gb18030.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace kestavel {
namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenConverter(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(handle);
}

const char* NativeUtf16() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// Converts as far as possible; stops at the first unconvertible or invalid sequence and reports
// how many input bytes were consumed.
bool ConvertRun(iconv_t handle, std::string_view input, std::string& output,
                std::size_t& consumed) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            ok = false;
            break;
        }
    }
    consumed = input.size() - inLeft;
    return ok;
}

// ASCII reads the same in UTF-8 and GB18030, and most texts (ids, addresses, numbers) are ASCII.
bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// ---- UTF-8 to GB18030

// The four-byte form of U+FFFD.
constexpr std::string_view kReplacementForm = "\x84\x31\xA4\x37";

struct Utf8Sequence {
    std::size_t length;
    bool valid;
};

// The UTF-8 sequence at position: one valid character, or else its longest start that could
// still have begun a valid one (at least its first byte). That start is what one replacement
// character stands for, so "\xE4\xB8" cut off at a text's end gives one, "\xFF\xFE" two.
Utf8Sequence Utf8SequenceAt(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) return {1, true};
    std::size_t length = 0;
    // The second byte's range, narrowed where it rules out overlong forms, surrogates and
    // characters beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (position + k >= text.size()) return {k, false};
        const auto next = static_cast<unsigned char>(text[position + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {k, false};
    }
    return {length, true};
}

// Appends the GB18030 form of valid UTF-8. A character the converter has no form for gets the
// replacement form, or, when exact, ends the conversion with false.
bool AppendValidRun(iconv_t handle, std::string_view run, bool exact, std::string& out) {
    while (!run.empty()) {
        std::size_t consumed = 0;
        if (ConvertRun(handle, run, out, consumed)) return true;
        if (exact) return false;
        out += kReplacementForm;
        run.remove_prefix(consumed + Utf8SequenceAt(run, consumed).length);
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

bool Encode(std::string_view utf8, bool exact, std::string& out) {
    // One converter per thread, reset before each use, instead of one opened per text.
    thread_local IconvHandle converter = OpenConverter("GB18030", "UTF-8");
    if (!converter) return false;
    const auto handle = static_cast<iconv_t>(converter.get());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Sequence sequence = Utf8SequenceAt(utf8, i);
        if (!sequence.valid) {
            if (exact) return false;
            AppendValidRun(handle, utf8.substr(runStart, i - runStart), exact, out);
            out += kReplacementForm;
            runStart = i + sequence.length;
        }
        i += sequence.length;
    }
    return AppendValidRun(handle, utf8.substr(runStart), exact, out);
}

// ---- GB18030 to Unicode

// The byte by which the GBK converter wrote the euro sign; GB18030 gives it a double-byte form
// and leaves 0x80 unused, so reading it as the euro sign changes no GB18030 text.
constexpr unsigned char kOldEuro = 0x80;

constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kLastLead = 0xFE;
constexpr unsigned char kFirstTrail = 0x40;
constexpr unsigned char kLastTrail = 0xFE;
constexpr std::size_t kTrails = kLastTrail - kFirstTrail + 1;

// Decodes with the converter. Each byte that does not start a character gives the replacement
// (the old euro byte gives the euro sign) and the decoding goes on after it.
void DecodeMarkingBrokenBytes(void* converter, std::string_view text, std::string_view replacement,
                              std::string_view euro, std::string& out) {
    out.clear();
    if (converter == nullptr) return;
    const auto handle = static_cast<iconv_t>(converter);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t consumed = 0;
        if (ConvertRun(handle, rest, out, consumed)) break;
        out += static_cast<unsigned char>(rest[consumed]) == kOldEuro ? euro : replacement;
        rest.remove_prefix(consumed + 1);
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
}

// The UTF-16 unit of every double-byte character that is one unit, 0 where a pair is none. It
// is filled by the converter itself, pair by pair, so decoding through it gives what the
// converter gives: GB18030 holds no state from one character to the next.
class DoubleBytePairs {
  public:
    static const DoubleBytePairs& get() {
        static const DoubleBytePairs pairs;
        return pairs;
    }

    char16_t unit(unsigned char lead, unsigned char trail) const {
        return units_[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)];
    }

  private:
    DoubleBytePairs() : units_((kLastLead - kFirstLead + 1) * kTrails, 0) {
        const IconvHandle converter = OpenConverter(NativeUtf16(), "GB18030");
        if (!converter) return;
        const auto handle = static_cast<iconv_t>(converter.get());
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t unit[2] = {0, 0};
                char* in = pair;
                std::size_t inLeft = sizeof pair;
                char* out = reinterpret_cast<char*>(unit);
                std::size_t outLeft = sizeof unit;
                iconv(handle, nullptr, nullptr, nullptr, nullptr);
                const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
                if (result != static_cast<std::size_t>(-1) && inLeft == 0 &&
                    outLeft == sizeof(char16_t)) {
                    units_[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)] = unit[0];
                }
            }
        }
    }

    std::vector<char16_t> units_;
};

// Decodes through the table of pairs, far quicker than a converter call per text. False when a
// byte does not start a character the table holds (a four-byte form, a broken byte); such texts
// are left to the converter.
bool DecodeByPairs(std::string_view text, std::u16string& out) {
    const DoubleBytePairs& pairs = DoubleBytePairs::get();
    out.resize(text.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out[units++] = lead;
            ++i;
            continue;
        }
        if (lead == kOldEuro) {
            out[units++] = u'\u20AC';
            ++i;
            continue;
        }
        if (lead > kLastLead || i + 1 == text.size()) return false;
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (trail < kFirstTrail || trail > kLastTrail) return false;
        const char16_t unit = pairs.unit(lead, trail);
        if (unit == 0) return false;
        out[units++] = unit;
        i += 2;
    }
    out.resize(units);
    return true;
}

}  // namespace

bool TryUtf8ToGb18030(std::string_view utf8, CatalogueText& out) {
    if (IsAscii(utf8)) {
        out = CatalogueText::fromBytes(std::string(utf8));
        return true;
    }
    std::string bytes;
    if (!Encode(utf8, true, bytes)) return false;
    out = CatalogueText::fromBytes(std::move(bytes));
    return true;
}

CatalogueText Utf8ToGb18030(std::string_view utf8) {
    if (IsAscii(utf8)) return CatalogueText::fromBytes(std::string(utf8));
    std::string bytes;
    Encode(utf8, false, bytes);
    return CatalogueText::fromBytes(std::move(bytes));
}

std::string Gb18030ToUtf8(const CatalogueText& text) {
    if (IsAscii(text.view())) return text.bytes();
    thread_local Gb18030Decoder decoder;
    std::string utf8;
    decoder.toUtf8(text, utf8);
    return utf8;
}

// Each converter is opened on its first use, so a decoder for one text opens only one.
Gb18030Decoder::Gb18030Decoder() : utf8_(nullptr), utf16_(nullptr) {}

Gb18030Decoder::~Gb18030Decoder() {
    IconvCloser close;
    if (utf8_ != nullptr) close(utf8_);
    if (utf16_ != nullptr) close(utf16_);
}

void Gb18030Decoder::toUtf8(const CatalogueText& text, std::string& out) {
    if (utf8_ == nullptr) utf8_ = OpenConverter("UTF-8", "GB18030").release();
    DecodeMarkingBrokenBytes(utf8_, text.view(), "\xEF\xBF\xBD", "\xE2\x82\xAC", out);
}

void Gb18030Decoder::toUtf16(const CatalogueText& text, std::u16string& out) {
    if (DecodeByPairs(text.view(), out)) return;
    static constexpr char16_t kReplacement = u'\uFFFD';
    static constexpr char16_t kEuro = u'\u20AC';
    if (utf16_ == nullptr) utf16_ = OpenConverter(NativeUtf16(), "GB18030").release();
    const auto unitBytes = [](const char16_t& unit) {
        return std::string_view(reinterpret_cast<const char*>(&unit), sizeof unit);
    };
    DecodeMarkingBrokenBytes(utf16_, text.view(), unitBytes(kReplacement), unitBytes(kEuro),
                             bytes_);
    out.resize(bytes_.size() / sizeof(char16_t));
    std::memcpy(out.data(), bytes_.data(), out.size() * sizeof(char16_t));
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = Utf8SequenceAt(text, i);
        if (!sequence.valid) return false;
        i += sequence.length;
    }
    return true;
}

}  // namespace kestavel

#pragma once

#include <string>
#include <string_view>

#include "platform/CatalogueText.h"

namespace kestavel {

// Catalogue text is GB18030: every character of GBK keeps its GBK bytes, every other Unicode
// character has a four-byte form.

// Never empties a text for one character. Bytes that are not valid UTF-8 become U+FFFD, once
// for each invalid sequence (its longest start that could still have been valid), and so does
// any character the converter has no form for (a few private-use ones).
CatalogueText Utf8ToGb18030(std::string_view utf8);

// Exact, for a name that has to lead back to the same bytes (a folder name): false, and out
// unchanged, when the text is not valid UTF-8 or holds a character without a form.
bool TryUtf8ToGb18030(std::string_view utf8, CatalogueText& out);

// For showing stored text. Each byte that starts no character becomes U+FFFD and the decoding
// goes on after it, so a damaged cell, or a description piece cut inside a character, still
// shows. A lone 0x80 is the euro sign, as the GBK converter that wrote older catalogues put it.
std::string Gb18030ToUtf8(const CatalogueText& text);

// Decodes many texts in a row, such as every cell of a column, with converters opened once
// instead of once per text; the same results as Gb18030ToUtf8.
class Gb18030Decoder {
  public:
    Gb18030Decoder();
    ~Gb18030Decoder();
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    // Each replaces out with the text, so one buffer can serve a whole column.
    void toUtf8(const CatalogueText& text, std::string& out);
    void toUtf16(const CatalogueText& text, std::u16string& out);

  private:
    void* utf8_;   // iconv_t, kept out of this header
    void* utf16_;  // the same, to UTF-16 in this machine's byte order
    std::string bytes_;
};

bool IsValidUtf8(std::string_view text);

}  // namespace kestavel

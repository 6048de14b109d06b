#pragma once

#include <string>
#include <string_view>

#include "platform/CatalogueText.h"

namespace kestavel {

// Strict: any input that is not valid UTF-8 or holds a character GBK lacks gives an empty text.
CatalogueText Utf8ToGb18030(std::string_view utf8);

// Strict as well; an empty result for valid non-empty input cannot happen.
bool TryUtf8ToGb18030(std::string_view utf8, CatalogueText& out);

// For showing stored text: bytes that are not valid GBK become U+FFFD, so a damaged cell still
// shows.
std::string Gb18030ToUtf8(const CatalogueText& gbk);

// Decodes many GBK texts in a row, such as every cell of a column, with converters opened once
// instead of once per text. Bytes that are not valid GBK become U+FFFD, as in Gb18030ToUtf8.
class Gb18030Decoder {
  public:
    Gb18030Decoder();
    ~Gb18030Decoder();
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    // Each replaces out with the text, so one buffer can serve a whole column.
    void toUtf8(const CatalogueText& gbk, std::string& out);
    void toUtf16(const CatalogueText& gbk, std::u16string& out);

  private:
    void* utf8_;   // iconv_t, kept out of this header
    void* utf16_;  // the same, to UTF-16 in this machine's byte order
    std::string bytes_;
};

bool IsValidUtf8(std::string_view text);

}  // namespace kestavel

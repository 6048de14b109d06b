#pragma once

#include <string>
#include <string_view>

namespace kestavel::workshop {

// A body as a server sends it under a Content-Encoding.
enum class BodyEncoding { Gzip, Deflate, Brotli, Zstd };

// The Content-Encoding value that names the encoding.
std::string_view EncodingName(BodyEncoding encoding);
// The body encoded whole, at the level servers commonly use; empty when the library fails.
std::string Encode(BodyEncoding encoding, std::string_view body);

}  // namespace kestavel::workshop

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kestavel {

// Turns a body sent with a Content-Encoding back into the bytes the server encoded, piece by
// piece as they arrive. The decoder also knows where the encoded stream ends, so a stream cut
// short or followed by stray bytes is told apart from a whole body: libcurl's own decoding
// hands on what it could decode of a cut stream as if it were all.
class BodyDecoder {
  public:
    // The codings a decoder exists for, as a request's Accept-Encoding value.
    static constexpr std::string_view kAcceptEncoding = "gzip, deflate, br, zstd";

    enum class Status { Fine, Corrupt, PastCap };

    // The decoder for a Content-Encoding value ("gzip", "x-gzip", "deflate" in its zlib form,
    // "br", "zstd"; letter case and spaces around it ignored); nothing for any other value,
    // layered codings included.
    static std::unique_ptr<BodyDecoder> forCoding(std::string_view coding);

    virtual ~BodyDecoder() = default;
    // Appends what the next encoded piece decodes to onto `body`, which may not grow past `cap`.
    virtual Status decode(std::string_view piece, std::string& body, std::size_t cap) = 0;
    // True once the encoded stream has ended and nothing followed it.
    virtual bool complete() const = 0;
};

// True when a Content-Encoding value asks for no decoding: empty or "identity".
bool IsIdentityCoding(std::string_view coding);

}  // namespace kestavel

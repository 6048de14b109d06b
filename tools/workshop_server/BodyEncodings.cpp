/*
 * Encodes a whole response body in memory under one of four Content-Encodings. Each encoder sizes
 * its output from the library's worst-case bound so that one call finishes the job. It returns an
 * empty string on library failure. Encode picks the encoder, and EncodingName gives the header
 * value that goes with it.
 */
#include "BodyEncodings.h"

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>

namespace kestavel::workshop {
namespace {

// windowBits 15 gives the zlib wrapping of deflate; 16 more, the gzip wrapping.
std::string Zlib(std::string_view body, int windowBits) {
    z_stream stream{};
    // Level 6, memory level 8. Any init failure yields the empty result.
    if (deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The deflate bound plus slack leaves room for the whole stream, so a single Z_FINISH call can
    // finish it.
    std::string encoded(deflateBound(&stream, static_cast<uLong>(body.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(encoded.data());
    stream.avail_out = static_cast<uInt>(encoded.size());
    const int result = deflate(&stream, Z_FINISH);
    // Trimmed before the result is checked. A stream that did not end still returns empty.
    encoded.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? encoded : std::string();
}

std::string Brotli(std::string_view body) {
    std::string encoded(BrotliEncoderMaxCompressedSize(body.size()) + 64, '\0');
    std::size_t size = encoded.size();
    // BrotliEncoderCompress reads size as the room available and writes back the bytes used. It
    // returns false on failure.
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                               body.size(), reinterpret_cast<const std::uint8_t*>(body.data()),
                               &size, reinterpret_cast<std::uint8_t*>(encoded.data()))) {
        return {};
    }
    encoded.resize(size);
    return encoded;
}

std::string Zstd(std::string_view body) {
    std::string encoded(ZSTD_compressBound(body.size()), '\0');
    const std::size_t size =
        ZSTD_compress(encoded.data(), encoded.size(), body.data(), body.size(), 3);
    if (ZSTD_isError(size)) return {};
    encoded.resize(size);
    return encoded;
}

}  // namespace

std::string_view EncodingName(BodyEncoding encoding) {
    switch (encoding) {
        case BodyEncoding::Gzip:
            return "gzip";
        case BodyEncoding::Deflate:
            return "deflate";
        case BodyEncoding::Brotli:
            return "br";
        case BodyEncoding::Zstd:
            return "zstd";
    }
    // A value outside the enum names no encoding.
    return "";
}

std::string Encode(BodyEncoding encoding, std::string_view body) {
    switch (encoding) {
        case BodyEncoding::Gzip:
            return Zlib(body, 15 + 16);
        case BodyEncoding::Deflate:
            return Zlib(body, 15);
        case BodyEncoding::Brotli:
            return Brotli(body);
        case BodyEncoding::Zstd:
            return Zstd(body);
    }
    // A value outside the enum leaves the body unencoded.
    return std::string(body);
}

}  // namespace kestavel::workshop

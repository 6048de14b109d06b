// The fuzz target of the body decoders: any bytes, decoded under any of the four codings, keep
// the rules below. Built into the platform tests, which replay the inputs worth keeping; built
// alone with clang's libFuzzer it searches for more:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DKESTAVEL_LIBFUZZER
//     -Isrc -Itools/workshop_server tests/platform/BodyDecoderFuzz.cpp
//     src/platform/BodyDecoder.cpp tools/workshop_server/BodyEncodings.cpp
//     -lz -lbrotlidec -lbrotlienc -lzstd -o body_decoder_fuzz
// The input's first byte chooses the coding, its second where the body is cut in two pieces,
// its third the size cap; the rest is the body.
#include "BodyDecoderFuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "BodyEncodings.h"
#include "platform/BodyDecoder.h"

namespace kestavel::test {
namespace {

using workshop::BodyEncoding;

struct Decoded {
    BodyDecoder::Status status = BodyDecoder::Status::Fine;
    std::string body;
    bool complete = false;
};

Decoded DecodeInPieces(BodyEncoding encoding, std::string_view bytes, std::size_t cut,
                       std::size_t cap) {
    auto decoder = BodyDecoder::forCoding(workshop::EncodingName(encoding));
    Decoded decoded;
    for (const std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
        decoded.status = decoder->decode(piece, decoded.body, cap);
        if (decoded.status != BodyDecoder::Status::Fine) break;
    }
    decoded.complete = decoder->complete();
    return decoded;
}

}  // namespace

std::string BodyDecoderRuleBroken(std::string_view input) {
    if (input.size() < 3) return {};
    constexpr BodyEncoding kEncodings[] = {BodyEncoding::Gzip, BodyEncoding::Deflate,
                                           BodyEncoding::Brotli, BodyEncoding::Zstd};
    const auto byte = [&input](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    const BodyEncoding encoding = kEncodings[byte(0) % 4];
    const std::string_view body = input.substr(3);
    const std::size_t cut = body.size() * byte(1) / 255;
    const std::size_t cap =
        byte(2) % 4 == 0 ? std::numeric_limits<std::size_t>::max() : std::size_t{byte(2)} * 64;

    // Outside bytes: never past the cap, and the same outcome however they arrive.
    const Decoded whole = DecodeInPieces(encoding, body, body.size(), cap);
    if (whole.body.size() > cap) return "the decoded body grew past the cap";
    const Decoded split = DecodeInPieces(encoding, body, cut, cap);
    if (split.body.size() > cap) return "the decoded body grew past the cap in two pieces";
    const bool wholeFine = whole.status == BodyDecoder::Status::Fine;
    if (wholeFine != (split.status == BodyDecoder::Status::Fine)) {
        return "one piece and two pieces disagree on whether the bytes decode";
    }
    if (wholeFine && (whole.body != split.body || whole.complete != split.complete)) {
        return "one piece and two pieces decode to different bodies";
    }

    // The body as a server encodes it comes back whole; cut short, it is never complete.
    const std::string encoded = workshop::Encode(encoding, body);
    if (encoded.empty()) return "the encoder failed";
    const std::size_t encodedCut = encoded.size() * byte(1) / 255;
    const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
    const Decoded back = DecodeInPieces(encoding, encoded, encodedCut, unlimited);
    if (back.status != BodyDecoder::Status::Fine || !back.complete || back.body != body) {
        return "an encoded body does not decode back to itself";
    }
    const Decoded shortened = DecodeInPieces(
        encoding, std::string_view(encoded).substr(0, encodedCut), encodedCut, unlimited);
    if (encodedCut < encoded.size() && shortened.status == BodyDecoder::Status::Fine &&
        shortened.complete) {
        return "an encoded body cut short reads as complete";
    }
    return {};
}

}  // namespace kestavel::test

#if defined(KESTAVEL_LIBFUZZER)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = kestavel::test::BodyDecoderRuleBroken(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
#endif

// The body decoders met with outside bytes; whole fetches through them are in HttpClientTest.
#include <gtest/gtest.h>

#include <string>

#include "BodyDecoderFuzz.h"
#include "BodyEncodings.h"

namespace kestavel {
namespace {

using workshop::BodyEncoding;

// The fuzz target's input: coding (0 gzip, 1 deflate, 2 br, 3 zstd), where the bytes are cut in
// two, the cap (a multiple of 4 for none, else 64 bytes a step), then the bytes.
std::string Input(int coding, int cut, int cap, const std::string& bytes) {
    return std::string{static_cast<char>(coding), static_cast<char>(cut), static_cast<char>(cap)} +
           bytes;
}

TEST(BodyDecoder, StreamsWholeCutJoinedAndBrokenKeepTheRules) {
    const std::string page = "<html><body>" + std::string(3000, 'x') + "</body></html>";
    const BodyEncoding encodings[] = {BodyEncoding::Gzip, BodyEncoding::Deflate,
                                      BodyEncoding::Brotli, BodyEncoding::Zstd};
    for (int coding = 0; coding < 4; ++coding) {
        const std::string encoded = workshop::Encode(encodings[coding], page);
        ASSERT_FALSE(encoded.empty());
        const std::string cases[] = {
            "",
            page,
            encoded,
            encoded + encoded,                               // two streams in a row
            encoded + "junk after the end",                  // stray bytes past the end
            encoded.substr(0, encoded.size() - 1),           // the last byte missing
            encoded.substr(0, encoded.size() / 2) + "\x01",  // broken in the middle
            std::string(encoded.size(), '\0'),
        };
        for (const std::string& bytes : cases) {
            for (const int cut : {0, 1, 128, 254, 255}) {
                for (const int cap : {0, 1, 47}) {
                    EXPECT_EQ(test::BodyDecoderRuleBroken(Input(coding, cut, cap, bytes)), "")
                        << coding << " " << cut << " " << cap << " " << bytes.size();
                }
            }
        }
    }
}

// Inputs the fuzz target found while it searched.
TEST(BodyDecoder, InputsFoundByFuzzingKeepTheRules) {
    const std::string inputs[] = {
        // A zstd frame that declares 8 bytes and ends on an empty last block.
        Input(3, 100, 0, std::string("\x28\xb5\x2f\xfd\x24\x08\x01\x00\x00\x99\xe9\xd8\x51", 13)),
    };
    for (const std::string& input : inputs) EXPECT_EQ(test::BodyDecoderRuleBroken(input), "");
}

}  // namespace
}  // namespace kestavel

// The fuzz target of the description reader: any bytes, read as a description, give HTML within
// the rules of DescriptionHtmlCheck.h, and the character reference decoder keeps UTF-8 valid.
// Built into the page tests, which replay the inputs worth keeping; built alone with clang's
// libFuzzer it searches for more:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Itests/pages
//     tests/pages/DescriptionHtmlFuzz.cpp src/pages/DescriptionHtml.cpp src/pages/TagText.cpp
//     src/pages/CharacterReferences.cpp src/platform/FoldedSearch.cpp src/platform/Gb18030.cpp
//     -o description_html_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DescriptionHtmlCheck.h"
#include "pages/CharacterReferences.h"
#include "pages/DescriptionHtml.h"
#include "platform/Gb18030.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view description(reinterpret_cast<const char*>(data), size);
    const std::string html = kestavel::DescriptionAsHtml(description);
    const std::string broken = kestavel::test::HtmlRuleBroken(html);
    if (!broken.empty()) {
        std::fprintf(stderr, "rule broken: %s\n", broken.c_str());
        std::abort();
    }
    // Every element written stands for at least one byte read, and a picture shows its address
    // twice: the HTML grows at most by a constant factor.
    if (html.size() > 16 * size + 64) std::abort();
    if (kestavel::IsValidUtf8(description) &&
        !kestavel::IsValidUtf8(kestavel::DecodeCharacterReferences(description))) {
        std::abort();
    }
    return 0;
}

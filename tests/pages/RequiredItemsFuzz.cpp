// The fuzz target of the required-items reader: any bytes, read as a saved page, give items
// within the rules of RequiredItemsRules.h. Built into the page tests, which replay the inputs
// worth keeping; built alone with clang's libFuzzer it searches for more:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DKESTAVEL_LIBFUZZER
//     -Isrc -Itests/pages tests/pages/RequiredItemsFuzz.cpp src/pages/RequiredItems.cpp
//     src/pages/PageDocument.cpp src/pages/CharacterReferences.cpp src/platform/Clock.cpp
//     src/platform/FileSystem.cpp src/platform/FoldedSearch.cpp src/platform/Gb18030.cpp
//     src/pages/TagText.cpp -o required_items_fuzz
// The page's own id is "1", so that short ids in the inputs meet it; the page is also read cut
// at a place the input's first byte chooses, and from a file whose first block ends at a place
// its second byte chooses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "RequiredItemsRules.h"

namespace kestavel::test {

void CheckRequiredItemsInput(std::string_view page) {
    const auto share = [&page](std::size_t byte) {
        return page.size() <= byte ? std::size_t{0}
                                   : page.size() * static_cast<unsigned char>(page[byte]) / 255;
    };
    static const std::string path =
        (std::filesystem::temp_directory_path() / "required_items_fuzz.info.txt").string();
    std::string broken = RequiredItemsRuleBroken(page, "1", share(0));
    if (broken.empty()) broken = BlockReadRuleBroken(page, "1", path, share(1));
    if (!broken.empty()) {
        std::fprintf(stderr, "rule broken: %s\n", broken.c_str());
        std::abort();
    }
}

}  // namespace kestavel::test

#if defined(KESTAVEL_LIBFUZZER)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestavel::test::CheckRequiredItemsInput(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif

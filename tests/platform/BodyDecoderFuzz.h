#pragma once

#include <string>
#include <string_view>

namespace kestavel::test {

// The first rule of the body decoders the input breaks, or empty when it keeps them all.
std::string BodyDecoderRuleBroken(std::string_view input);

}  // namespace kestavel::test

#pragma once

#include <cstddef>
#include <string_view>

namespace kestavel {

// Length in bytes of the GB18030 character that starts at position: 4 for a lead byte (0x81
// to 0xFE), a digit, a lead byte and a digit; 2 for a lead byte with any other byte after it;
// else 1. A lead byte at the very end stands alone. A search that steps by these lengths never
// starts inside a character, not even on the digits of a four-byte form.
inline std::size_t Gb18030CharacterLength(std::string_view text, std::size_t position) {
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto isLead = [](unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; };
    const auto isDigit = [](unsigned char byte) { return byte >= 0x30 && byte <= 0x39; };
    if (!isLead(at(position)) || position + 1 >= text.size()) return 1;
    if (position + 3 < text.size() && isDigit(at(position + 1)) && isLead(at(position + 2)) &&
        isDigit(at(position + 3))) {
        return 4;
    }
    return 2;
}

}  // namespace kestavel

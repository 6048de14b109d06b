#pragma once

#include <cstddef>
#include <string_view>

namespace kestavel {

// The pieces of an HTML tag's text that the page's readers share. Each reads forward only.

// HTML's blanks: space, tab, line feed, carriage return, form feed.
inline bool IsHtmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// An attribute's value, read from just after its name: blanks, "=", blanks, then a value quoted
// with " or ' or a bare one that ends at a blank or ">". No "=" gives an empty value. A quote
// that never closes takes the rest of the text and leaves `closed` false.
struct AttributeValue {
    std::string_view value;
    std::size_t next = 0;  // where the text goes on after the value
    bool closed = true;
};
AttributeValue ReadAttributeValue(std::string_view text, std::size_t at);

// Whether a class attribute's blank-separated words hold `name`.
bool HasClassWord(std::string_view classes, std::string_view name);

}  // namespace kestavel

/*
 * Reads parts of an HTML tag's text by scanning forward over IsHtmlBlank characters. One function
 * gives an attribute's value and where reading continues; the other tells whether a class list
 * holds a word. Neither keeps state between calls.
 */
#include "pages/TagText.h"

namespace kestavel {

AttributeValue ReadAttributeValue(std::string_view text, std::size_t at) {
    std::size_t i = at;
    while (i < text.size() && IsHtmlBlank(text[i])) ++i;
    // With no "=", next stops at the first non-blank after the name, not back at `at`.
    if (i >= text.size() || text[i] != '=') return {{}, i, true};
    ++i;
    while (i < text.size() && IsHtmlBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        // The close must be the same quote as the opening one, so in ='a"b' the value is a"b.
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos) return {text.substr(i + 1), text.size(), false};
        return {text.substr(i + 1, close - i - 1), close + 1, true};
    }
    const std::size_t start = i;
    while (i < text.size() && !IsHtmlBlank(text[i]) && text[i] != '>') ++i;
    return {text.substr(start, i - start), i, true};
}

bool HasClassWord(std::string_view classes, std::string_view name) {
    std::size_t start = 0;
    while (start < classes.size()) {
        while (start < classes.size() && IsHtmlBlank(classes[start])) ++start;
        std::size_t end = start;
        while (end < classes.size() && !IsHtmlBlank(classes[end])) ++end;
        // Words are compared whole and with case: "big" is not found in "bigger small".
        if (classes.substr(start, end - start) == name) return true;
        start = end;
    }
    return false;
}

}  // namespace kestavel

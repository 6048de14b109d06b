#pragma once

// What every HTML made from a description must be, whatever the description held: only the
// allowed elements, properly nested; no attribute but an http or https href on a link; text
// escaped. Used by the tests and by the fuzz target.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "pages/DescriptionHtml.h"

namespace kestavel::test {

// The attribute value as the view reads it, its four escapes undone.
inline std::string Unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        bool replaced = false;
        for (const auto& [escape, c] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                        {"&lt;", '<'},
                                        {"&gt;", '>'},
                                        {"&quot;", '"'}}) {
            if (value.substr(i).starts_with(escape)) {
                out += c;
                i += escape.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += value[i];
    }
    return out;
}

// An empty text when the HTML keeps to the rules, else what breaks them.
inline std::string HtmlRuleBroken(std::string_view html) {
    static constexpr std::string_view kPaired[] = {
        "h1", "h2", "h3", "b", "i", "u", "s", "ul", "ol", "li", "blockquote", "pre", "code", "a"};
    std::vector<std::string> open;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '>' || c == '"') return "a bare " + std::string(1, c) + " in the text";
        if (c == '&') {
            const std::string_view rest = html.substr(i);
            const bool escape = rest.starts_with("&amp;") || rest.starts_with("&lt;") ||
                                rest.starts_with("&gt;") || rest.starts_with("&quot;");
            if (!escape) return "a bare & in the text";
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 && c != ' ') return "a control character";
        if (c != '<') {
            ++i;
            continue;
        }
        const std::size_t close = html.find('>', i);
        if (close == std::string_view::npos) return "an unclosed tag";
        std::string_view tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag == "br" || tag == "hr") continue;
        if (tag.starts_with("/")) {
            tag.remove_prefix(1);
            if (open.empty() || open.back() != tag)
                return "</" + std::string(tag) + "> out of turn";
            open.pop_back();
            continue;
        }
        if (tag.starts_with("a href=\"")) {
            const std::string_view value = tag.substr(8);
            if (!value.ends_with('"')) return "a malformed link";
            const std::string address = Unescaped(value.substr(0, value.size() - 1));
            if (address.find('"') != std::string::npos) return "a quote inside a link";
            std::string scheme = address.substr(0, address.find("://") + 3);
            for (char& letter : scheme)
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            if ((scheme != "http://" && scheme != "https://") || !IsWebAddress(address)) {
                return "a link to " + address;
            }
            open.emplace_back("a");
            continue;
        }
        if (std::find(std::begin(kPaired), std::end(kPaired), tag) == std::end(kPaired)) {
            return "the element <" + std::string(tag) + ">";
        }
        open.emplace_back(tag);
    }
    if (!open.empty()) return "<" + open.back() + "> left open";
    return {};
}

}  // namespace kestavel::test

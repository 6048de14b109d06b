#include "pages/RequiredItems.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "pages/CharacterReferences.h"
#include "platform/FoldedSearch.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameByte(char c) {
    return !IsBlank(c) && c != '>' && c != '/' && c != '=';
}

// Whether the text is the name, its letters compared without regard to case; `name` is written
// in small letters.
bool IsFoldedName(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (FoldAscii(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(name[i])) {
            return false;
        }
    }
    return true;
}

// Where the tag that opens at `open` (its "<") ends: just after its ">", which a quoted attribute
// value does not hold; kNone when the page ends first.
std::size_t TagEnd(std::string_view html, std::size_t open) {
    char quote = 0;
    bool afterEquals = false;
    for (std::size_t i = open + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '>') {
            return i + 1;
        } else if (afterEquals && (c == '"' || c == '\'')) {
            quote = c;
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (!IsBlank(c)) {
            afterEquals = false;
        }
    }
    return kNone;
}

// A tag's text between "<" and ">".
struct Tag {
    std::string_view text;

    bool closing() const { return !text.empty() && text.front() == '/'; }
    bool selfClosing() const { return !text.empty() && text.back() == '/'; }
    bool named(std::string_view name) const {
        const std::size_t start = closing() ? 1 : 0;
        std::size_t end = start;
        while (end < text.size() && IsNameByte(text[end])) ++end;
        return IsFoldedName(text.substr(start, end - start), name);
    }
    // The value of the attribute (its name compared with letters folded), quoted or not.
    std::optional<std::string_view> attribute(std::string_view wanted) const {
        std::size_t i = 0;
        while (i < text.size() && (text[i] == '/' || IsNameByte(text[i]))) ++i;  // the tag's name
        for (;;) {
            while (i < text.size() && (IsBlank(text[i]) || text[i] == '/')) ++i;
            if (i >= text.size()) return std::nullopt;
            const std::size_t nameStart = i;
            while (i < text.size() && IsNameByte(text[i])) ++i;
            const std::string_view name = text.substr(nameStart, i - nameStart);
            if (name.empty()) ++i;  // a stray "=": no attribute starts there
            while (i < text.size() && IsBlank(text[i])) ++i;
            std::string_view value;
            if (i < text.size() && text[i] == '=') {
                ++i;
                while (i < text.size() && IsBlank(text[i])) ++i;
                if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                    const std::size_t close = text.find(text[i], i + 1);
                    const std::size_t end = close == kNone ? text.size() : close;
                    value = text.substr(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const std::size_t start = i;
                    while (i < text.size() && !IsBlank(text[i])) ++i;
                    value = text.substr(start, i - start);
                }
            }
            if (IsFoldedName(name, wanted)) return value;
        }
    }
    bool hasClass(std::string_view wanted) const {
        const auto classes = attribute("class");
        if (!classes) return false;
        std::size_t i = 0;
        while (i < classes->size()) {
            while (i < classes->size() && IsBlank((*classes)[i])) ++i;
            const std::size_t start = i;
            while (i < classes->size() && !IsBlank((*classes)[i])) ++i;
            if (classes->substr(start, i - start) == wanted) return true;
        }
        return false;
    }
};

// The id a link's address names: the digits after the first "?id=", "&id=" or "&amp;id=" that
// has any; empty when there is none.
std::string IdInAddress(std::string_view address) {
    static constexpr std::string_view kIdForms[] = {"?id=", "&id=", "&amp;id="};
    const char* at = address.data();
    const char* end = address.data() + address.size();
    std::size_t which = 0;
    while (const char* found = FindFoldedAny(at, end, kIdForms, std::size(kIdForms), &which)) {
        const char* digits = found + kIdForms[which].size();
        const char* past = digits;
        while (past < end && *past >= '0' && *past <= '9') ++past;
        if (past > digits) return std::string(digits, past);
        at = digits;
    }
    return {};
}

// The text as a browser shows it: references decoded, then runs of blanks and line breaks
// (those written as references too) as one blank, none at either end; valid UTF-8.
std::string ShownName(std::string_view text) {
    std::string decoded = DecodeCharacterReferences(text);
    if (!IsValidUtf8(decoded)) decoded = Gb18030ToUtf8(Utf8ToGb18030(decoded));
    std::string name;
    name.reserve(decoded.size());
    for (const char c : decoded) {
        if (!IsBlank(c)) {
            name += c;
        } else if (!name.empty() && name.back() != ' ') {
            name += ' ';
        }
    }
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Where the panel's contents start: after the opening tag of the first div that carries the
// marker, searched from `from`; kNone when there is none or the page ends inside that tag.
std::size_t PanelStart(std::string_view html, std::size_t from) {
    // Looking back from a marker for the "<" of its tag stops where the last look ended, and a
    // tag that is no div is passed over whole, markers and all: the page is walked once however
    // many markers it holds.
    std::size_t floor = 0;
    while (const char* hit =
               FindFolded(html.data() + from, html.data() + html.size(), kRequiredItemsMarker)) {
        const auto at = static_cast<std::size_t>(hit - html.data());
        std::size_t open = at;
        while (open > floor && html[open - 1] != '<' && html[open - 1] != '>') --open;
        from = at + kRequiredItemsMarker.size();
        if (open > floor && html[open - 1] == '<') {
            const std::size_t end = TagEnd(html, open - 1);
            // With no ">" after the tag's start, no later tag ends either.
            if (end == kNone) return kNone;
            const Tag tag{html.substr(open, end - open - 1)};
            // The marker may stand inside another attribute's value.
            const auto id = tag.attribute("id");
            if (tag.named("div") && !tag.closing() && id && IsFoldedName(*id, "requireditems")) {
                return tag.selfClosing() ? kNone : end;
            }
            from = std::max(from, end);
        }
        floor = from;
    }
    return kNone;
}

// Reads the panel's links from its contents on, up to its closing "</div>".
class PanelReader {
  public:
    explicit PanelReader(std::string_view ownId) : ownId_(ownId) {}

    std::vector<RequiredItem> read(std::string_view html, std::size_t start) {
        int depth = 1;
        std::size_t at = start;
        while (at < html.size()) {
            const std::size_t open = html.find('<', at);
            if (nameDepth_ > 0) name_ += html.substr(at, open == kNone ? kNone : open - at);
            if (open == kNone) break;
            if (html.substr(open, 4) == "<!--") {
                const std::size_t close = html.find("-->", open + 4);
                if (close == kNone) break;
                at = close + 3;
                continue;
            }
            const std::size_t end = TagEnd(html, open);
            if (end == kNone) break;
            const Tag tag{html.substr(open + 1, end - open - 2)};
            at = end;
            if (tag.named("a")) {
                closeLink();
                if (!tag.closing()) openLink(tag);
            } else if (tag.named("div")) {
                if (tag.closing()) {
                    if (nameDepth_ == depth) nameDepth_ = 0;
                    if (--depth == 0) {
                        closeLink();
                        break;
                    }
                } else if (!tag.selfClosing()) {
                    ++depth;
                    if (link_ && !named_ && tag.hasClass(kRequiredItemClass)) {
                        nameDepth_ = depth;
                        named_ = true;
                    }
                }
            }
        }
        // A link the page ends in is left out: its address or name may be cut.
        return std::move(items_);
    }

  private:
    void openLink(const Tag& tag) {
        const auto address = tag.attribute("href");
        std::string id = address ? IdInAddress(*address) : std::string();
        if (id.empty() || id == ownId_ || seen_.count(id) > 0) return;
        link_ = std::move(id);
        named_ = false;
        nameDepth_ = 0;
        name_.clear();
    }
    void closeLink() {
        if (!link_) return;
        seen_.insert(*link_);
        items_.push_back({std::move(*link_), ShownName(name_)});
        link_.reset();
        nameDepth_ = 0;
        name_.clear();
    }

    std::string_view ownId_;
    std::optional<std::string> link_;  // the id of the link being read
    bool named_ = false;               // its name element has begun
    int nameDepth_ = 0;                // the div depth of its name element while inside it
    std::string name_;
    std::unordered_set<std::string> seen_;
    std::vector<RequiredItem> items_;
};

}  // namespace

std::vector<RequiredItem> ReadRequiredItems(PageDocument& page, std::string_view ownId) {
    const auto hit = page.findFirst(kRequiredItemsMarker);
    if (!hit) return {};
    const std::string_view html = page.wholeText();
    const std::size_t start = PanelStart(html, hit->line.start + hit->position - 1);
    if (start == kNone) return {};
    return PanelReader(ownId).read(html, start);
}

}  // namespace kestavel

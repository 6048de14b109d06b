#include "pages/RequiredItems.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "pages/CharacterReferences.h"
#include "pages/TagText.h"
#include "platform/FoldedSearch.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsNameByte(char c) {
    return !IsHtmlBlank(c) && c != '>' && c != '/' && c != '=';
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

// Where the tag that opens at `open` (its "<") ends in the text: just after its ">", which a
// quoted attribute value does not hold; kNone when the text ends first.
std::size_t TagEndIn(std::string_view html, std::size_t open) {
    // Most tags hold no quote before their first ">": that one ends them.
    const std::size_t first = html.find('>', open + 1);
    if (first == kNone) return kNone;
    const std::string_view before = html.substr(open + 1, first - open - 1);
    if (before.find('"') == kNone && before.find('\'') == kNone) return first + 1;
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
        } else if (!IsHtmlBlank(c)) {
            afterEquals = false;
        }
    }
    return kNone;
}

// The page's bytes as far as they are read, so that what comes after the panel (on a workshop
// page, the comments and the page's scripts) is not read. A reader that runs out reads on, each
// time as much again as was read, so going back over a piece that the end of the bytes read cut
// costs no more than a constant share of the page.
class PageText {
  public:
    explicit PageText(PageDocument& page) : page_(page), text_(page.textRead()) {}
    std::string_view text() const { return text_; }
    // False once the page has ended. Views of the text taken before are stale after it.
    bool more() {
        if (!page_.readOn()) return false;
        text_ = page_.textRead();
        return true;
    }
    // The first of these bytes at or after `from`, reading on while none is read yet.
    std::size_t find(std::string_view bytes, std::size_t from) {
        for (;;) {
            const std::size_t found = text_.find(bytes, from);
            if (found != kNone || !more()) return found;
        }
    }
    std::size_t tagEnd(std::size_t open) {
        for (;;) {
            const std::size_t end = TagEndIn(text_, open);
            if (end != kNone || !more()) return end;
        }
    }

  private:
    PageDocument& page_;
    std::string_view text_;
};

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
            while (i < text.size() && (IsHtmlBlank(text[i]) || text[i] == '/')) ++i;
            if (i >= text.size()) return std::nullopt;
            const std::size_t nameStart = i;
            while (i < text.size() && IsNameByte(text[i])) ++i;
            const std::string_view name = text.substr(nameStart, i - nameStart);
            if (name.empty()) ++i;  // a stray "=": no attribute starts there
            const AttributeValue read = ReadAttributeValue(text, i);
            i = read.next;
            if (IsFoldedName(name, wanted)) return read.value;
        }
    }
    bool hasClass(std::string_view wanted) const {
        const auto classes = attribute("class");
        return classes && HasClassWord(*classes, wanted);
    }
};

// The id a link's address names: the digits after the first "?id=", "&id=" or "&amp;id=" that
// has any; empty when there is none.
std::string IdInAddress(std::string_view address) {
    for (std::size_t at = address.find('='); at != kNone; at = address.find('=', at + 1)) {
        if (at < 3 || !IsFoldedName(address.substr(at - 2, 2), "id")) continue;
        const std::string_view before = address.substr(0, at - 2);
        if (!before.ends_with('?') && !before.ends_with('&') &&
            !(before.size() >= 5 && IsFoldedName(before.substr(before.size() - 5), "&amp;"))) {
            continue;
        }
        std::size_t past = at + 1;
        while (past < address.size() && address[past] >= '0' && address[past] <= '9') ++past;
        if (past > at + 1) return std::string(address.substr(at + 1, past - at - 1));
    }
    return {};
}

// The text as a browser shows it: references decoded, then runs of blanks and line breaks
// (those written as references too) as one blank, none at either end; valid UTF-8.
std::string ShownName(std::string_view text) {
    std::string name;
    if (text.find('&') != kNone) {
        name = DecodeCharacterReferences(text);
    } else {
        name = text;
    }
    if (!IsValidUtf8(name)) name = Gb18030ToUtf8(Utf8ToGb18030(name));
    // Collapsed in place: the text only gets shorter.
    std::size_t kept = 0;
    for (const char c : name) {
        if (!IsHtmlBlank(c)) {
            name[kept++] = c;
        } else if (kept > 0 && name[kept - 1] != ' ') {
            name[kept++] = ' ';
        }
    }
    if (kept > 0 && name[kept - 1] == ' ') --kept;
    name.resize(kept);
    return name;
}

// Where the panel's contents start: after the opening tag of the first div that carries the
// marker; kNone when there is none or the page ends inside that tag.
std::size_t PanelStart(PageText& page) {
    // Looking back from a marker for the "<" of its tag stops where the last look ended, and a
    // tag that is no div is passed over whole, markers and all: the page is walked once however
    // many markers it holds.
    std::size_t from = 0;
    std::size_t floor = 0;
    for (;;) {
        std::string_view html = page.text();
        const char* hit =
            FindFolded(html.data() + from, html.data() + html.size(), kRequiredItemsMarker);
        if (hit == nullptr) {
            // A marker may begin in the last bytes read.
            from = std::max(from, html.size() - std::min(html.size(), kRequiredItemsMarker.size()));
            if (!page.more()) return kNone;
            continue;
        }
        const auto at = static_cast<std::size_t>(hit - html.data());
        std::size_t open = at;
        while (open > floor && html[open - 1] != '<' && html[open - 1] != '>') --open;
        from = at + kRequiredItemsMarker.size();
        if (open > floor && html[open - 1] == '<') {
            const std::size_t end = page.tagEnd(open - 1);
            // With no ">" after the tag's start, no later tag ends either.
            if (end == kNone) return kNone;
            const Tag tag{page.text().substr(open, end - open - 1)};
            // The marker may stand inside another attribute's value.
            const auto id = tag.attribute("id");
            if (tag.named("div") && !tag.closing() && id && IsFoldedName(*id, "requireditems")) {
                return tag.selfClosing() ? kNone : end;
            }
            from = std::max(from, end);
        }
        floor = from;
    }
}

// Reads the panel's links from its contents on, up to its closing "</div>".
class PanelReader {
  public:
    explicit PanelReader(std::string_view ownId) : ownId_(ownId) {}

    std::vector<RequiredItem> read(PageText& page, std::size_t start) {
        int depth = 1;
        std::size_t at = start;
        for (;;) {
            // Text before the next tag; text cut by the end of the bytes read is kept so far.
            std::size_t open = page.text().find('<', at);
            while (open == kNone) {
                keepNameText(page.text().substr(at));
                at = page.text().size();
                if (!page.more()) return finished();
                open = page.text().find('<', at);
            }
            keepNameText(page.text().substr(at, open - at));
            // Whether a comment opens here is known only from its four bytes.
            while (page.text().size() - open < 4 && page.more()) {
            }
            if (page.text().substr(open).starts_with("<!--")) {
                const std::size_t close = page.find("-->", open + 4);
                if (close == kNone) break;
                at = close + 3;
                continue;
            }
            const std::size_t end = page.tagEnd(open);
            if (end == kNone) break;
            const Tag tag{page.text().substr(open + 1, end - open - 2)};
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
        return finished();
    }

  private:
    void keepNameText(std::string_view text) {
        if (nameDepth_ > 0) name_ += text;
    }
    // A link the page ends in is left out: its address or name may be cut.
    std::vector<RequiredItem> finished() { return std::move(items_); }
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
    PageText text(page);
    const std::size_t start = PanelStart(text);
    if (start == kNone) return {};
    return PanelReader(ownId).read(text, start);
}

}  // namespace kestavel

/*
 * Turns a workshop description into a restricted subset of HTML in one forward pass.
 * DescriptionAsHtml scans for '<' and hands the text between tags to HtmlWriter::text. Each
 * complete tag that ReadTag reads goes to startTag or endTag, while comments, declarations and
 * dropped elements are skipped by position. HtmlWriter keeps a stack of open elements, each with
 * the end tag it wrote, and a flag telling whether output stands at a line start; that flag
 * decides whether a block needs a <br> before or after it. finish must come last, since it closes
 * whatever is still open and hands over the output. LinkTarget and IsWebAddress decide which
 * addresses may become links or picture links.
 */
#include "pages/DescriptionHtml.h"

#include <algorithm>
#include <vector>

#include "pages/CharacterReferences.h"
#include "pages/TagText.h"
#include "platform/FoldedSearch.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

// Deeper nesting keeps its text but gets no element of its own, so looking through the open
// elements for an end tag's element costs at most this much: the reading stays linear.
constexpr std::size_t kDeepestNesting = 32;

// The trailing blank separates the label from the address. A picture without a usable address
// shows the label without that blank.
constexpr std::string_view kPictureLabel = "[图片] ";

// Only ASCII letters are folded, so the bytes of UTF-8 sequences pass through unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Text made fit to stand in HTML, as element content or as a quoted attribute value. Control
// characters, which no page shows, become blanks.
void AppendEscaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Bytes from 0x80 up are kept, so UTF-8 passes through. Tab and line feed are
                // below 0x20, so they also become blanks.
                out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        }
    }
}

// -1 marks a byte that is no hexadecimal digit, which makes PercentDecoded copy the '%' as it
// stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each '%' followed by two hexadecimal digits becomes that byte, so "%2F" gives '/'; any other '%'
// is copied. The result is raw bytes and may be invalid UTF-8, which IsWebAddress checks later.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// What an element of the description becomes.
enum class Kind {
    Heading,    // h1 to h3, bb_h1 to bb_h3
    Inline,     // b, i, u, s, code
    List,       // ul, ol
    Item,       // li
    Quote,      // blockquote
    CodeBlock,  // pre, bb_code
    Link,       // a with a web address
    Block,      // any other div, p, a table: a new line before and after
    Row,        // a table row: its cells on one line
    Cell,       // a table cell
    TextOnly,   // any other element: its text, nothing of its own
};

// One entry of the writer's stack. Every close passed to push is a string literal, a static array
// entry or empty, so the view outlives the element.
struct Element {
    std::string tag;  // the description's tag name, lower case, to match its end tag
    Kind kind;
    std::string_view close;  // the end tag written for it; empty when it wrote none
    int cells = 0;           // of a row: the cells begun so far
};

// Of the attributes only class, href and src are kept; when one is repeated, its last value wins.
struct Tag {
    std::string name;  // lower case
    bool end = false;
    bool selfClosing = false;
    std::string classes;
    std::string href;
    std::string src;
};

// br, hr and img are handled before startTag consults this list; the other void elements push
// nothing, so they get no end tag.
bool IsVoid(std::string_view name) {
    static constexpr std::string_view kVoid[] = {"area",  "base",   "br",    "col",  "embed",
                                                 "hr",    "img",    "input", "link", "meta",
                                                 "param", "source", "track", "wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

// Elements whose content is no text of the page: dropped up to their end tag.
bool IsDroppedWithContent(std::string_view name) {
    return name == "script" || name == "style" || name == "iframe";
}

// Writes the output and tracks the open elements. atLineStart_ is true when nothing visible has
// been written since the last line break or block boundary, so a block adds a <br> only where text
// precedes it.
class HtmlWriter {
  public:
    // Room for the description plus a quarter for escapes and added tags; the string still grows
    // beyond that when needed.
    explicit HtmlWriter(std::size_t expected) { out_.reserve(expected + expected / 4 + 16); }

    // Must be the last call, since out_ is moved away.
    std::string finish() {
        // Nothing follows, so a block left open needs no line break after it.
        atLineStart_ = true;
        closeFrom(0);
        return std::move(out_);
    }

    // References are decoded before escaping, so each character is escaped exactly once:
    // "&lt;b&gt;" decodes to "<b>", is written as "&lt;b&gt;" and shows as text, never as a tag.
    // Only non-blank text clears atLineStart_, so blanks between blocks cause no extra line
    // breaks.
    void text(std::string_view raw) {
        if (raw.empty()) return;
        const std::string decoded = DecodeCharacterReferences(raw);
        if (std::any_of(decoded.begin(), decoded.end(), [](char c) { return !IsHtmlBlank(c); })) {
            atLineStart_ = false;
        }
        AppendEscaped(decoded, out_);
    }

    // li and a close their open counterpart before the depth check, so that happens at any depth.
    // Beyond kDeepestNesting a tag writes and pushes nothing, but its text still reaches the
    // output through text().
    void startTag(const Tag& tag) {
        const std::string& name = tag.name;
        if (name == "br") return lineBreak();
        if (name == "hr") return block("<hr>");
        if (name == "img") return picture(tag.src);
        if (IsVoid(name) || tag.selfClosing) return;
        if (name == "li") closeOpenItem();
        if (name == "a") closeOpenLink();
        if (open_.size() >= kDeepestNesting) return;

        // Headings are tried first, so a div with class bb_h2 becomes h2 rather than a block.
        if (const int level = HeadingLevel(tag); level > 0) {
            static constexpr std::string_view kOpen[] = {"<h1>", "<h2>", "<h3>"};
            static constexpr std::string_view kClose[] = {"</h1>", "</h2>", "</h3>"};
            return push(tag, Kind::Heading, kOpen[level - 1], kClose[level - 1]);
        }
        if (name == "b" || name == "strong") return push(tag, Kind::Inline, "<b>", "</b>");
        if (name == "i" || name == "em") return push(tag, Kind::Inline, "<i>", "</i>");
        if (name == "u" || name == "ins") return push(tag, Kind::Inline, "<u>", "</u>");
        if (name == "s" || name == "strike" || name == "del" ||
            (name == "span" && HasClassWord(tag.classes, "bb_strike"))) {
            return push(tag, Kind::Inline, "<s>", "</s>");
        }
        if (name == "code") return push(tag, Kind::Inline, "<code>", "</code>");
        if (name == "ul") return push(tag, Kind::List, "<ul>", "</ul>");
        if (name == "ol") return push(tag, Kind::List, "<ol>", "</ol>");
        // After closeOpenItem, no item stands above the nearest list, so an li counts as in a list
        // whenever any list is open. Otherwise it becomes a plain block rather than a stray <li>.
        if (name == "li") {
            if (insideList()) return push(tag, Kind::Item, "<li>", "</li>");
            return push(tag, Kind::Block, {}, {});
        }
        if (name == "blockquote") return push(tag, Kind::Quote, "<blockquote>", "</blockquote>");
        if (name == "pre" || (name == "div" && HasClassWord(tag.classes, "bb_code"))) {
            return push(tag, Kind::CodeBlock, "<pre>", "</pre>");
        }
        if (name == "a") {
            // The href is decoded first, so "&amp;" in an address becomes "&" for the check and is
            // escaped again when written.
            if (const std::optional<std::string> target =
                    LinkTarget(DecodeCharacterReferences(tag.href))) {
                std::string open = "<a href=\"";
                AppendEscaped(*target, open);
                open += "\">";
                return push(tag, Kind::Link, open, "</a>");
            }
            // Pushed although it writes nothing, so that its </a> has an element to match and does
            // not close an outer a.
            return push(tag, Kind::TextOnly, {}, {});
        }
        if (name == "tr" || (name == "div" && HasClassWord(tag.classes, "bb_table_tr"))) {
            return push(tag, Kind::Row, {}, {});
        }
        if (name == "td" || name == "th" ||
            (name == "div" && (HasClassWord(tag.classes, "bb_table_td") ||
                               HasClassWord(tag.classes, "bb_table_th")))) {
            return cell(tag);
        }
        if (name == "div" || name == "p" || name == "table") return push(tag, Kind::Block, {}, {});
        push(tag, Kind::TextOnly, {}, {});
    }

    // An end tag whose name has no open element is ignored. Otherwise it closes that element and
    // every element opened inside it, so "<b><i>x</b>" writes "</i></b>".
    void endTag(std::string_view name) {
        if (name == "br") return lineBreak();  // browsers read </br> as <br>
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].tag == name) return closeFrom(i);
        }
    }

  private:
    // Covers levels 1 to 3 only: h4 gives 0 and becomes TextOnly, while a div with class bb_h4
    // becomes a Block.
    static int HeadingLevel(const Tag& tag) {
        for (int level = 1; level <= 3; ++level) {
            const std::string plain = "h" + std::to_string(level);
            if (tag.name == plain) return level;
            if (tag.name == "div" && HasClassWord(tag.classes, "bb_" + plain)) return level;
        }
        return 0;
    }

    // Block and Row write no tag of their own; they only begin on a fresh line. The block kinds
    // write their element, after which the output counts as being at a line start.
    void push(const Tag& tag, Kind kind, std::string_view open, std::string_view close) {
        if (kind == Kind::Block || kind == Kind::Row) lineBreakUnlessAtStart();
        out_ += open;
        if (IsBlockKind(kind)) atLineStart_ = true;
        open_.push_back({tag.name, kind, close});
    }

    static bool IsBlockKind(Kind kind) {
        return kind == Kind::Heading || kind == Kind::List || kind == Kind::Item ||
               kind == Kind::Quote || kind == Kind::CodeBlock;
    }

    // Uses the nearest open row. Its first cell writes nothing before it and each later cell
    // writes " | ", so three cells give "a | b | c". A cell outside any row gets no separator, and
    // header cells are set in bold.
    void cell(const Tag& tag) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind != Kind::Row) continue;
            if (open_[i].cells++ > 0) out_ += " | ";
            break;
        }
        const bool header = tag.name == "th" || HasClassWord(tag.classes, "bb_table_th");
        push(tag, Kind::Cell, header ? "<b>" : "", header ? "</b>" : "");
    }

    // Inside an open link the address is written as plain text, since links do not nest.
    void picture(std::string_view src) {
        const std::optional<std::string> target = LinkTarget(DecodeCharacterReferences(src));
        const bool insideLink = std::any_of(open_.begin(), open_.end(),
                                            [](const Element& e) { return e.kind == Kind::Link; });
        if (target && !insideLink) {
            out_ += "<a href=\"";
            AppendEscaped(*target, out_);
            out_ += "\">";
        }
        AppendEscaped(target ? std::string(kPictureLabel) + *target
                             : std::string(kPictureLabel.substr(0, kPictureLabel.size() - 1)),
                      out_);
        if (target && !insideLink) out_ += "</a>";
        atLineStart_ = false;
    }

    void lineBreak() {
        out_ += "<br>";
        atLineStart_ = true;
    }

    void lineBreakUnlessAtStart() {
        if (!atLineStart_) lineBreak();
    }

    void block(std::string_view element) {
        out_ += element;
        atLineStart_ = true;
    }

    // Stops at the nearest list or item. An item found first means the new li would sit directly
    // in an item.
    bool insideList() const {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind == Kind::List) return true;
            if (open_[i].kind == Kind::Item) return false;
        }
        return false;
    }

    // A new item ends the item still open in the same list, as a browser reads it.
    void closeOpenItem() {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind == Kind::List) return;
            if (open_[i].kind == Kind::Item) return closeFrom(i);
        }
    }

    // Links do not nest: a new one ends the one still open.
    void closeOpenLink() {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind == Kind::Link) return closeFrom(i);
        }
    }

    // Ends the element at index i and every element opened inside it.
    void closeFrom(std::size_t i) {
        while (open_.size() > i) {
            const Element& element = open_.back();
            const bool textInside = !atLineStart_;
            out_ += element.close;
            if (IsBlockKind(element.kind)) atLineStart_ = true;
            if ((element.kind == Kind::Block || element.kind == Kind::Row) && textInside) {
                lineBreak();
            }
            open_.pop_back();
        }
    }

    std::string out_;
    // Every push comes after the depth check in startTag, so this stack never holds more than
    // kDeepestNesting elements.
    std::vector<Element> open_;
    bool atLineStart_ = true;
};

// Reads the tag that starts at text[at] == '<' (a letter or "/" and a letter follows). Gives the
// position after its ">", or the text's end when it never closes (then the tag is dropped).
std::size_t ReadTag(std::string_view text, std::size_t at, Tag& tag, bool& complete) {
    std::size_t i = at + 1;
    tag.end = text[i] == '/';
    if (tag.end) ++i;
    while (i < text.size() && !IsHtmlBlank(text[i]) && text[i] != '/' && text[i] != '>') {
        tag.name += LowerAscii(text[i++]);
    }
    complete = false;
    while (i < text.size()) {
        while (i < text.size() && (IsHtmlBlank(text[i]) || text[i] == '/')) {
            // The last character of the run decides, so a tag is self-closing only when '/' stands
            // right before '>': "<div/>" is, "<div/ >" is not.
            tag.selfClosing = text[i] == '/';
            ++i;
        }
        if (i >= text.size()) break;
        if (text[i] == '>') {
            complete = true;
            return i + 1;
        }
        tag.selfClosing = false;
        std::string attribute;
        // An '=' ends the name unless it comes first, so a lone "=x" is read as a name.
        while (i < text.size() && !IsHtmlBlank(text[i]) && text[i] != '/' && text[i] != '>' &&
               (text[i] != '=' || attribute.empty())) {
            attribute += LowerAscii(text[i++]);
        }
        const AttributeValue read = ReadAttributeValue(text, i);
        // An unclosed value leaves complete false and returns the text's end, so nothing after
        // this tag is written.
        if (!read.closed) return text.size();
        const std::string_view value = read.value;
        i = read.next;
        if (attribute == "class") tag.classes = value;
        if (attribute == "href") tag.href = value;
        if (attribute == "src") tag.src = value;
    }
    return text.size();
}

// The position after the end tag of a dropped element, found without regard to case; the
// text's end when there is none.
std::size_t AfterEndTag(std::string_view text, std::size_t from, std::string_view name) {
    const std::string end = "</" + std::string(name);
    const char* begin = text.data();
    for (const char* at = FindFolded(begin + from, begin + text.size(), end); at != nullptr;
         at = FindFolded(at + 1, begin + text.size(), end)) {
        const auto after = static_cast<std::size_t>(at - begin) + end.size();
        if (after == text.size() || IsHtmlBlank(text[after]) || text[after] == '>' ||
            text[after] == '/') {
            const std::size_t close = text.find('>', after);
            return close == std::string_view::npos ? text.size() : close + 1;
        }
    }
    return text.size();
}

std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsHtmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsHtmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The address a link-filter address wraps, or nothing when href is no link-filter address.
std::optional<std::string> FilteredAddress(std::string_view href) {
    // Longer prefixes come first. Under a shorter one, "…/linkfilter/?u=x" would leave "/?u=x",
    // which matches neither form and gives nothing. The first matching prefix settles the result.
    for (const std::string_view filter :
         {"https://steamcommunity.com/linkfilter/", "http://steamcommunity.com/linkfilter/",
          "https://steamcommunity.com/linkfilter", "http://steamcommunity.com/linkfilter"}) {
        if (!StartsWithFolded(href, filter)) continue;
        const std::string_view query = href.substr(filter.size());
        if (query.starts_with("?url=")) return std::string(query.substr(5));
        if (query.starts_with("?u=")) {
            const std::string_view value = query.substr(3);
            return PercentDecoded(value.substr(0, value.find('&')));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithFolded(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithFolded(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '"' || c == '<' ||
               c == '>' || c == '\\';
    });
    return clean && IsValidUtf8(url);
}

// A link-filter address is judged only by the address it wraps. When that fails, the href gives
// nothing, even though the filter address itself is a web address.
std::optional<std::string> LinkTarget(std::string_view href) {
    const std::string_view trimmed = TrimmedBlanks(href);
    if (std::optional<std::string> wrapped = FilteredAddress(trimmed)) {
        if (IsWebAddress(*wrapped)) return wrapped;
        return std::nullopt;
    }
    if (IsWebAddress(trimmed)) return std::string(trimmed);
    return std::nullopt;
}

// Text is written lazily: textStart marks where unwritten text begins. A '<' that opens nothing,
// as in "a < b" or "<3", stays in that text and is escaped with it.
std::string DescriptionAsHtml(std::string_view description) {
    HtmlWriter writer(description.size());
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < description.size()) {
        const std::size_t lt = description.find('<', i);
        if (lt == std::string_view::npos) break;
        const std::string_view after = description.substr(lt + 1);
        const bool startTag = !after.empty() && IsAsciiLetter(after[0]);
        const bool endTag = after.size() > 1 && after[0] == '/' && IsAsciiLetter(after[1]);
        const bool comment = after.starts_with("!--");
        // "<!" not followed by "--", and "<?", are skipped up to the next '>'.
        const bool declaration = !comment && !after.empty() && (after[0] == '!' || after[0] == '?');
        if (!startTag && !endTag && !comment && !declaration) {
            i = lt + 1;  // a "<" of the text
            continue;
        }
        writer.text(description.substr(textStart, lt - textStart));
        if (comment) {
            // The search starts after "<!--", so "<!-->" does not close itself; an unclosed
            // comment swallows the rest of the text.
            const std::size_t close = description.find("-->", lt + 4);
            i = close == std::string_view::npos ? description.size() : close + 3;
        } else if (declaration) {
            const std::size_t close = description.find('>', lt + 1);
            i = close == std::string_view::npos ? description.size() : close + 1;
        } else {
            Tag tag;
            bool complete = false;
            i = ReadTag(description, lt, tag, complete);
            if (complete && tag.end) {
                writer.endTag(tag.name);
            } else if (complete && IsDroppedWithContent(tag.name)) {
                // Even written as "<script/>": browsers read on to the end tag.
                i = AfterEndTag(description, i, tag.name);
            } else if (complete) {
                writer.startTag(tag);
            }
        }
        textStart = i;
    }
    writer.text(description.substr(textStart));
    return writer.finish();
}

}  // namespace kestavel

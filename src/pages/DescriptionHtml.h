#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestavel {

// A description as a person reads it on the workshop page, as HTML for a rich-text view. The
// description is UTF-8 as the page wrote it: Steam's markup and character references.
//
// The result is built only from these elements, whatever the description holds: h1 to h3 (from
// the bb_h1 to bb_h3 headings), b, i, u, s, ul, ol, li, blockquote, pre (a code block), code,
// hr, br, and a with an http or https href. Every text is escaped. Line breaks stay line breaks;
// other blocks (div, p, table rows) start a new line; table cells are separated by " | ". A link
// through the workshop's link filter links to the address it wraps; a link that leads to no http
// or https address keeps only its text. A picture becomes a link to its address, shown as
// "[图片] " and the address, so nothing is fetched to show it. script, style and iframe are
// dropped with their content, comments too; any other tag is dropped and its text kept. Nesting
// deeper than a few dozen elements keeps its text without further formatting. Time and memory
// are linear in the description.
std::string DescriptionAsHtml(std::string_view description);

// The address a link of a description opens: the href itself, or for a link through the
// workshop's link filter ("…/linkfilter/?u=" with a percent-encoded address, or the older
// "…/linkfilter/?url=") the address it wraps. Nothing unless that is a web address.
std::optional<std::string> LinkTarget(std::string_view href);

// Whether a link may open: an http or https address with a host, valid UTF-8 without blanks,
// control characters, quotes, angle brackets or backslashes.
bool IsWebAddress(std::string_view url);

}  // namespace kestavel

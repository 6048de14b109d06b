#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pages/PageDocument.h"

namespace kestavel {

// The element whose links are the items a workshop item needs: the div with this id (letters
// case folded, as every marker of a page). Other panels, such as the one of the game's DLC, have
// other ids.
inline constexpr std::string_view kRequiredItemsMarker = "id=\"RequiredItems\"";
// The class of the element inside an item's link that holds the item's name.
inline constexpr std::string_view kRequiredItemClass = "requiredItem";

// An item another item needs, as its page links to it.
struct RequiredItem {
    std::string id;    // the digits after "?id=", "&id=" or "&amp;id=" in the link's address
    std::string name;  // UTF-8, character references decoded; may be empty
};

// The items the page's required-items panel links to, in page order: only the links inside the
// first div carrying kRequiredItemsMarker as its id count, each id once (the first link gives
// its name), and never the page's own item (`ownId`). A link counts once it is closed (by "</a>",
// the next link or the panel's end), so a page cut inside the panel gives the items before the
// cut. The name is the text of the link's first element of class kRequiredItemClass, markup left
// out, references decoded, runs of blanks and line breaks read as one blank and trimmed, as a
// browser shows it; bytes that are no UTF-8 become U+FFFD. A page without the panel requires
// nothing. The page is read only as far as the panel's end; time is linear in the page's size.
std::vector<RequiredItem> ReadRequiredItems(PageDocument& page, std::string_view ownId);

}  // namespace kestavel

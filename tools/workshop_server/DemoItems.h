#pragma once

#include <string>
#include <vector>

#include "WorkshopPage.h"

namespace kestavel::workshop {

class WorkshopServer;

// The demo set: twenty items 3000000001 to 3000000020 whose pages (about 150 KB each) and
// pictures the server answers. Item 3000000017 has been removed from the workshop (a dead page),
// 3000000004 names its author only in the creator block, 3000000002 and 3000000009 carry
// Chinese text, 3000000003 a long description. Items whose number leaves 1 when divided by 3 are
// laid out as in 2015, the others as today's pages (those leaving 2 in the 2025 form), with
// dates such as "21 Mar, 2023 @ 5:18am" and "Jan 21, 2020 @ 6:59pm" and a second tag group.
// Some pages carry a Required items panel: 3000000005 needs 3000000003 and 3000000011,
// 3000000012 needs 3000000007 and 3000000042, 3000000013 needs 3000000042, which the demo lacks;
// 3000000006 names a DLC in a Required DLC panel.
std::vector<std::string> DemoItemIds();

// The page of one demo item: its preview address on the given base ("http://127.0.0.1:PORT"),
// its full-size pictures on the workshop's picture hosts in their http form.
ItemPage DemoItemPage(const std::string& id, const std::string& base);

// Sets every demo page and picture on the server; gives the number of pictures served. The
// full-size pictures are answered to requests that name the whole address, as a program sends
// them through an http proxy: with http_proxy set to the server's base (and no_proxy to
// 127.0.0.1 for the pages), a program fetches them from the server.
std::size_t ServeDemoItems(WorkshopServer& server);

}  // namespace kestavel::workshop

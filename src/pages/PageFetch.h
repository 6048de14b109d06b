#pragma once

#include <string>

#include "app/ConcurrentFetches.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListShape.h"

namespace kestavel {

class HttpClient;

// Fetches a workshop page and writes its body to `path`, a temporary name beside the saved page:
// true when the answer counts as a page. No answer (an unreachable host, a transfer cut short or
// stopped), an answer with status 429 or 5xx, a body of 3 bytes or fewer and a body that cannot
// be written all fail, and leave nothing at `path`.
bool FetchPageTo(HttpClient& http, const std::string& address, const std::string& path);

// The progress line of an item whose page is fetched.
std::string PageFetchProgress(const RowItem& item);

// What becomes of a fresh copy that is a page but not a live one.
enum class DeadCopy { Kept, Dropped };

// The job that fetches an item's page into its temporary name and, once complete, puts it in
// the page's place in one rename, so the item always has its last good page and nothing half
// written is kept. A dead fresh copy is dropped when asked (it still counts as fetched). The
// job writes only the item's page files and `outcome`.
FetchJob PageFetchJob(std::string address, const ItemFolder& folder, DeadCopy dead,
                      FetchOutcome& outcome);

}  // namespace kestavel

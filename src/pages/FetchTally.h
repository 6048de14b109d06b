#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ConcurrentFetches.h"
#include "catalogue/ListShape.h"
#include "pages/FailureReport.h"
#include "platform/Gb18030.h"

namespace kestavel {

// What a fetching command reports: how many fetches it made and which items failed, in the
// items' order whatever order the fetches ended in.
struct FetchTally {
    std::int64_t fetched = 0;
    FailureList failures;
};

// Outcome i is that of items[i], whose 序号 and 编码 the failure list shows.
template <typename Item>
requires std::derived_from<Item, RowItem> FetchTally
TallyFetches(const std::vector<FetchOutcome>& outcomes, const std::vector<Item>& items) {
    FetchTally tally;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i] == FetchOutcome::NotFetched) continue;
        ++tally.fetched;
        if (outcomes[i] == FetchOutcome::Failed) {
            tally.failures.add(items[i].number, Gb18030ToUtf8(items[i].code));
        }
    }
    return tally;
}

}  // namespace kestavel

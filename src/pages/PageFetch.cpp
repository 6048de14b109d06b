#include "pages/PageFetch.h"

#include <cstdint>

#include "pages/PageDocument.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "platform/HttpClient.h"

namespace kestavel {
namespace {

// A server that is overloaded or failing answers 429 or 5xx with an error page that must not be
// kept as the item's page (it would read as a dead page and the item would never be fetched again).
bool IsFailedStatus(long status) {
    return status == 429 || (status >= 500 && status <= 599);
}

}  // namespace

bool FetchPageTo(HttpClient& http, const std::string& address, const std::string& path) {
    const auto response = http.get(address);
    const bool saved = response && !IsFailedStatus(response->status) &&
                       !IsFailedDownload(static_cast<std::int64_t>(response->body.size())) &&
                       WriteWholeFile(path, response->body);
    // Also what an earlier, killed run left under the name.
    if (!saved) DeleteFile(path);
    return saved;
}

std::string PageFetchProgress(const RowItem& item) {
    return "正在下载网页文档，序号：" + item.number + "，目录名：" + Gb18030ToUtf8(item.code);
}

FetchJob PageFetchJob(std::string address, const ItemFolder& folder, DeadCopy dead,
                      FetchOutcome& outcome) {
    return [&outcome, address = std::move(address), temporary = folder.temporaryPage(),
            path = folder.page(), dead](FetchWorker& worker) {
        const bool fetched = FetchPageTo(worker.http, address, temporary);
        // A fetch cut short by the stop is no answer.
        if (worker.stopRequested()) {
            DeleteFile(temporary);
            return;
        }
        outcome = fetched ? FetchOutcome::Fetched : FetchOutcome::Failed;
        if (!fetched) return;
        if (dead == DeadCopy::Dropped && !IsLivePageFile(temporary)) {
            DeleteFile(temporary);
            return;
        }
        if (!ReplaceFile(temporary, path)) {
            DeleteFile(temporary);
            outcome = FetchOutcome::Failed;
        }
    };
}

}  // namespace kestavel

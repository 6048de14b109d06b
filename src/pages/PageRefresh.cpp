#include "pages/PageRefresh.h"

#include <string>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ConcurrentFetches.h"
#include "app/HourWindow.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListShape.h"
#include "pages/FailureReport.h"
#include "pages/FetchTally.h"
#include "pages/PageCommands.h"
#include "pages/PageDocument.h"
#include "pages/PageFetch.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

constexpr const char* kPickNone = "请选择至少一项进行更新。";
constexpr const char* kReextractLine =
    "\r\n请关闭此编辑窗口并在主窗口中重新获取MOD信息，否则更新的文档信息无法生效。";
constexpr const char* kReextractProgress =
    "。请关闭此编辑窗口并在主窗口中重新获取MOD信息，否则更新的文档信息无法生效！！！";

// A saved page is fetched again only while it is live and its age lies in the window; a page
// that cannot be read counts as dead. The age, which costs no read of the page, is asked first.
bool SavedPageDue(const std::string& path, const CommandContext& edit) {
    const auto age = WallClockHoursSinceLastWrite(path);
    // The bounds are read at the moment of use, as the boxes stand then.
    const HourWindow window =
        HourWindow::read(edit.window.leastHours->text(), edit.window.mostHours->text());
    return age && window.admits(*age) && IsLivePageFile(path);
}

}  // namespace

void RefreshPages(const CommandContext& edit) {
    if (!Confirmed(edit, kDownloadQuestion)) return;
    CommandFrame frame(edit);
    frame.announce("正在统计数据...");
    const std::vector<RowItem> items = RowItemsAt(*edit.window.list, PickedRows(*edit.window.list));
    if (items.empty()) {
        frame.setProgress(kPickNone);
        edit.window.resultBox->append(std::string("\r\n") + kPickNone);
        return;
    }
    frame.announce("正在下载文档...");

    // Written by the item's job, read once every job has ended.
    std::vector<FetchOutcome> outcomes(items.size(), FetchOutcome::NotFetched);
    {
        ConcurrentFetches fetches(edit, frame);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RowItem& item = items[i];
            if (frame.stopRequested()) break;
            // Both settings are taken from their boxes at the moment of use.
            const ItemFolder folder(WorkshopFolder(edit.settings), item.code);
            const std::string path = folder.page();
            if (!fetches.awaitKey(path)) break;
            const bool saved = PathExists(path);
            if (saved && !SavedPageDue(path, edit)) continue;
            frame.beforeItem();
            // A dead fresh copy must not replace the last live one; an item without a page
            // keeps whatever the workshop answered.
            FetchJob job =
                PageFetchJob(PageAddress(edit.settings.pagePrefix->text(), item.code), folder,
                             saved ? DeadCopy::Dropped : DeadCopy::Kept, outcomes[i]);
            if (!fetches.start(path, PageFetchProgress(item), std::move(job))) break;
        }
        fetches.finish();
    }
    const FetchTally tally = TallyFetches(outcomes, items);
    const std::string summary =
        "更新网页文档完成，共下载文档" + std::to_string(tally.fetched) + "个";
    frame.finish(summary, FailureReport(kRefreshFailedHeading, tally.failures) + kReextractLine);
    frame.setProgress(summary + kReextractProgress);
}

}  // namespace kestavel

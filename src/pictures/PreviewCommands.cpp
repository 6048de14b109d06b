/*
 * Downloads item preview pictures through ConcurrentFetches. It works either for every catalogue
 * record that has an address but no picture yet, or again for picked rows whose picture is missing
 * or has an age inside the hours window. For each item the loop waits on the picture's path as a
 * key and then starts a job. The job fetches into the temporary file and moves it onto the
 * picture's name, writing only its own slot of the outcomes vector. The tally and failure report
 * are built after finish(), once the fetches block has closed.
 */
#include "pictures/PreviewCommands.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ConcurrentFetches.h"
#include "app/HourWindow.h"
#include "catalogue/CommandWrites.h"
#include "catalogue/DisplayText.h"
#include "catalogue/ListShape.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RecordNumber.h"
#include "catalogue/RunFiles.h"
#include "pages/FailureReport.h"
#include "pages/FetchTally.h"
#include "pictures/PreviewFiles.h"
#include "pictures/VariantFetch.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "platform/HttpClient.h"
#include "platform/Md5.h"

namespace kestavel {
namespace {

// In bytes. A new picture no larger than the old one and at most this size is taken as an error
// page rather than a replacement.
constexpr std::int64_t kSmallestReplacement = 1024;

// A picked row's item together with the picture address read from its catalogue record. The
// address stays empty when the record is not found.
struct PickedItem : RowItem {
    std::string address;
};

std::vector<PickedItem> CollectPickedItems(const CommandContext& edit, ModCatalogue& catalogue) {
    std::vector<PickedItem> items;
    const ItemList& list = *edit.window.list;
    for (int row : PickedRows(list)) {
        PickedItem item{RowItemAt(list, row), {}};
        // The row's 序号 names its record, whatever order or subset the list shows.
        if (catalogue.goToRecord(item.n)) {
            // std::get throws if the field reads as another alternative than CatalogueText.
            item.address = std::get<CatalogueText>(catalogue.read(Field::PictureAddress)).bytes();
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string PreviewFetchProgress(const RowItem& item) {
    return "正在下载预览图，序号：" + item.number + "，目录名：" + Gb18030ToUtf8(item.code);
}

// A different, non-empty new picture has arrived in files.temporary for an existing one.
void ReplaceOldPicture(const PreviewFiles& files, std::int64_t oldSize, std::int64_t newSize,
                       bool keepBackup) {
    // Worked example: with an old file of 5000 bytes and a new one of 800, both tests hold and the
    // new file is dropped. With an old file of 500 and a new one of 800, the new file is larger
    // and goes on to replace the old.
    if (newSize <= oldSize && newSize <= kSmallestReplacement) {
        // Most likely a short error page: the old picture stays.
        DeleteFile(files.temporary);
        return;
    }
    // The earlier backup is removed first, so the link or copy below can take its name.
    DeleteFile(files.backup);
    // The old picture is kept when the new one is not larger, or when the keep-backup box is
    // checked. A larger new picture with the box unchecked leaves no backup.
    if (newSize <= oldSize || keepBackup) {
        // The old picture takes the backup name as a second name, so the picture's own name
        // never stands empty, even when the program is killed between the steps.
        LinkOrCopyFile(files.picture, files.backup);
    }
    // One step: the new picture replaces the old one at the name.
    ReplaceFile(files.temporary, files.picture);
}

}  // namespace

void PreviewDownload(const CommandContext& context) {
    if (!Confirmed(
            context,
            "      "
            "现在将连接到Steam创意工坊页面下载预览图，根据网速和下载量的不同会需要相当长一段时间，"
            "期间会有假死现象.如果继续，将下载相应MOD编号的*.jpg文件到相应目录，是否继续？")) {
        return;
    }
    CommandFrame frame(context);
    // Without a catalogue the command ends before any progress is shown.
    auto catalogue = OpenCatalogueFor(context, "下载预览图片");
    if (!catalogue) return;
    frame.showProgress();
    frame.setProgress("准备下载...");
    // Every record is read up front and the catalogue is closed, so no job touches it.
    const std::vector<RecordItem> items = ReadRecordItems(*catalogue, {Field::PictureAddress});
    catalogue->close();
    // Written by the item's job, read once every job has ended.
    std::vector<FetchOutcome> outcomes(items.size(), FetchOutcome::NotFetched);
    {
        ConcurrentFetches fetches(context, frame);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RecordItem& item = items[i];
            if (frame.stopRequested()) break;
            const std::string address = item.text(Field::PictureAddress).bytes();
            const PreviewFiles files =
                PreviewFiles::of(WorkshopFolder(context.settings), item.code);
            if (!fetches.awaitKey(files.picture)) break;
            // Items with no address or with a picture already present are skipped, and their
            // outcome stays NotFetched.
            if (address.empty() || PathExists(files.picture)) continue;
            frame.beforeItem();
            // A job captures by reference only its own outcome slot. Address, file names and gone
            // are copies, so jobs share no other state.
            auto job = [&outcome = outcomes[i], address, files,
                        gone = item.gone](FetchWorker& worker) {
                // A temporary left by an ended fetch is not a picture of this item: the fetch
                // replaces it.
                const std::int64_t size = VariantFetch(worker.http, address, files.temporary, gone);
                // A stopped fetch removes its temporary, and its outcome stays NotFetched.
                if (worker.stopRequested()) {
                    DeleteFile(files.temporary);
                    return;
                }
                // A size of zero, or a rename that fails, counts as Failed.
                outcome = size > 0 && ReplaceFile(files.temporary, files.picture)
                              ? FetchOutcome::Fetched
                              : FetchOutcome::Failed;
                if (outcome == FetchOutcome::Failed) DeleteFile(files.temporary);
            };
            if (!fetches.start(files.picture, PreviewFetchProgress(item), std::move(job))) break;
        }
        fetches.finish();
    }
    const FetchTally tally = TallyFetches(outcomes, items);
    frame.finish("下载预览图完成，共下载预览图" + std::to_string(tally.fetched) + "个",
                 FailureReport(kDownloadFailedHeading, tally.failures));
}

void PreviewRefresh(const CommandContext& edit) {
    if (!Confirmed(
            edit,
            "      "
            "现在将连接到Steam创意工坊页面下载预览图，根据网速和下载量的不同会需要相当长一段时间，"
            "期间会有假死现象。如果继续，将下载相应MOD编号的*.jpg文件到相应目录，是否继续？")) {
        return;
    }
    CommandFrame frame(edit);
    frame.announce("正在统计数据...");
    std::vector<PickedItem> items;
    {
        // The catalogue goes out of scope at the end of this block, before any fetch starts.
        auto catalogue = OpenCatalogueFor(edit, "更新预览图片");
        if (!catalogue) return;
        items = CollectPickedItems(edit, *catalogue);
    }
    if (items.empty()) {
        edit.window.resultBox->append("\r\n请选择至少一项进行更新。");
        return;
    }
    frame.announce("正在下载图片...");

    // Read once from the two hour boxes and used for every picked item.
    const HourWindow window =
        HourWindow::read(edit.window.leastHours->text(), edit.window.mostHours->text());
    // Written by the item's job, read once every job has ended.
    std::vector<FetchOutcome> outcomes(items.size(), FetchOutcome::NotFetched);
    {
        ConcurrentFetches fetches(edit, frame);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PickedItem& item = items[i];
            if (frame.stopRequested()) break;
            const PreviewFiles files = PreviewFiles::of(WorkshopFolder(edit.settings), item.code);
            if (!fetches.awaitKey(files.picture)) break;
            const bool present = PathExists(files.picture);
            if (present) {
                // Hours as the wall clock counts them, as for the page refresh's same window.
                const auto age = WallClockHoursSinceLastWrite(files.picture);
                // An age that cannot be read skips the item just as an age outside the window
                // does.
                if (!age || !window.admits(*age)) continue;
            }
            frame.beforeItem();
            auto job = [&outcome = outcomes[i], present, files, address = item.address,
                        keepBackup =
                            edit.window.keepPreviewBackup->isChecked()](FetchWorker& worker) {
                // The old picture's digest and size are read inside the job, before the fetch
                // writes the temporary.
                const auto oldDigest = present ? Md5OfFile(files.picture) : std::nullopt;
                const std::int64_t oldSize = present ? FileSize(files.picture) : 0;
                // Unlike PreviewDownload, gone is always passed as false here.
                const std::int64_t newSize =
                    VariantFetch(worker.http, address, files.temporary, false);
                if (worker.stopRequested()) {
                    DeleteFile(files.temporary);
                    return;
                }
                outcome = newSize > 0 ? FetchOutcome::Fetched : FetchOutcome::Failed;
                // Nothing arrived, so the old picture is left as it was.
                if (newSize == 0) return;
                if (!present) {
                    ReplaceFile(files.temporary, files.picture);
                } else if (oldDigest && Md5OfFile(files.temporary) == oldDigest) {
                    DeleteFile(files.temporary);
                } else {
                    // Worked example: with an old file of 3000 bytes, a new one of 4000 and
                    // backups unchecked, the old picture is overwritten with no backup kept.
                    ReplaceOldPicture(files, oldSize, newSize, keepBackup);
                }
            };
            if (!fetches.start(files.picture, PreviewFetchProgress(item), std::move(job))) break;
        }
        fetches.finish();
    }
    const FetchTally tally = TallyFetches(outcomes, items);
    frame.finish("更新预览图完成，共下载预览图" + std::to_string(tally.fetched) + "个",
                 FailureReport(kRefreshFailedHeading, tally.failures));
}

}  // namespace kestavel

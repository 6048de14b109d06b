/*
 * Runs three commands over the catalogue's records: downloading each record's workshop page,
 * filling author, name and description fields from saved pages, and filling the preview address
 * field. Each command opens the catalogue within a CommandFrame and reads the record fields it
 * needs. The download starts one fetch job per record and tallies the outcomes once all jobs have
 * ended. The two extraction commands give WriteRecordChanges a callback that turns record i into
 * changes, or into nothing to leave it as it is.
 */
#include "pages/PageCommands.h"

#include <string>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ConcurrentFetches.h"
#include "catalogue/CommandWrites.h"
#include "catalogue/DisplayText.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/FailureReport.h"
#include "pages/FetchTally.h"
#include "pages/PageDocument.h"
#include "pages/PageExtraction.h"
#include "pages/PageFetch.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel {

void DownloadPages(const CommandContext& context) {
    if (!Confirmed(context, kDownloadQuestion)) return;
    CommandFrame frame(context);
    auto catalogue = OpenCatalogueFor(context, "下载网页文档");
    if (!catalogue) return;
    // An empty field list is passed, since the download needs only each record's number, code and
    // gone mark.
    const std::vector<RecordItem> items = ReadRecordItems(*catalogue, {});
    catalogue->close();
    frame.showProgress();
    // Written by the item's job, read once every job has ended.
    std::vector<FetchOutcome> outcomes(items.size(), FetchOutcome::NotFetched);
    {
        ConcurrentFetches fetches(context, frame);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RecordItem& item = items[i];
            if (frame.stopRequested()) break;
            // Gone records and records whose page is already saved are not fetched; their outcome
            // stays NotFetched, so the tally counts them neither as fetched nor as failed.
            if (item.gone) continue;
            const CatalogueText& code = item.code;
            // Both settings are taken from their boxes at the moment of use.
            const ItemFolder folder(WorkshopFolder(context.settings), code);
            const std::string path = folder.page();
            // A false from awaitKey or start ends the loop, and fetches.finish still runs for the
            // jobs already started.
            if (!fetches.awaitKey(path)) break;
            if (PathExists(path)) continue;
            const std::string address = PageAddress(context.settings.pagePrefix->text(), code);
            frame.beforeItem();
            FetchJob job = PageFetchJob(address, folder, DeadCopy::Kept, outcomes[i]);
            if (!fetches.start(path, PageFetchProgress(item), std::move(job))) break;
        }
        fetches.finish();
    }
    // Runs after the block has ended, so every outcome has been written by its job.
    const FetchTally tally = TallyFetches(outcomes, items);
    const std::string summary =
        "下载网页文档完成，共下载文档" + std::to_string(tally.fetched) + "个";
    // The summary, then the failure report (when anything failed), then the closing pause.
    frame.finish(summary, FailureReport(kDownloadFailedHeading, tally.failures));
}

void ExtractModInformation(const CommandContext& context) {
    constexpr std::string_view kCommand = "获取MOD信息";
    CommandFrame frame(context);
    auto catalogue = OpenCatalogueFor(context, kCommand);
    if (!catalogue) return;
    frame.showProgress();
    const std::vector<RecordItem> items = ReadRecordItems(
        *catalogue, {Field::Author, Field::Name, Field::Description1, Field::Description2,
                     Field::Description3, Field::Description4, Field::Description5,
                     Field::Description6, Field::Description7, Field::Description8});
    CommandWrites writes(*catalogue, *context.window.list);
    const auto handled = WriteRecordChanges(
        context, frame, writes, kCommand, items.size(),
        [&](std::size_t i) -> std::optional<RecordChanges> {
            const RecordItem& item = items[i];
            // Only records without an author that are not gone are read, and a record whose page
            // cannot be opened is left unchanged.
            if (!item.text(Field::Author).empty() || item.gone) return std::nullopt;
            auto page =
                PageDocument::open(ItemFolder(WorkshopFolder(context.settings), item.code).page());
            if (!page) return std::nullopt;
            frame.beforeItem();
            frame.setProgress("正在获取MOD信息，序号：" + item.number + "，目录名：" +
                              Gb18030ToUtf8(item.code));

            // Name and description are asked for only while the name field and the first
            // description field are empty.
            const bool wantTitle = item.text(Field::Name).empty();
            const bool wantDescription = item.text(Field::Description1).empty();
            const ModInformation info = ReadModInformation(*page, wantTitle, wantDescription);

            RecordChanges changes(item);
            // A page that is no longer live marks the record gone.
            if (!info.live) changes.set(Field::Gone, true);
            changes.set(Field::Author, info.author);
            if (info.title) changes.set(Field::Name, *info.title);
            if (info.description) {
                const DescriptionPieces pieces = SplitDescription(*info.description);
                // The description is split over consecutive fields: piece k goes to the field k
                // positions after Description1.
                for (int piece = 0; piece < kDescriptionPieces; ++piece) {
                    changes.set(static_cast<Field>(Position(Field::Description1) + piece),
                                pieces[static_cast<std::size_t>(piece)]);
                }
            }
            return changes;
        });
    // Without a count from WriteRecordChanges, the command ends here without a summary.
    if (!handled) return;
    catalogue->close();
    frame.finish("获取MOD信息完成，共获取文档信息" + std::to_string(*handled) + "个");
}

void ExtractPreviewAddresses(const CommandContext& context) {
    constexpr std::string_view kCommand = "获取预览图地址";
    CommandFrame frame(context);
    auto catalogue = OpenCatalogueFor(context, kCommand);
    if (!catalogue) return;
    frame.showProgress();
    const std::vector<RecordItem> items = ReadRecordItems(*catalogue, {Field::PictureAddress});
    CommandWrites writes(*catalogue, *context.window.list);
    const auto handled = WriteRecordChanges(
        context, frame, writes, kCommand, items.size(),
        [&](std::size_t i) -> std::optional<RecordChanges> {
            const RecordItem& item = items[i];
            // Records that already have an address, or are gone, are skipped before any progress
            // is shown.
            if (!item.text(Field::PictureAddress).empty() || item.gone) return std::nullopt;
            frame.beforeItem();
            frame.setProgress("正在获取预览图地址，序号：" + item.number + "，目录名：" +
                              Gb18030ToUtf8(item.code));
            auto page =
                PageDocument::open(ItemFolder(WorkshopFolder(context.settings), item.code).page());
            if (!page) return std::nullopt;
            RecordChanges changes(item);
            // Stored as the bytes stand in the page: addresses are not converted.
            changes.set(Field::PictureAddress,
                        CatalogueText::fromBytes(ExtractPreviewAddress(*page)));
            return changes;
        });
    if (!handled) return;
    catalogue->close();
    frame.finish("获取预览图地址完成，共获取预览图地址" + std::to_string(*handled) + "个");
}

}  // namespace kestavel

#include "pictures/FullPictureCommands.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ConcurrentFetches.h"
#include "app/JoinedList.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListShape.h"
#include "catalogue/PickMarks.h"
#include "pages/PageDocument.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"
#include "platform/HttpClient.h"

namespace kestavel {
namespace {

// A smaller answer is an error page or a cut-down picture, not worth a full picture's name.
constexpr std::size_t kLargestDiscarded = 10240;

}  // namespace

void FullPictureDownload(const CommandContext& edit, std::span<const std::string_view> markers) {
    if (!Confirmed(edit,
                   "      "
                   "现在将连接到Steam创意工坊页面下载相关图片。由于图片数量会很多，"
                   "需要下载很多的数据，根据网速的不同会需要相当长一段时间，期间会有假死现象。"
                   "如果继续，将下载相应MOD编号的*_pic*.jpg文件到相应目录，是否继续？")) {
        return;
    }
    CommandFrame frame(edit);
    frame.announce("正在统计数据...");
    const std::vector<RowItem> items = RowItemsAt(*edit.window.list, PickedRows(*edit.window.list));
    if (items.empty()) {
        edit.window.resultBox->append("\r\n请选择至少一项进行下载。");
        frame.setProgress("请选择至少一项进行下载。");
        return;
    }
    frame.announce("正在下载图片...");

    // Counted by the jobs: each fetch the stop did not cut short.
    std::atomic<int> fetched{0};
    {
        ConcurrentFetches fetches(edit, frame);
        for (const RowItem& item : items) {
            if (frame.stopRequested()) break;
            const std::string workshopFolder = WorkshopFolder(edit.settings);
            std::vector<std::string> addresses;
            const ItemFolder folder(workshopFolder, item.code);
            if (auto page = PageDocument::open(folder.page())) {
                addresses = PictureAddresses(*page, markers);
            }
            const std::string code = Gb18030ToUtf8(item.code);
            for (std::size_t k = 1; k <= addresses.size(); ++k) {
                const std::string path = folder.fullPicture(static_cast<int>(k));
                const std::string name = std::filesystem::path(path).filename().string();
                frame.beforeItem();
                if (!fetches.awaitKey(path)) break;
                auto job = [&fetched, path,
                            temporary = folder.fullPictureTemporary(static_cast<int>(k)),
                            address = addresses[k - 1]](FetchWorker& worker) {
                    const auto answer = worker.http.get(address);
                    // A fetch the stop cut short is no answer, and is not counted.
                    if (worker.stopRequested()) return;
                    ++fetched;
                    if (!answer || !answer->succeeded() ||
                        answer->body.size() <= kLargestDiscarded) {
                        return;
                    }
                    // Written whole under its temporary name and renamed over the old picture in
                    // one step; a kill leaves at most that name, which the next download takes.
                    if (!WriteWholeFile(temporary, answer->body) || !ReplaceFile(temporary, path)) {
                        DeleteFile(temporary);
                    }
                };
                const std::string progress = "正在下载图片，序号：" + item.number + "，目录名：" +
                                             code + "，文件名：" + name;
                if (!fetches.start(path, progress, std::move(job))) break;
            }
        }
        fetches.finish();
    }
    const std::string summary =
        "\r\n下载完成，共下载图片" + std::to_string(fetched.load()) + "个。";
    frame.setProgress(summary);
    edit.window.resultBox->append(summary);
}

void FullPictureCheck(const CommandContext& edit) {
    ItemList& list = *edit.window.list;
    CommandFrame frame(edit);
    frame.announce("正在统计数据...");
    const std::vector<RowItem> items = RowItemsAt(list, PickedRows(list));
    if (items.empty()) {
        edit.window.resultBox->append("\r\n请选择至少一项进行更新。");
        return;
    }
    ClearPickMarks(list);
    list.clearHighlight();
    frame.announce("正在检查是否下载过网页全图...");

    std::vector<int> rows;
    std::vector<std::string> numbers;
    std::vector<std::string> codes;
    // The pause above may have let a sort or a filter through: each item's row is found where
    // it stands now.
    RecordRows rowOf(list);
    for (const RowItem& item : items) {
        if (frame.stopRequested()) break;
        const ItemFolder folder(WorkshopFolder(edit.settings), item.code);
        if (!ListDirectory(folder.path(), ListFilter::Everything, "*_pic*.jpg").empty()) continue;
        const int row = rowOf.rowOf(item.n);
        if (row >= 0) rows.push_back(row);
        numbers.push_back(item.number);
        codes.push_back(Gb18030ToUtf8(item.code));
    }
    // No events run between the items, so highlighting and scrolling once at the end shows
    // what doing it item by item would.
    if (!rows.empty()) {
        list.highlightRows(rows);
        list.makeVisibleInTurn(rows);
        list.focus();
    }
    const std::string summary =
        "\r\n已检测完毕，共有" + std::to_string(numbers.size()) + "个MOD未下载网页全图。";
    frame.setProgress(summary);
    edit.window.resultBox->append(summary);
    if (!numbers.empty()) {
        edit.window.resultBox->append("\r\n序号是：" + JoinedList(numbers) + "\r\n编码是：" +
                                      JoinedList(codes));
    }
}

}  // namespace kestavel

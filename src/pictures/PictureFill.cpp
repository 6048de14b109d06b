/*
 * Makes a thumbnail of each picked row's preview picture and hands the list to the picture window.
 * Two command frames run together: one on the calling window, with its busy service cleared, and
 * one on the picture window. A stop request from either frame ends the loop. The thumbnails made
 * so far are still shown.
 */
#include "pictures/PictureFill.h"

#include <string>

#include "app/CommandFrame.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListShape.h"
#include "pictures/Thumbnail.h"
#include "platform/FileSystem.h"

namespace kestavel {

void PictureFill(const CommandContext& source, const PictureWindowOpener& open) {
    // A fill disables nothing; its frames only keep both windows until it has ended.
    CommandContext unbusy = source;
    unbusy.services.busy = nullptr;
    CommandFrame frame(unbusy);
    frame.announce("正在统计数据...");

    const ItemList& list = *source.window.list;
    std::vector<CatalogueText> codes;
    for (int row : PickedRows(list)) codes.push_back(list.cell(row, kCodeColumn));
    if (codes.empty()) {
        frame.setProgress("请选择至少一项进行操作。");
        source.window.resultBox->append("\r\n请选择至少一项进行操作。");
        return;
    }
    // The limit is checked before the picture window is opened, so picking too many rows only
    // shows a message and opens nothing.
    if (codes.size() > kMostPictures) {
        source.services.dialogs->message(
            "图片预览方式一次最多显示" + std::to_string(kMostPictures) +
            "张图片，您当前已经选择了" + std::to_string(codes.size()) + "个MOD，请重新选择。");
        return;
    }
    frame.setProgress("正在生成预览图...");
    source.window.resultBox->append("\r\n正在生成预览图...");
    // Reached only after both checks pass. The opener may hand back a window that is already open.
    PictureView& view = open();
    CommandFrame viewFrame(view.context());
    TextBox& viewResults = *view.context().window.resultBox;
    viewResults.append("正在生成预览图，请稍等...");

    std::vector<Thumbnail> pictures;
    for (const CatalogueText& code : codes) {
        if (frame.stopRequested() || viewFrame.stopRequested()) break;
        const std::string path = ItemFolder(WorkshopFolder(source.settings), code).preview();
        // An item without a preview picture gets no entry.
        if (!PathExists(path)) continue;
        // One event is handled between thumbnails, so the windows can respond while the pictures
        // are being made.
        source.services.pump->runEvents(1);
        pictures.push_back({code, MakeThumbnail(path)});
    }
    // This replaces the window's pictures even when the list is empty or a stop cut it short.
    view.showPictures(std::move(pictures));
    frame.setProgress("预览图生成完毕...");
    source.window.resultBox->append("\r\n预览图生成完毕...");
    viewResults.append("\r\n预览图生成完毕...");
}

}  // namespace kestavel

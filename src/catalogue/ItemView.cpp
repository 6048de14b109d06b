#include "catalogue/ItemView.h"

#include <cstdlib>

#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RecordNumber.h"
#include "catalogue/RunFiles.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

CatalogueText JoinedDescription(const std::string& runDirectory, const CatalogueText& number) {
    CatalogueText joined;
    auto catalogue = ModCatalogue::open(CataloguePath(runDirectory), nullptr);
    if (!catalogue) return joined;
    const int record = RecordNumberOf(number);
    if (record < 1 || record > catalogue->recordCount()) return joined;
    catalogue->goToRecord(record);
    for (int piece = 0; piece < kDescriptionPieces; ++piece) {
        joined += std::get<CatalogueText>(catalogue->read(Position(Field::Description1) + piece));
    }
    return joined;
}

}  // namespace

std::string DescriptionLines(const CatalogueText& description) {
    // "<" is no byte of a multi-byte GB18030 character (their second and fourth bytes are
    // digits or at least 0x40), so "<br>" found by a byte search starts on a character.
    std::string_view rest = description.view();
    std::string lines;
    while (!rest.empty()) {
        const std::size_t mark = rest.find("<br>");
        const std::string_view piece = rest.substr(0, mark);
        lines += Gb18030ToUtf8(CatalogueText::fromBytes(std::string(piece))) + "\r\n";
        if (mark == std::string_view::npos) break;
        rest.remove_prefix(mark + 4);
    }
    return lines;
}

void ShowItem(const CommandContext& context, const CatalogueText& number,
              const CatalogueText& code) {
    const std::string codeText = Gb18030ToUtf8(code);
    context.services.shell->setClipboardText(codeText);
    context.itemView.caption->setText("预览图:" + Gb18030ToUtf8(number) + "/" + codeText);
    const std::string picture = ItemFolder(WorkshopFolder(context.settings), code).preview();
    if (PathExists(picture)) {
        context.itemView.noPreviewLink->setVisible(false);
        context.itemView.picture->showFile(picture);
    } else {
        context.itemView.noPreviewLink->setVisible(true);
        context.itemView.picture->clear();
    }
    ShowDescription(*context.itemView.description, JoinedDescription(context.runDirectory, number));
}

void ShowDescription(DescriptionBox& box, const CatalogueText& description) {
    box.showDescription(DescriptionLines(description), Gb18030ToUtf8(description));
}

}  // namespace kestavel

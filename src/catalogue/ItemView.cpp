#include "catalogue/ItemView.h"

#include <array>
#include <cstdlib>

#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RecordNumber.h"
#include "catalogue/RunFiles.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

constexpr std::array<Field, kDescriptionPieces> kDescriptionFields = {
    Field::Description1, Field::Description2, Field::Description3, Field::Description4,
    Field::Description5, Field::Description6, Field::Description7, Field::Description8};

// The description pieces of record n joined; empty when the record cannot be read. One query
// on every click: the catalogue is not opened for a command.
CatalogueText JoinedDescription(const std::string& runDirectory, const CatalogueText& number) {
    CatalogueText joined;
    const int record = RecordNumberOf(number);
    if (record < 1) return joined;
    const auto pieces =
        ModCatalogue::readFields(CataloguePath(runDirectory), record, kDescriptionFields);
    if (!pieces) return joined;
    for (const FieldValue& piece : *pieces) {
        if (const auto* text = std::get_if<CatalogueText>(&piece)) joined += *text;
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

/*
 * Derives an item's picture, temporary and backup preview paths from its folder under the workshop
 * folder.
 */
#include "pictures/PreviewFiles.h"

#include "catalogue/ItemFolder.h"

namespace kestavel {

PreviewFiles PreviewFiles::of(const std::string& workshopFolder, const CatalogueText& code) {
    const ItemFolder folder(workshopFolder, code);
    return PreviewFiles{folder.preview(), folder.previewTemporary(), folder.previewBackup()};
}

}  // namespace kestavel

/*
 * Builds paths inside an item's workshop folder. The folder and each of its files are named by the
 * 编码 decoded from GB18030, so the suffix ".jpg" on code X gives folder X holding X.jpg.
 */
#include "catalogue/ItemFolder.h"

#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel {

ItemFolder::ItemFolder(std::string_view workshopFolder, const CatalogueText& code)
    : path_(JoinPath(workshopFolder, Gb18030ToUtf8(code))), name_(Gb18030ToUtf8(code)) {}

std::string ItemFolder::file(std::string_view suffix) const {
    return JoinPath(path_, name_ + std::string(suffix));
}

}  // namespace kestavel

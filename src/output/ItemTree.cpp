/*
 * Walks one folder level at a time into an ItemTree, recursing by hand, and checks that an item id
 * is a single folder name.
 */
#include "output/ItemTree.h"

#include <filesystem>
#include <iterator>
#include <string_view>

#include "platform/FileSystem.h"

namespace kestavel {

void GatherItemTree(const std::string& root, const std::string& relative, ItemTree& tree,
                    const std::function<bool()>& stopped) {
    std::vector<std::string> subfolders;
    std::vector<TreeFile> files;
    // Entries are only sorted into lists here and descended into after the listing ends; anything
    // reported as neither Directory nor Link is kept as a plain file.
    ForEachDirectoryEntryKind(JoinPath(root, relative), [&](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::Directory) {
            subfolders.emplace_back(name);
        } else {
            files.push_back({JoinPath(relative, name), kind == EntryKind::Link});
        }
    });
    for (const std::string& name : subfolders) {
        // The check comes before the folder's own files are added, so a stop leaves them out of
        // the tree as well.
        if (stopped && stopped()) return;
        std::string folder = JoinPath(relative, name);
        tree.folders.push_back(folder);
        GatherItemTree(root, folder, tree, stopped);
    }
    // This folder's files are added only after its whole subtree, which gives the order the header
    // states.
    tree.files.insert(tree.files.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
}

bool IsItemFolderName(const std::string& id) {
    // Both the platform separator and '/' are refused, as is an embedded NUL byte.
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    return !id.empty() && id != "." && id != ".." && id.find(separator) == std::string::npos &&
           id.find('/') == std::string::npos && id.find('\0') == std::string::npos;
}

}  // namespace kestavel

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestavel {

// A file of an item tree by its path relative to the workshop folder. A symbolic link counts as a
// file whatever it points to, and is copied as the link it is.
struct TreeFile {
    std::string path;
    bool isLink = false;

    bool operator==(const TreeFile&) const = default;
};

// The folders and files of item folders, each as a path relative to the workshop folder (the
// item's id first), so one entry names both its source and its place under the target.
struct ItemTree {
    std::vector<std::string> folders;
    std::vector<TreeFile> files;
};

// Adds everything below root/relative to the tree, depth first: a folder before the folders in
// it, a folder's own files after everything found below it, entries in the order the file system
// gives them. Links are never followed, so a tree that links to itself ends. A missing folder adds
// nothing. Ends early once `stopped` answers true; it is asked before each subfolder.
void GatherItemTree(const std::string& root, const std::string& relative, ItemTree& tree,
                    const std::function<bool()>& stopped = {});

// Whether an id names one folder directly inside the workshop folder: not empty, not "." or
// "..", no separator. Any other id would reach outside its own item.
bool IsItemFolderName(const std::string& id);

}  // namespace kestavel

/*
 * Checks how GatherItemTree walks one item folder into an ItemTree and how IsItemFolderName judges
 * a name. The tree gets two lists: folders below the item (the item folder itself is left out) and
 * files, each file paired with a flag that is true for a symbolic link. Links are never followed,
 * so a link to a folder or to nothing is listed as a file. Calls with one tree add to it, and a
 * missing item adds nothing. A stop callback ends the walk early.
 */
#include "output/ItemTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace kestavel {
namespace {

using Paths = std::vector<std::string>;

TEST(ItemTree, ListsAFolderBeforeItsSubfoldersAndItsFilesAfterEverythingBelow) {
    test::TempDir dir;
    dir.write("100/top.txt", "t");
    dir.write("100/a/a.txt", "a");
    dir.write("100/a/b/b.txt", "b");
    // An empty folder is still listed among the folders, though it gives no files.
    dir.makeFolder("100/a/b/empty");
    // A link back up would make the walk endless if it were followed; every link is a file.
    ASSERT_EQ(::symlink(dir.file("100").c_str(), dir.file("100/a/b/up").c_str()), 0);
    ASSERT_EQ(::symlink("../../top.txt", dir.file("100/a/b/top-link").c_str()), 0);
    ASSERT_EQ(::symlink("gone", dir.file("100/a/broken").c_str()), 0);

    ItemTree tree;
    // Both calls fill one tree, so the expected lists show the missing item added nothing and
    // raised no failure.
    GatherItemTree(dir.path(), "100", tree);
    GatherItemTree(dir.path(), "missing", tree);
    EXPECT_EQ(tree.folders, (Paths{"100/a", "100/a/b", "100/a/b/empty"}));
    // The file system orders a folder's own files.
    const auto byPath = [](const TreeFile& one, const TreeFile& other) {
        return one.path < other.path;
    };
    // Only within one folder is the order left to the file system. So the first three files
    // (folder b) and the next two (folder a) are sorted by path before comparing, while top.txt
    // stands alone last.
    ASSERT_EQ(tree.files.size(), 6u);
    std::sort(tree.files.begin(), tree.files.begin() + 3, byPath);
    std::sort(tree.files.begin() + 3, tree.files.begin() + 5, byPath);
    // The flag is true for up, top-link and broken alike: a link to a folder, to a file and to
    // nothing are all taken as link files.
    EXPECT_EQ(tree.files, (std::vector<TreeFile>{{"100/a/b/b.txt", false},
                                                 {"100/a/b/top-link", true},
                                                 {"100/a/b/up", true},
                                                 {"100/a/a.txt", false},
                                                 {"100/a/broken", true},
                                                 {"100/top.txt", false}}));
}

TEST(ItemTree, EndsOnceStopped) {
    test::TempDir dir;
    for (const char* name : {"100/a/1.txt", "100/b/2.txt", "100/c/3.txt"}) dir.write(name, "x");
    int asked = 0;
    ItemTree tree;
    // The callback answers false on its first two asks and true from the third on. The walk then
    // keeps two of the three folders and their two files.
    GatherItemTree(dir.path(), "100", tree, [&asked] { return ++asked > 2; });
    EXPECT_EQ(tree.folders.size(), 2u);
    EXPECT_EQ(tree.files.size(), 2u);
}

TEST(ItemTree, TakesOnlyPlainFolderNamesAsItems) {
    // Hidden names and names with spaces pass; a name is taken as it stands.
    for (const char* name : {"100", "123456789", ".hidden", "a b"}) {
        EXPECT_TRUE(IsItemFolderName(name)) << name;
    }
    // Empty names, the dot entries and anything holding a slash are refused.
    for (const char* name : {"", ".", "..", "../100", "100/sub", "/abs"}) {
        EXPECT_FALSE(IsItemFolderName(name)) << name;
    }
}

}  // namespace
}  // namespace kestavel

/*
 * Tests OpenCurrentItemFolder, which joins the workshop folder box's text with the current row's
 * cell in a given column and asks the shell to open the result. When the shell reports that the
 * desktop has no program for folders, the command shows a message naming the path instead.
 */
#include "catalogue/ListNavigation.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/FakePorts.h"

namespace kestavel {
namespace {

// The list's code column and the picture window's only column both name the folder to open.
TEST(OpenCurrentItemFolder, NamesTheFolderWhenTheDesktopHasNothingToOpenIt) {
    struct Case {
        int codeColumn;
        bool opensFolders;
    };
    // The code column with and without a program for folders, and column 0 standing for the
    // picture window's single column.
    const Case cases[] = {{kCodeColumn, true}, {kCodeColumn, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.codeColumn << " " << c.opensFolders);
        test::FakeWindow window;
        window.workshopFolder.setText("/steam/255710");
        window.list.appendRows(
            {{CatalogueText::fromAscii("1"), CatalogueText::fromAscii("101")},
             {CatalogueText::fromAscii("202"), CatalogueText::fromAscii("303")}});
        window.shell.opensFolders = c.opensFolders;
        // In row 1, column 0 holds 202 and the code column holds 303.
        const std::string folder = JoinPath("/steam/255710", c.codeColumn == 0 ? "202" : "303");

        OpenCurrentItemFolder(window.context, c.codeColumn);  // no current row: nothing
        EXPECT_TRUE(window.shell.opened.empty());
        window.list.setCurrentRow(1);
        OpenCurrentItemFolder(window.context, c.codeColumn);

        // The open is asked for even when no program can do it; only then does the message follow.
        EXPECT_EQ(window.shell.opened, std::vector<std::string>{folder});
        if (c.opensFolders) {
            EXPECT_TRUE(window.dialogs.asked.empty());
        } else {
            ASSERT_EQ(window.dialogs.asked.size(), 1u);
            EXPECT_EQ(window.dialogs.asked[0].kind, "message");
            EXPECT_EQ(window.dialogs.asked[0].title, "信息：");
            EXPECT_EQ(window.dialogs.asked[0].text,
                      "系统中没有能打开文件夹的程序，请自行打开：\r\n" + folder);
        }
    }
}

}  // namespace
}  // namespace kestavel

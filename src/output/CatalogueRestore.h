#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/BusyState.h"
#include "app/Dialogs.h"
#include "app/TextBox.h"

namespace kestavel {

// What MainWindow does around the swap of the catalogue file. Before it: close EditWindow and
// PictureWindow without asking, and stop their commands, so nothing holds the catalogue. After
// it: fill the list mirror again from the catalogue, whether or not the swap succeeded.
struct RestoreWindowSteps {
    std::function<void()> beforeSwap;
    std::function<void()> afterSwap;
};

// "恢复" in MainWindow comes in two steps, so that the running commands are stopped only once the
// restore is certain. First the open dialog, a check that the chosen file is a catalogue, and the
// question; these change nothing. Gives the chosen file when the restore is to go ahead; nothing
// when it ended here: cancelled, refused because the file is not a catalogue (naming it), or
// the catalogue itself chosen, which changes nothing and is reported as done.
std::optional<std::string> ChooseCatalogueToRestore(const std::string& runDirectory,
                                                    Dialogs& dialogs, TextBox& resultBox);

// Then, once no command holds the catalogue, replaces it by a copy of the chosen file within the
// busy state. The copy is made beside the catalogue and put in its place in one step, so the
// catalogue is always either the old one or the new one, whole. It keeps the permissions the
// catalogue had, never the chosen file's: the program goes on writing it.
void RestoreCatalogue(const std::string& chosen, const std::string& runDirectory,
                      TextBox& resultBox, BusyState& busy, const RestoreWindowSteps& steps);

}  // namespace kestavel

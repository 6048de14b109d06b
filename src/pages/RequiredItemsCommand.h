#pragma once

#include "app/CommandContext.h"

namespace kestavel {

// "检查依赖项" (EditWindow's 按钮_检查依赖): reads the saved page of every row of the list, picked
// or not, for the items it requires, and finds those that no record of the catalogue has. The rows
// that miss one are highlighted as a find highlights its hits, the list scrolled to the first;
// the result box gets the pages read, the rows, and each missing item with the rows that need
// it; the missing items' page addresses go to the clipboard. Reads only; asks nothing.
void CheckRequiredItems(const CommandContext& edit);

}  // namespace kestavel

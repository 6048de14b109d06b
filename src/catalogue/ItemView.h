#pragma once

#include <string>

#include "app/CommandContext.h"
#include "platform/CatalogueText.h"

namespace kestavel {

inline constexpr int kMainPageLength = 24;

// The description pieces joined, split at "<br>", each line ended by "\r\n"; an empty piece
// after the last "<br>" is dropped.
std::string DescriptionLines(const CatalogueText& description);

// Sets the description box to the joined pieces: its text the lines, and beside them the whole
// description decoded at once, so a character cut between two pieces shows whole.
void ShowDescription(DescriptionBox& box, const CatalogueText& description);

// Shows one item in MainWindow's item view: clipboard, caption, picture and description.
// number is the item's 序号 text, code its 编码.
void ShowItem(const CommandContext& context, const CatalogueText& number,
              const CatalogueText& code);

}  // namespace kestavel

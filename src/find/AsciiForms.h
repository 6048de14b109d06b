#pragma once

#include <string>
#include <string_view>

#include "platform/CatalogueText.h"

namespace kestavel {

// The text with the double-byte full-width forms (digits, letters, signs) and the ideographic
// space taken as their ASCII forms, as every number and date reading of the sorts sees a cell.
// Other characters stay as they are, each stepped over whole, so markers such as 年 can still
// be recognised and the digits inside a four-byte form are never read as digits of a number.
// A text without full-width forms, such as nearly every cell, is handed back as it is; any
// other is written into the buffer, which the result then shows.
std::string_view AsciiForms(const CatalogueText& text, std::string& buffer);

}  // namespace kestavel

#pragma once

#include <string_view>

#include "app/TextBox.h"

namespace kestavel {

// The item view's description box. Its text is what the commands write into it: the
// description's lines, each ended by "\r\n". showDescription also hands it the joined
// description as the page wrote it (UTF-8, its markup and character references as they stand),
// so the box can show it as a person reads the page; its text stays the lines.
class DescriptionBox : public TextBox {
  public:
    virtual void showDescription(std::string_view lines, std::string_view markup) = 0;
};

}  // namespace kestavel

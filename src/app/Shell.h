#pragma once

#include <string>
#include <string_view>

namespace kestavel {

// The desktop around the program: the file manager and the clipboard. Window thread only.
class Shell {
  public:
    virtual ~Shell() = default;
    // Shows the folder in the desktop's file manager. False when the desktop has no program that
    // opens folders, so nothing will show it.
    virtual bool openFolder(const std::string& path) = 0;
    virtual void setClipboardText(std::string_view text) = 0;
    // Opens a web address in the user's browser; asked only on a click on a link.
    virtual void openLink(const std::string& url) = 0;
};

}  // namespace kestavel

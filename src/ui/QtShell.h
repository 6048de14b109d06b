/*
 * Hands folders, links and clipboard text to the desktop through Qt.
 */
#pragma once

#include "app/Shell.h"

namespace kestavel {

class QtShell : public Shell {
  public:
    bool openFolder(const std::string& path) override;
    void setClipboardText(std::string_view text) override;
    void openLink(const std::string& url) override;
};

}  // namespace kestavel

#include "ui/QtShell.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "ui/QtText.h"

namespace kestavel {

bool QtShell::openFolder(const std::string& path) {
    // False when Qt finds no program of the desktop to hand the folder to.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

void QtShell::openLink(const std::string& url) {
    QDesktopServices::openUrl(QUrl(ToQString(url), QUrl::StrictMode));
}

void QtShell::setClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

}  // namespace kestavel

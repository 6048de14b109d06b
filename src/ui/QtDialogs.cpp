/*
 * Implements the program's Dialogs with Qt message boxes and Qt's own file dialogs, each opened
 * modally over owner(). A cancelled file or folder dialog returns an empty string, turned into
 * nullopt; a chosen path comes back as UTF-8 with the platform's separators. Filters in the
 * "caption|patterns" form are turned into QFileDialog's form by QtFileFilter.
 */
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/QtText.h"

namespace kestavel {
namespace {

// Qt's own dialogs, which speak the program's language on every desktop; a filter's caption
// already names its patterns, so they are not shown a second time.
constexpr QFileDialog::Options kFileDialogOptions =
    QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;

}  // namespace

QWidget* QtDialogs::owner() const {
    QWidget* active = QApplication::activeWindow();
    // parent_ is a QPointer, so a parent already deleted reads as null and the box opens with no
    // owner.
    return active ? active : parent_.data();
}

void QtDialogs::message(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(title), ToQString(text), QMessageBox::Ok,
                    owner());
    box.exec();
}

bool QtDialogs::confirm(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(title), ToQString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, owner());
    // Escape counts as Cancel, so it returns false.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

bool QtDialogs::askYesNo(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Warning, ToQString(title), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, owner());
    // Any answer but Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::chooseFolder(std::string_view prompt) {
    QString folder = QFileDialog::getExistingDirectory(
        owner(), ToQString(prompt), QString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty()) return std::nullopt;
    return ToUtf8(QDir::toNativeSeparators(folder));
}

QString QtFileFilter(std::string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts go in pairs: "Text|*.txt|All|*.*" gives "Text (*.txt);;All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt takes the patterns from the parentheses; the caption may show them too.
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    }
    // An odd last part is kept alone as a caption, as in "A|*.a|Rest" giving "A (*.a);;Rest"; an
    // empty one is dropped.
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) entries << parts.back();
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtDialogs::chooseSaveFile(std::string_view title,
                                                     std::string_view filter,
                                                     std::string_view defaultName,
                                                     std::string_view startFolder) {
    QString start = ToQString(startFolder);
    // The default name is joined to the start folder, so "docs" and "list.txt" start at
    // "docs/list.txt".
    if (!defaultName.empty()) start = QDir(start).filePath(ToQString(defaultName));
    QString file = QFileDialog::getSaveFileName(owner(), ToQString(title), start,
                                                QtFileFilter(filter), nullptr, kFileDialogOptions);
    if (file.isEmpty()) return std::nullopt;
    return ToUtf8(QDir::toNativeSeparators(file));
}

std::optional<std::string> QtDialogs::chooseOpenFile(std::string_view title,
                                                     std::string_view filter,
                                                     std::string_view startFolder) {
    QString file = QFileDialog::getOpenFileName(owner(), ToQString(title), ToQString(startFolder),
                                                QtFileFilter(filter), nullptr, kFileDialogOptions);
    if (file.isEmpty()) return std::nullopt;
    return ToUtf8(QDir::toNativeSeparators(file));
}

}  // namespace kestavel

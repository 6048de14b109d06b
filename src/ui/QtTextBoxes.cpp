/*
 * Reads, sets and appends to a multi-line Qt text box, converting line ends each way.
 */
#include "ui/QtTextBoxes.h"

#include <QTextCursor>

namespace kestavel {

std::string PlainTextBox::text() const {
    return ToCrLf(edit_->toPlainText());
}
void PlainTextBox::setText(std::string_view text) {
    edit_->setPlainText(FromCrLf(text));
}
void PlainTextBox::append(std::string_view text) {
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(FromCrLf(text));
    // The cursor is left at the end so the appended text is scrolled into view.
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

}  // namespace kestavel

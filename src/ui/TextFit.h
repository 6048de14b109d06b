#pragma once

class QWidget;

namespace kestavel {

// The width a control needs to show its whole text in its own font: a button's, a check box's or
// radio button's, a label's, a group box's title, the widest item of a drop-down box. 0 for a
// control without a text of its own.
int TextWidthNeeded(const QWidget& control);

// Widens the controls of a window whose text needs more room than its control table gives them,
// keeping the table's arrangement. An edit box beside a widened control gives it the room when
// it can spare it; otherwise what follows the control in its row moves over by as much, and a
// group box, at last the window, widens to hold what it holds.
void WidenToTexts(QWidget& window);

}  // namespace kestavel

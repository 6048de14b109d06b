#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/TextFit.h"

namespace kestavel::test {

// A control stands where its window's control table puts it, but for the room a text needs:
// its row (top and height) as the table says; its left edge and width as the table says, or
// changed only to give a text room. Moved over, at the table's width, for a text before it in
// its row; an edit box narrowed on one side for the text beside it; widened to exactly its own
// text, or a group box widened to hold what it holds.
inline void ExpectTablePlace(const QWidget& control, const QRect& table) {
    SCOPED_TRACE(control.objectName().toStdString());
    const QRect place = control.geometry();
    EXPECT_EQ(place.top(), table.top());
    EXPECT_EQ(place.height(), table.height());
    if (place.width() == table.width()) {
        EXPECT_GE(place.left(), table.left());
    } else if (place.width() < table.width()) {
        EXPECT_TRUE(qobject_cast<const QLineEdit*>(&control));
        EXPECT_TRUE(place.left() == table.left() || place.right() == table.right());
    } else {
        if (!qobject_cast<const QGroupBox*>(&control)) {
            EXPECT_EQ(place.width(), TextWidthNeeded(control));
        }
        EXPECT_TRUE(place.left() >= table.left() || place.right() == table.right());
    }
}

// Where MainWindow's item view lies on the screen: its two groups at the top.
inline QRect ItemViewOnScreen(const QWidget& main) {
    QRect view;
    for (const char* name : {"分组框_基本信息", "分组框_预览图"}) {
        const auto* group = main.findChild<QGroupBox*>(QString::fromUtf8(name));
        EXPECT_TRUE(group) << name;
        if (group) view |= QRect(group->mapToGlobal(QPoint(0, 0)), group->size());
    }
    return view;
}

}  // namespace kestavel::test

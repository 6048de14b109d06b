#include "ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <vector>

namespace kestavel {
namespace {

// Room between a text and the frame around it, or between a label and the box it names; a
// check box's text ends the box.
constexpr int kTextPadding = 4;
// What an edit box keeps at least when it gives room to the control beside it.
constexpr int kLeastEditWidth = 48;

int Advance(const QWidget& control, const QString& text) {
    return control.fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
}

// The width of the part of a button that its text is drawn in.
int ButtonTextRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) contents = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(contents, &option, &button).width();
}

int GroupTitleNeed(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    // As much room after the title as before it.
    return 2 * title.left() + Advance(group, group.title());
}

int ComboTextRoom(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    return combo.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
        .width();
}

bool IsTableControl(const QWidget* widget) {
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) && !widget->isWindow();
}

std::vector<QWidget*> ControlsIn(QWidget& container) {
    std::vector<QWidget*> controls;
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (IsTableControl(child)) controls.push_back(child);
    }
    return controls;
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The control beside `control` in its row: the nearest one after it, or the nearest before it.
QWidget* Beside(const QWidget& control, const std::vector<QWidget*>& siblings, bool after) {
    const QRect place = control.geometry();
    QWidget* nearest = nullptr;
    for (QWidget* sibling : siblings) {
        const QRect other = sibling->geometry();
        if (sibling == &control || !SameRow(place, other)) continue;
        if (after && other.left() > place.right() && (!nearest || other.left() < nearest->x())) {
            nearest = sibling;
        }
        if (!after && other.right() < place.left() &&
            (!nearest || other.right() > nearest->geometry().right())) {
            nearest = sibling;
        }
    }
    return nearest;
}

// Makes `control` `extra` pixels wider among its siblings, inside a container whose controls
// end at `innerRight`.
void Widen(QWidget& control, int extra, const std::vector<QWidget*>& siblings, int innerRight) {
    const QRect place = control.geometry();
    QWidget* next = Beside(control, siblings, true);
    if (auto* edit = qobject_cast<QLineEdit*>(next)) {
        const int take = extra - (edit->x() - place.right() - 1);
        if (edit->width() - take >= kLeastEditWidth) {
            if (take > 0) edit->setGeometry(edit->geometry().adjusted(take, 0, 0, 0));
            control.resize(place.width() + extra, place.height());
            return;
        }
    }
    // The last control of its row grows to the left, into an edit box before it.
    auto* before = qobject_cast<QLineEdit*>(Beside(control, siblings, false));
    if (!next && place.right() + extra > innerRight && before &&
        before->width() - extra >= kLeastEditWidth) {
        before->resize(before->width() - extra, before->height());
        control.setGeometry(place.adjusted(-extra, 0, 0, 0));
        return;
    }
    for (QWidget* sibling : siblings) {
        if (sibling != &control && SameRow(place, sibling->geometry()) &&
            sibling->x() > place.right()) {
            sibling->move(sibling->x() + extra, sibling->y());
        }
    }
    control.resize(place.width() + extra, place.height());
}

// Widens what the container holds to its texts; gives the width the container needs then.
int FitContainer(QWidget& container) {
    std::vector<QWidget*> controls = ControlsIn(container);
    std::sort(controls.begin(), controls.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    int right = 0;
    for (const QWidget* control : controls) right = std::max(right, control->geometry().right());
    const int margin = std::max(0, container.width() - 1 - right);
    for (QWidget* control : controls) {
        int needed = TextWidthNeeded(*control);
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            needed = std::max(needed, FitContainer(*group));
        }
        if (needed > control->width()) {
            Widen(*control, needed - control->width(), controls, container.width() - 1 - margin);
        }
    }
    int needed = std::max(container.width(), TextWidthNeeded(container));
    for (const QWidget* control : controls) {
        needed = std::max(needed, control->geometry().right() + 1 + margin);
    }
    return needed;
}

}  // namespace

int TextWidthNeeded(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        if (button->text().isEmpty()) return 0;
        const int padding = qobject_cast<const QPushButton*>(button) ? kTextPadding : 0;
        return button->width() - ButtonTextRoom(*button) + Advance(*button, button->text()) +
               padding;
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty() || label->wordWrap()) return 0;
        const int room = label->contentsRect().width() - 2 * label->margin();
        return label->width() - room + Advance(*label, label->text()) + kTextPadding;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return group->title().isEmpty() ? 0 : GroupTitleNeed(*group);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            widest = std::max(widest, Advance(*combo, combo->itemText(i)));
        }
        return combo->width() - ComboTextRoom(*combo) + widest + kTextPadding;
    }
    return 0;
}

void WidenToTexts(QWidget& window) {
    const int width = FitContainer(window);
    window.resize(width, window.height());
}

}  // namespace kestavel

/*
 * Keeps controls anchored as a window is resized. Each tied control remembers its geometry at the
 * moment it is tied. On each resize event, follow() recomputes every tie from that geometry plus
 * how far the window has grown past its size at construction.
 */
#include "ui/WindowStretch.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace kestavel {

WindowStretch::WindowStretch(QWidget& window, QWidget& list, int listMinimumHeight)
    : QObject(&window), window_(window), base_(window.size()) {
    // The minimum lets the list shrink to listMinimumHeight and no further: a 250-high window with
    // a 190-high list and a minimum of 120 may shrink to 180.
    window.setMinimumSize(base_.width(),
                          base_.height() - std::max(0, list.height() - listMinimumHeight));
    tie(list, Width | Height);
    window.installEventFilter(this);
}

void WindowStretch::tie(QWidget& control, unsigned edges) {
    ties_.push_back({&control, control.geometry(), edges});
    follow();
}

bool WindowStretch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Resize) follow();
    return QObject::eventFilter(watched, event);
}

void WindowStretch::follow() {
    const int wider = window_.width() - base_.width();
    const int taller = window_.height() - base_.height();
    for (const Tie& tie : ties_) {
        QRect place = tie.base;
        if (tie.edges & Width) place.setWidth(place.width() + wider);
        if (tie.edges & Height) place.setHeight(place.height() + taller);
        if (tie.edges & Right) place.translate(wider, 0);
        if (tie.edges & Bottom) place.translate(0, taller);
        tie.control->setGeometry(place);
    }
}

}  // namespace kestavel

#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace kestavel {

// How a window's controls follow its size. The window's base size is the size its controls were
// laid out for; made larger or smaller, the controls tied to it take the difference, stretched in
// width or height or moved with the right or bottom edge, and every other control keeps its
// place. The window's list and the groups around it stretch both ways, so the list takes the room
// that is left. The window is never narrower than its base width, nor so short that its list
// would show less than its minimum height.
class WindowStretch : public QObject {
    Q_OBJECT
  public:
    enum Edge : unsigned { Width = 1, Height = 2, Right = 4, Bottom = 8 };

    // Takes the window's present size as its base, and ties the list, whose present place is its
    // base place, to stretch both ways.
    WindowStretch(QWidget& window, QWidget& list, int listMinimumHeight);

    // `control` follows the window by `edges` from its present place; a group around the list
    // is tied Width | Height like the list.
    void tie(QWidget& control, unsigned edges);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();

    struct Tie {
        QWidget* control;
        QRect base;
        unsigned edges;
    };
    QWidget& window_;
    QSize base_;
    std::vector<Tie> ties_;
};

}  // namespace kestavel

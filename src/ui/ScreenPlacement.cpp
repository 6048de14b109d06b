#include "ui/ScreenPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace kestavel {
namespace {

// How far a cascaded window stands from the window it cascades from.
constexpr int kCascadeStep = 32;

// The window's frame around its contents. The desktop tells it only once a window is shown; a
// window not yet shown is taken to get the frame that the program's shown windows have.
QMargins FrameMargins(QWidget& window) {
    window.winId();
    if (QWindow* native = window.windowHandle(); native && !native->frameMargins().isNull()) {
        return native->frameMargins();
    }
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown == &window || !shown->isVisible()) continue;
        const QRect frame = shown->frameGeometry();
        const QRect inside = shown->geometry();
        const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom());
        if (!margins.isNull()) return margins;
    }
    return {};
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// `frame` moved onto `available` as far as its size allows.
QRect OntoArea(QRect frame, const QRect& available) {
    frame.moveLeft(
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
    frame.moveTop(
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    return frame;
}

// The frame a window of `size` gets with `margins` around it.
using FrameRule = std::function<QRect(QSize size, const QMargins& margins)>;

void SetFrame(QWidget& window, const QRect& frame, const QMargins& margins) {
    window.resize(frame.size().shrunkBy(margins).expandedTo(window.minimumSize()));
    window.move(frame.topLeft());
}

// Places a window once more as the desktop first shows it. Many a desktop tells a window's frame
// only then, and before it a window's place may be taken for that of its contents rather than of
// its frame; the program's first window has no other to take its frame from.
class PlaceAgainWhenShown : public QObject {
  public:
    PlaceAgainWhenShown(QWidget& window, QSize size, FrameRule rule)
        : QObject(&window), window_(window), size_(size), rule_(std::move(rule)) {
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* native = static_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !native->isExposed()) return false;
        native->removeEventFilter(this);
        deleteLater();
        const QMargins margins = native->frameMargins();
        SetFrame(window_, rule_(size_, margins), margins);
        return false;
    }

  private:
    QWidget& window_;
    QSize size_;
    FrameRule rule_;
};

// Places the window by `rule` with the frame the desktop is taken to give it, and again with the
// frame it gives once it shows the window.
void Place(QWidget& window, FrameRule rule) {
    const QMargins margins = FrameMargins(window);
    SetFrame(window, rule(window.size(), margins), margins);
    new PlaceAgainWhenShown(window, window.size(), std::move(rule));
}

}  // namespace

QRect BesideOnScreen(const QRect& keepClear, QSize wanted, QSize minimum, const QRect& available) {
    const QRect sides[] = {
        QRect(QPoint(keepClear.right() + 1, available.top()), available.bottomRight()),
        QRect(QPoint(available.left(), keepClear.bottom() + 1), available.bottomRight()),
        QRect(available.topLeft(), QPoint(keepClear.left() - 1, available.bottom())),
        QRect(available.topLeft(), QPoint(available.right(), keepClear.top() - 1)),
    };
    QRect best;
    for (QRect side : sides) {
        side = side.intersected(available);
        const QSize size = wanted.boundedTo(side.size());
        if (side.isEmpty() || size.width() < minimum.width() || size.height() < minimum.height()) {
            continue;
        }
        if (!best.isNull() && size.width() * size.height() <= best.width() * best.height()) {
            continue;
        }
        // Next to keepClear, lined up with it.
        QRect frame(keepClear.topLeft(), size);
        if (side.left() > keepClear.right()) frame.moveLeft(side.left());
        if (side.top() > keepClear.bottom()) frame.moveTop(side.top());
        if (side.right() < keepClear.left()) frame.moveRight(side.right());
        if (side.bottom() < keepClear.top()) frame.moveBottom(side.bottom());
        best = OntoArea(frame, side);
    }
    return best;
}

void PlaceOnScreen(QWidget& window, QPoint place) {
    const QRect available = AvailableArea(window);
    Place(window, [place, available](QSize size, const QMargins& margins) {
        return OntoArea(QRect(place, size.grownBy(margins).boundedTo(available.size())), available);
    });
}

void PlaceBeside(QWidget& window, const QRect& keepClear, QPoint cascadeFrom) {
    const QRect available = AvailableArea(window);
    const QSize minimum = window.minimumSize();
    Place(window, [=](QSize size, const QMargins& margins) {
        const QSize wanted = size.grownBy(margins);
        const QRect beside = BesideOnScreen(keepClear, wanted, minimum.grownBy(margins), available);
        if (!beside.isNull()) return beside;
        return OntoArea(QRect(cascadeFrom + QPoint(kCascadeStep, kCascadeStep),
                              wanted.boundedTo(available.size())),
                        available);
    });
}

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace kestavel

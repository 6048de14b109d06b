#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestavel {

// Where a window opens on its screen. A window opens at the size its controls were laid out for
// when the screen's available area holds it, and otherwise as large as that area allows (never
// below its minimum size); its frame lies on the available area.

// Opens `window` with its frame's top left at `place`, or as near to it as the area allows.
void PlaceOnScreen(QWidget& window, QPoint place);

// Opens `window` beside `keepClear`, a part of the screen that another window shows: wherever
// beside it the window shows the most of itself, or cascaded from `cascadeFrom` (another window's
// top left) where no side holds it at its minimum size.
void PlaceBeside(QWidget& window, const QRect& keepClear, QPoint cascadeFrom);

// The frame of a window of `wanted` size (at least `minimum`) beside `keepClear` on `available`:
// right of it, below, left of it or above, at the side that holds the largest such window, the
// earlier side on a tie; lined up with `keepClear` as far as the area allows. An empty rectangle
// when no side holds the minimum.
QRect BesideOnScreen(const QRect& keepClear, QSize wanted, QSize minimum, const QRect& available);

// Shows a window that is open already in front of the others, where it is.
void ShowInFront(QWidget& window);

}  // namespace kestavel

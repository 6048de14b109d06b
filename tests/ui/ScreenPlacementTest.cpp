#include "ui/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace kestavel {
namespace {

// A window of 1000 × 600, at least 1000 × 400, beside the part of the screen at 50, 50 of
// 1000 × 250 that it should keep clear of.
TEST(BesideOnScreen, TakesTheSideThatHoldsTheMostOfTheWindow) {
    const QRect keepClear(50, 50, 1000, 250);
    const QSize wanted(1000, 600);
    const QSize minimum(1000, 400);
    struct Case {
        QRect available;
        QRect frame;
    };
    const Case cases[] = {
        // Room at the right and below for the whole window: the right, level with keepClear.
        {{0, 0, 2560, 1400}, {1050, 50, 1000, 600}},
        // Room below only, lined up with keepClear's left edge.
        {{0, 0, 1920, 1040}, {50, 300, 1000, 600}},
        // Below, as tall as the screen allows.
        {{0, 0, 1366, 728}, {50, 300, 1000, 428}},
        // Below, moved left to stay on a narrow screen.
        {{0, 0, 1020, 728}, {20, 300, 1000, 428}},
        // No side holds the minimum.
        {{0, 0, 1366, 650}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BesideOnScreen(keepClear, wanted, minimum, c.available), c.frame)
            << c.available.width() << "×" << c.available.height();
    }
}

}  // namespace
}  // namespace kestavel

/*
 * Pumps the window thread's Qt events, either in one pass limited to once a frame or in a blocking
 * wait. sinceEvents_ restarts after every pass, so due() tells whether a frame has gone by since
 * events last ran. waitUntil sleeps in Qt's event loop until its condition holds or the deadline
 * passes.
 */
#include "ui/QtEventPump.h"

#include <QCoreApplication>
#include <QTimer>

namespace kestavel {
namespace {

constexpr qint64 kFrameMilliseconds = 16;

}  // namespace

QtEventPump::QtEventPump() {
    sinceEvents_.start();
}

bool QtEventPump::due() const {
    return sinceEvents_.elapsed() >= kFrameMilliseconds;
}

void QtEventPump::runEvents(int milliseconds, const std::function<bool()>& stop) {
    // Pumps of 1 ms or less are skipped unless a frame has passed since the last pass.
    if (milliseconds <= 1) {
        if (!due()) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sinceEvents_.restart();
        return;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    waitUntil([&stop] { return stop && stop(); }, until);
}

void QtEventPump::waitUntil(const std::function<bool()>& done, Clock::time_point until) {
    // A timer's event wakes the wait when its time has come; without one only events do.
    QTimer deadline;
    deadline.setSingleShot(true);
    if (until != Clock::time_point::max()) {
        // Rounded up so the timer never fires before `until`.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        deadline.start(std::max<int>(0, static_cast<int>(left.count())));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceEvents_.restart();
    while (!done() && Clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        sinceEvents_.restart();
    }
}

}  // namespace kestavel

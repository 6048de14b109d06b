#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "support/FakePorts.h"

namespace kestavel::test {

// The scripted pump for the real windows: a command's short pumps and closing pause are only
// recorded, but its waits sleep in Qt's event loop, where what the windows' posters post wakes
// them.
class WindowPump : public RecordingPump {
  public:
    WindowPump() {
        wake = [](Clock::time_point until) {
            QTimer deadline;
            deadline.setSingleShot(true);
            if (until != Clock::time_point::max()) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
                deadline.start(std::max<int>(0, static_cast<int>(left.count())));
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            return Clock::now() < until;
        };
    }
};

}  // namespace kestavel::test

#pragma once

#include <chrono>
#include <functional>

namespace kestavel {

// Lets the window thread's events run while a command works or waits. Window thread only.
class EventPump {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~EventPump() = default;
    // Lets pending window events run and returns when none are left; a pause of more than a
    // frame goes on running events until its time is up or `stop` answers true. A pump of 1 ms,
    // the one before each item of a long command, may do nothing when events ran less than a
    // display frame ago.
    virtual void runEvents(int milliseconds, const std::function<bool()>& stop = {}) = 0;
    // Runs window events until `done` answers true, or until `until` has come, sleeping while no
    // event comes: work posted through the window's WindowPoster wakes it, as every window event
    // does, so a command waiting for its jobs never polls. `done` is asked after each wake.
    virtual void waitUntil(const std::function<bool()>& done,
                           Clock::time_point until = Clock::time_point::max()) = 0;
    // Whether a pump of 1 ms now would run events, so a command can hand the list what it
    // should show just before.
    virtual bool due() const = 0;
};

}  // namespace kestavel

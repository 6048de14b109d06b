/*
 * Keeps one deadline, `until_`, under a mutex: `pauseFor` only ever moves it later, `remaining`
 * reads what is left of it, and `waitOver` sleeps in slices of at most 50 ms until the deadline
 * passes or `stop` answers true.
 */
#include "platform/FetchPause.h"

#include <algorithm>
#include <thread>

namespace kestavel {
namespace {

constexpr std::chrono::milliseconds kStopLook{50};

}  // namespace

void FetchPause::pauseFor(std::chrono::milliseconds time) {
    bool grew = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Clock::time_point until = Clock::now() + time;
        grew = until > until_;
        until_ = std::max(until_, until);
    }
    // The callback runs after the lock is released, so it may call `remaining` itself; a request
    // ending before the current pause wakes nobody.
    if (grew && begun_) begun_();
}

std::chrono::milliseconds FetchPause::remaining() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Rounded up, so 0.3 ms left reads as 1 ms and `waitOver` never ends a moment early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until_ - Clock::now());
    return std::max(left, std::chrono::milliseconds{0});
}

bool FetchPause::waitOver(const std::function<bool()>& stop) const {
    for (;;) {
        if (stop && stop()) return false;
        const auto left = remaining();
        if (left.count() == 0) return true;
        std::this_thread::sleep_for(std::min(left, kStopLook));
    }
}

}  // namespace kestavel

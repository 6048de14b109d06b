#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace kestavel {

// Work runs off the window thread in exactly three shapes; every thread the program uses comes
// from here.
//
// 1. SplitRows: CPU work over the rows of a list, cut in two halves that run at once, the second
//    on a pool thread, while the window thread waits for both. The work only reads ports (a
//    list's cells, nothing else) and writes only its own results: no window event runs while it
//    waits, so nothing changes the list under it.
// 2. WorkerPool: the threads that fetch, read pages and do a command's slow side work. A job
//    touches no port and no control; it writes only what its command gave it to write (its
//    item's files, its own result slot) and tells the command through the command's own
//    synchronisation or through the WindowPoster.
// 3. WindowPoster (app/WindowPoster.h): the one way back to the window thread. A command that
//    waits for its jobs waits in EventPump::waitUntil, which runs window events and sleeps until
//    the next one; what a job posts wakes it. Nothing polls.

// Lists shorter than this are not worth a second thread.
inline constexpr std::size_t kRowsWorthASecondThread = 4096;

// A job handed to the pool. Destroying the handle asks the job to stop and waits for its end, as
// a joined thread would: nothing a job uses may go while it runs.
class PoolTask {
  public:
    PoolTask() = default;
    ~PoolTask() { stopAndWait(); }
    PoolTask(PoolTask&&) noexcept = default;
    PoolTask& operator=(PoolTask&& other) noexcept {
        stopAndWait();
        state_ = std::move(other.state_);
        return *this;
    }

    void requestStop() {
        if (state_) state_->stop.request_stop();
    }
    void wait();
    void stopAndWait() {
        requestStop();
        wait();
    }

  private:
    friend class WorkerPool;
    struct State {
        std::stop_source stop;
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<State> state_;
};

// The program's threads for work off the window thread. A job gets a thread at once: an idle one,
// or a new one when all are busy, so a job that waits for another never waits for a thread.
// Idle threads stay for the next job and end with the program.
class WorkerPool {
  public:
    using Job = std::function<void(std::stop_token)>;
    static WorkerPool& shared();

    // Runs the job on a pool thread; the job should end soon once its token is asked to stop.
    [[nodiscard]] PoolTask run(Job job);

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

  private:
    WorkerPool() = default;
    ~WorkerPool();
    void serve();

    struct Waiting {
        Job job;
        std::shared_ptr<PoolTask::State> state;
    };
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    std::size_t idle_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

// Runs work(first, end, part) over the rows 0 to rows − 1: when the list is long enough, over two
// parts at once, the second on a pool thread, else over all rows on this thread as part 0. The
// cut lies at cut(rows / 2), which may move it further (to keep runs of equal rows together).
template <typename Work, typename Cut>
void SplitRows(std::size_t rows, Work work, Cut cut) {
    const std::size_t middle = rows < kRowsWorthASecondThread ? rows : cut(rows / 2);
    if (middle >= rows) {
        work(std::size_t{0}, rows, 0);
        return;
    }
    PoolTask later = WorkerPool::shared().run([&](std::stop_token) { work(middle, rows, 1); });
    work(std::size_t{0}, middle, 0);
    later.wait();
}

template <typename Work>
void SplitRows(std::size_t rows, Work work) {
    SplitRows(rows, work, [](std::size_t half) { return half; });
}

}  // namespace kestavel

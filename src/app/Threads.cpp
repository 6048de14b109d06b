#include "app/Threads.h"

namespace kestavel {

void PoolTask::wait() {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->done; });
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

PoolTask WorkerPool::run(Job job) {
    PoolTask task;
    task.state_ = std::make_shared<PoolTask::State>();
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(job), task.state_});
        // An idle thread takes it; when every thread is busy, one more is made, so that a job
        // never waits for a thread another job holds.
        if (idle_ < waiting_.size()) threads_.emplace_back([this] { serve(); });
    }
    wake_.notify_one();
    return task;
}

void WorkerPool::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        --idle_;
        if (waiting_.empty()) return;
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        next.job(next.state->stop.get_token());
        // The job's captures go before its waiter is told it ended.
        next.job = nullptr;
        {
            std::lock_guard ended(next.state->mutex);
            next.state->done = true;
        }
        next.state->ended.notify_all();
        lock.lock();
    }
}

}  // namespace kestavel

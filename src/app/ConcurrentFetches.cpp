#include "app/ConcurrentFetches.h"

#include <algorithm>
#include <chrono>

namespace kestavel {

ConcurrentFetches::ConcurrentFetches(const CommandContext& context, CommandFrame& frame)
    : context_(context),
      frame_(frame),
      // A rest a server asks for shows at once, also while the command waits.
      pause_([poster = context.services.poster] { poster->post([] {}); }),
      workerCount_(static_cast<std::size_t>(std::max(1, context.services.fetchesAtOnce))) {
    workers_.reserve(workerCount_);
}

void ConcurrentFetches::work(const std::stop_token& stop) {
    const auto stopped = [this, stop] { return stop.stop_requested() || frame_.stopRequested(); };
    HttpClient http(context_.services.http);
    http.setStopCheck(stopped);
    http.setPause(&pause_);
    FetchWorker worker(http, stopped);
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A job not yet taken when the workers are stopped is never run.
            if (!changed_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
            task = std::move(waiting_.front());
            waiting_.pop_front();
        }
        task.job(worker);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.erase(running_.find(task.key));
            --busy_;
        }
        changed_.notify_all();
        // Wakes the command, should it wait for this job.
        context_.services.poster->post([] {});
    }
}

void ConcurrentFetches::waitUntil(const std::function<bool()>& done) {
    const auto settled = [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        return done();
    };
    for (;;) {
        showPause();
        if (settled()) return;
        // A stop reaches the wait as a window event (a close) or through a job that ended.
        const auto rest = pause_.remaining();
        EventPump::Clock::time_point until = EventPump::Clock::time_point::max();
        if (rest.count() > 0) {
            // The rest counts down on screen in whole seconds: the wait wakes when the next
            // second begins.
            const auto intoSecond = rest % std::chrono::milliseconds(std::chrono::seconds(1));
            until = EventPump::Clock::now() +
                    (intoSecond.count() > 0 ? intoSecond : std::chrono::milliseconds(1000));
        }
        // The wait ends to show a rest that began or counted down.
        context_.services.pump->waitUntil([&] { return settled() || pauseLine() != shownPause_; },
                                          until);
    }
}

std::string ConcurrentFetches::pauseLine() const {
    const auto left = pause_.remaining();
    if (left.count() == 0) return {};
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    return "服务器要求暂停下载，" + std::to_string(seconds) + "秒后继续...";
}

void ConcurrentFetches::showPause() {
    const std::string line = pauseLine();
    if (line == shownPause_) return;
    frame_.setProgress(line.empty() ? progress_ : line);
    shownPause_ = line;
}

bool ConcurrentFetches::awaitKey(const std::string& key) {
    waitUntil([&] { return running_.count(key) == 0 || frame_.stopRequested(); });
    return !frame_.stopRequested();
}

bool ConcurrentFetches::start(const std::string& key, std::string progress, FetchJob job) {
    waitUntil([&] { return busy_ < workerCount_ || frame_.stopRequested(); });
    if (frame_.stopRequested()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A worker more only when every one there is busy.
        if (busy_ == workers_.size()) {
            workers_.push_back(
                WorkerPool::shared().run([this](const std::stop_token& stop) { work(stop); }));
        }
        waiting_.push_back({key, std::move(job)});
        running_.insert(key);
        ++busy_;
    }
    changed_.notify_all();
    progress_ = std::move(progress);
    if (pause_.remaining().count() > 0) {
        showPause();
    } else {
        shownPause_.clear();
        frame_.setProgress(progress_);
    }
    return true;
}

void ConcurrentFetches::finish() {
    waitUntil([&] { return busy_ == 0; });
    showPause();
}

}  // namespace kestavel

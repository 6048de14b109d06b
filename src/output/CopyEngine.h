#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

#include "app/CommandContext.h"
#include "app/Threads.h"
#include "output/CopyVariant.h"

namespace kestavel {

// How often the worker shows itself.
struct CopyPacing {
    // From the summary to the reset of the progress display.
    std::chrono::milliseconds closingPause{3000};
    // The bars change on screen at most once in this time; 0 shows every change.
    std::chrono::milliseconds barInterval{20};
};

// One window's copy of the picked items' folders into a chosen folder: a command of its window
// like the others. The click runs on the window thread; the gathering, the copying and the
// summary run on a worker thread, which hands every change of a control to the window thread
// through the context's poster. Every file goes through a temporary name and replaces an existing
// target only when complete; a link is made again as the same link, never followed.
//
// The copy counts as running in the window's CommandHost from its start until the window thread
// has taken its summary, before the closing pause. So a close, a restore or a stop signal stops
// it as it stops the window's other commands: the copy ends between two chunks and reports what
// it copied as "复制已停止！…", as it does when the window's stop key stopped it. The copy keeps a
// running flag of its own and enters no busy state: copying and busy are independent.
//
// The window keeps the context's controls, host and poster alive until the engine is destroyed;
// the destructor stops a running copy and waits for its thread.
class CopyEngine {
  public:
    CopyEngine(const CommandContext& context, CopyVariant variant, CopyPacing pacing = {});
    ~CopyEngine();
    CopyEngine(const CopyEngine&) = delete;
    CopyEngine& operator=(const CopyEngine&) = delete;

    // The click on 按钮_复制到: chooses the target, reports the picked items, asks, and starts the
    // worker. Does nothing while a copy of this window runs.
    void start();
    bool running() const;

    // The window's stop key: asks whether to stop a running copy, and stops this copy alone on
    // Yes.
    bool askToStop();
    // The window's close request: while a copy runs, asks whether to close all the same. On Yes
    // the window stops its commands, this copy among them, and closes once they have ended.
    bool mayClose();

  private:
    // Shared with the copy's end, posted to the window thread, which may be run after the engine
    // has gone where the window's poster keeps its work.
    struct Run {
        bool running = false;
    };

    const CommandContext& context_;
    CopyVariant variant_;
    CopyPacing pacing_;
    std::shared_ptr<Run> run_;
    std::stop_source copyStop_;
    PoolTask worker_;
};

}  // namespace kestavel

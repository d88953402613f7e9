/*
 * Collects work under a lock and runs it in batches outside the lock, so that work may itself post
 * more.
 */
#include "engine/core/main_thread_queue.h"

namespace eng {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        running_.swap(pending_);
    }
    for (auto& work : running_)
        work();
    running_.clear();
}

} // namespace eng

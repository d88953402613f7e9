#include "services/core/sdk_thread.h"

#include <algorithm>

namespace svc {

SdkThread::SdkThread() {
    thread_ = std::thread([this] { run(); });
}

void SdkThread::stop() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SdkThread::post(std::function<void()> job, double delaySeconds) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(Job{now_ + std::max(0.0, delaySeconds), nextSequence_++, std::move(job)});
    }
    wake_.notify_all();
}

void SdkThread::setTime(double seconds) {
    {
        std::lock_guard lock(mutex_);
        if (seconds <= now_) return;
        now_ = seconds;
        // The time moves on every frame; the thread is woken only when that makes a job due, not
        // sixty times a second to find nothing to do.
        if (!hasDueJob()) return;
    }
    wake_.notify_all();
}

double SdkThread::time() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool SdkThread::hasDueJob() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now_; });
}

bool SdkThread::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return stopping_ || (!running_ && !hasDueJob()); });
}

void SdkThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || hasDueJob(); });
        if (stopping_) break;
        // The earliest due job first; jobs due at the same time in the order they were posted.
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [&](const Job& a, const Job& b) {
            const bool aDue = a.due <= now_, bDue = b.due <= now_;
            if (aDue != bDue) return aDue;
            if (a.due != b.due) return a.due < b.due;
            return a.sequence < b.sequence;
        });
        std::function<void()> work = std::move(next->work);
        jobs_.erase(next);
        running_ = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        running_ = false;
        if (!hasDueJob()) idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace svc

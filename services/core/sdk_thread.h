#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace svc {

// The thread an SDK does its work on and raises its events from. Jobs can wait a number of
// seconds of the thread's own time, which the owner sets (the game sets it from the engine's real
// time every frame), so a latency of 0.5 s means half a second of the game's real time and a test
// that steps the engine sees the same order of events on every run.
class SdkThread {
public:
    SdkThread();
    ~SdkThread() { stop(); }
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Runs the job on the thread once `delaySeconds` of the thread's time have passed.
    void post(std::function<void()> job, double delaySeconds = 0);
    // Drops the pending jobs, lets a running one finish and ends the thread; later posts are dropped.
    void stop();
    // Moves the thread's time forward (never back) and wakes it for the jobs now due.
    void setTime(double seconds);
    double time() const;

    // Waits until no job is due or running (jobs still waiting for their time do not count), at
    // most `timeout`. False when it timed out. For tests and for shutting down in order.
    bool waitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Job {
        double due;
        unsigned long sequence;
        std::function<void()> work;
    };
    void run();
    bool hasDueJob() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_; // unordered; few at a time
    double now_ = 0;
    unsigned long nextSequence_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace svc

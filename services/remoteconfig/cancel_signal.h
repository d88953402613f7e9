#pragma once

#include <atomic>

namespace svc::remoteconfig {

// Raised once, from any thread, to stop a network exchange in progress: a wait on the socket
// wakes at once rather than at its deadline. Owned by whoever may need to stop the exchange.
class CancelSignal {
public:
    CancelSignal();
    ~CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Readable once cancelled; for poll(). -1 when none could be made (then only cancelled() tells).
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> cancelled_{false};
};

} // namespace svc::remoteconfig

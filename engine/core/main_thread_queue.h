#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work posted from other threads (SDK callbacks, the remote-configuration fetch) to run on the
// main thread at the start of the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted so far, in order. Work posted while draining runs next frame.
    void drain();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

} // namespace eng

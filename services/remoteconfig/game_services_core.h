#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace svc::remoteconfig {

enum class ServicesInitState { Uninitialized, Initializing, Initialized, Failed };

// The progress of an asynchronous initialisation, for a step routine to wait on.
class InitOperation {
public:
    bool isDone() const { return done_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The error's message when it failed.
    const std::string& error() const { return error_; }

    void complete(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

private:
    std::atomic<bool> done_ = false;
    std::string error_; // written once, before done_
};

// The core that the game's online services start from.
class GameServicesCore {
public:
    virtual ~GameServicesCore() = default;
    // Completes on the main thread in a later frame; never blocks the frame.
    virtual std::shared_ptr<const InitOperation> initializeAsync() = 0;
    virtual ServicesInitState state() const = 0;
};

} // namespace svc::remoteconfig

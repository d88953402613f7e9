#pragma once

// Records what an SDK raises the way the game receives it: each event is handed from the SDK's
// thread to the main-thread queue, and noted there.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "services/ads/ad_profile.h"
#include "services/core/screen_overlay.h"
#include "services/core/sdk_thread.h"

namespace test {

class EventLog {
public:
    explicit EventLog(eng::Engine& engine) : engine_(engine), main_(std::this_thread::get_id()) {}

    // Called on the SDK's thread: checks it is not the main thread and queues the note.
    void raised(std::string what) {
        if (std::this_thread::get_id() == main_) offMainThread_ = false;
        engine_.mainThread().post([this, what = std::move(what)] { events.push_back(what); });
    }
    bool allOffMainThread() const { return offMainThread_; }
    std::vector<std::string> events; // main thread only

private:
    eng::Engine& engine_;
    std::thread::id main_;
    std::atomic<bool> offMainThread_ = true;
};

// Moves the SDK's clock and the engine on: what came due is raised and reaches the main thread.
inline void advance(eng::Engine& engine, svc::SdkThread& sdk, double seconds) {
    sdk.setTime(sdk.time() + seconds);
    ASSERT_TRUE(sdk.waitIdle());
    engine.step(1.0f / 60.0f);
}

// Frames of 0.1 s for `seconds`: a job the SDK starts in a frame counts its delay from that frame,
// as in the game, so chains of delays (retries, refreshes) run as they would there.
inline void advanceFrames(eng::Engine& engine, svc::SdkThread& sdk, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i)
        advance(engine, sdk, 0.1);
}

// Whether the overlay holds exactly one banner and it is visible.
inline bool oneBannerShown(svc::ScreenOverlay& overlay) {
    svc::ScreenOverlay::Snapshot s;
    overlay.read(s);
    return s.banners.size() == 1 && s.banners[0].second.visible;
}

inline svc::ads::AdProfile profileFrom(const char* json) {
    auto parsed = svc::ads::parseAdProfile(json);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<svc::ads::AdProfile>(parsed);
}

} // namespace test

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/main_thread_queue.h"
#include "services/core/sdk_thread.h"
#include "services/remoteconfig/cancel_signal.h"
#include "services/remoteconfig/config_cache.h"
#include "services/remoteconfig/config_document.h"
#include "services/remoteconfig/remote_config_service.h"

namespace svc::remoteconfig {

struct RemoteConfigOptions {
    std::string url;           // http(s):// or file: (see fetchConfig)
    double timeoutSeconds = 4; // for the whole exchange with the server
    KeySchema schema;          // the types the game expects of its keys
    std::filesystem::path cacheFile;
};

// Fetches on a thread of its own and completes on the main thread. A fetch fails, with a warning
// in the log that says why, when the device is offline, the address cannot be reached or answers
// with an error, or the body is not a valid configuration; the last good configuration from the
// cache is then used (origin Cached), or else the getters' defaults (origin Default).
class RemoteConfig : public RemoteConfigService {
public:
    RemoteConfig(RemoteConfigOptions options, eng::MainThreadQueue& mainThread, eng::Application& app);
    // Stops a fetch in progress within a moment; its completion is then dropped.
    ~RemoteConfig() override;

    int addFetchCompletedListener(std::function<void(const ConfigResponse&)> handler) override;
    void removeFetchCompletedListener(int id) override;
    void fetchConfigs(const Attributes& user, const Attributes& app) override;
    const RuntimeConfig& appConfig() const override { return config_; }

    const RemoteConfigOptions& options() const { return options_; }
    // For tests: waits until no fetch is running; its completion is then queued for the main thread.
    bool waitForFetches() { return worker_.waitIdle(); }

private:
    struct Outcome {
        nlohmann::json values;
        ConfigResponse response;
    };
    Outcome fetchNow(const Attributes& user, const Attributes& app) const;
    void complete(Outcome outcome);

    RemoteConfigOptions options_;
    ConfigCache cache_;
    eng::MainThreadQueue& mainThread_;
    eng::Application& app_;
    RuntimeConfig config_;
    std::vector<std::pair<int, std::function<void(const ConfigResponse&)>>> listeners_;
    int nextListener_ = 1;
    // Cleared on destruction, so completions still queued for the main thread do nothing.
    std::shared_ptr<RemoteConfig*> self_;
    CancelSignal stopFetch_; // before the worker, which uses it until it has stopped
    SdkThread worker_;
};

} // namespace svc::remoteconfig

/*
 * Fetches a configuration on the worker thread and puts it in use on the main thread.
 * fetchConfigs() posts fetchNow() to the worker, which downloads, parses and caches the values or
 * falls back to the cache; its Outcome is posted back to complete(), which swaps config_ and calls
 * the listeners. config_ and listeners_ are left to the main thread, so they need no lock.
 */
#include "services/remoteconfig/remote_config.h"

#include <variant>

#include "engine/core/log.h"
#include "services/remoteconfig/config_source.h"

namespace svc::remoteconfig {

// cache_ is built from options_, not from the moved-from parameter, which relies on options_ being
// declared first.
RemoteConfig::RemoteConfig(RemoteConfigOptions options, eng::MainThreadQueue& mainThread,
                           eng::Application& app)
    : options_(std::move(options)), cache_(options_.cacheFile), mainThread_(mainThread), app_(app),
      self_(std::make_shared<RemoteConfig*>(this)) {}

RemoteConfig::~RemoteConfig() {
    *self_ = nullptr;
    // Raised before the worker is stopped, so that a fetch under way ends early instead of using
    // up its time-out.
    stopFetch_.cancel();
    worker_.stop();
}

int RemoteConfig::addFetchCompletedListener(std::function<void(const ConfigResponse&)> handler) {
    listeners_.emplace_back(nextListener_, std::move(handler));
    return nextListener_++;
}

void RemoteConfig::removeFetchCompletedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// The attributes are copied into the job, as the caller's may be gone when it runs. The completion
// reaches this object through self, which the destructor sets to null.
void RemoteConfig::fetchConfigs(const Attributes& user, const Attributes& app) {
    worker_.post([this, user, app, self = self_] {
        Outcome outcome = fetchNow(user, app);
        mainThread_.post([self, outcome = std::move(outcome)]() mutable {
            if (*self) (*self)->complete(std::move(outcome));
        });
    });
}

RemoteConfig::Outcome RemoteConfig::fetchNow(const Attributes& user, const Attributes& app) const {
    const std::string where = describeUrl(options_.url);
    std::string problem;
    if (app_.reachability() == eng::Reachability::NotReachable) {
        problem = "the device is offline";
    } else {
        FetchResult fetched = fetchConfig(options_.url, user, app, options_.timeoutSeconds, &stopFetch_);
        // stopFetch_ is raised in the destructor after *self_ is cleared, so this empty outcome
        // never reaches complete().
        if (stopFetch_.cancelled()) return {}; // the game is closing: nothing is kept or said
        if (!fetched.body) {
            problem = fetched.error;
        } else {
            std::vector<std::string> skipped;
            auto parsed = parseConfigDocument(*fetched.body, options_.schema, &skipped);
            if (auto* error = std::get_if<std::string>(&parsed)) {
                problem = *error;
            } else {
                for (const std::string& why : skipped)
                    eng::Log::warning("Remote configuration: from " + where + ", " + why +
                                      "; that key keeps its default");
                Outcome out{std::move(std::get<nlohmann::json>(parsed)),
                            {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}}};
                std::string cacheError;
                // A failed save costs just the fallback for later; the fetched values are still
                // used.
                if (!cache_.save(out.values, cacheError))
                    eng::Log::warning("Remote configuration: cannot keep it in " + cache_.path().string() +
                                      ": " + cacheError);
                eng::Log::debug("Remote configuration: fetched from " + where);
                return out;
            }
        }
    }

    // Offline, a failed fetch and an unusable body all arrive here with problem set.
    ConfigCache::Loaded cached = cache_.load(options_.schema);
    std::string fallback;
    Outcome out{nlohmann::json::object(), {ConfigOrigin::Default, ConfigRequestStatus::Failed, problem}};
    if (cached.values) {
        out.values = std::move(*cached.values);
        out.response.requestOrigin = ConfigOrigin::Cached;
        fallback = "using the cached configuration";
    } else if (cached.missing) {
        fallback = "no cached configuration, using the defaults";
    } else {
        fallback = "the cached configuration in " + cache_.path().string() + " cannot be used (" +
                   cached.error + "), using the defaults";
    }
    eng::Log::warning("Remote configuration: fetch from " + where + " failed: " + problem + "; " + fallback);
    return out;
}

void RemoteConfig::complete(Outcome outcome) {
    config_ = RuntimeConfig(std::move(outcome.values));
    // A handler may add or remove handlers; those added now hear the next fetch.
    const auto listeners = listeners_;
    // The copy also means that a handler removed by an earlier one in this round is still called.
    for (const auto& [id, handler] : listeners)
        handler(outcome.response);
}

} // namespace svc::remoteconfig

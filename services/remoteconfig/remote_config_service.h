#pragma once

#include <functional>

#include "services/remoteconfig/attributes.h"
#include "services/remoteconfig/config_response.h"
#include "services/remoteconfig/runtime_config.h"

namespace svc::remoteconfig {

// The remote-configuration service of the game-services core, as the game sees it. Everything here
// is called on the main thread, and the fetch-completion handlers run there too.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // Handlers run once for every completed fetch, after appConfig() holds its values.
    virtual int addFetchCompletedListener(std::function<void(const ConfigResponse&)> handler) = 0;
    virtual void removeFetchCompletedListener(int id) = 0;
    // Starts one fetch; it never blocks the frame and always completes, remote, cached or default.
    virtual void fetchConfigs(const Attributes& user, const Attributes& app) = 0;
    // The values in use: defaults (empty) until the first fetch completes.
    virtual const RuntimeConfig& appConfig() const = 0;
};

} // namespace svc::remoteconfig

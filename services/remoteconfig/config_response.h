#pragma once

#include <string>

namespace svc::remoteconfig {

// Where the values in use came from, as the fetch-completion event reports it.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

enum class ConfigRequestStatus { Success, Failed };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::Failed;
    std::string error; // why the fetch failed; empty on success
};

} // namespace svc::remoteconfig

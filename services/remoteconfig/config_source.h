#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/remoteconfig/attributes.h"

namespace svc::remoteconfig {

class CancelSignal;

// The largest configuration document read, from the server, a file or the cache.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

struct FetchResult {
    std::optional<std::string> body;
    std::string error; // why there is no body
};

// Reads the configuration document at a URL, blocking:
// - http://host[:port]/path and https://... (the server's certificate is checked): a GET with the
//   attributes as query parameters "user.NAME" and "app.NAME"; the whole exchange, from looking up
//   the name to the body's last byte, ends within timeoutSeconds, or at once when `cancel` is
//   raised; any status but 2xx is an error;
// - file:///absolute/path, or file:relative/path under the game's assets folder.
// Bodies above 1 MiB are refused.
FetchResult fetchConfig(std::string_view url, const Attributes& user, const Attributes& app,
                        double timeoutSeconds, const CancelSignal* cancel = nullptr);

// The URL as log lines show it: without user name, password, query or fragment, which may hold keys.
std::string describeUrl(std::string_view url);

} // namespace svc::remoteconfig

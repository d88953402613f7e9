#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/remoteconfig/attributes.h"

namespace svc::remoteconfig {

struct FetchResult {
    std::optional<std::string> body;
    std::string error; // why there is no body
};

// Reads the configuration document at a URL, blocking; connecting and each read wait at most
// timeoutSeconds, and the whole answer gets twice that:
// - http://host[:port]/path and https://... (the server's certificate is checked): a GET with the
//   attributes as query parameters "user.NAME" and "app.NAME"; any status but 2xx is an error;
// - file:///absolute/path, or file:relative/path under the game's assets folder.
// Bodies above 1 MiB are refused.
FetchResult fetchConfig(std::string_view url, const Attributes& user, const Attributes& app,
                        double timeoutSeconds);

// The URL as log lines show it: without user name, password, query or fragment, which may hold keys.
std::string describeUrl(std::string_view url);

} // namespace svc::remoteconfig

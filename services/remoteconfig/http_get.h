#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "services/remoteconfig/config_source.h"

namespace svc::remoteconfig {

class CancelSignal;

struct HttpTarget {
    std::string host; // a name or an address, IPv6 without brackets
    int port = 0;
    bool tls = false;
    std::string hostHeader; // as the URL gave it: "example.com:8443", "[::1]:8080"
    std::string path;       // with its query, without the fragment: "/config.json?x=1"
};

// http://host[:port]/path?query or https://...; nullopt for any other form, and for one that
// names a user (user:password@host), which is never sent.
std::optional<HttpTarget> parseHttpUrl(std::string_view url);

// One GET of the target, answered within the deadline or not at all: connecting, the request,
// the status line, the headers and the body share it, and all of the answer together may be at
// most the body's limit plus 64 KiB of status line and headers. Any status but 2xx is an error,
// redirects included. The error says what went wrong: no connection, no answer in time, an answer
// cut off or garbled, too large, or refused.
FetchResult httpGet(const HttpTarget& target, std::string_view acceptType,
                    std::chrono::steady_clock::time_point deadline, const CancelSignal* cancel);

} // namespace svc::remoteconfig

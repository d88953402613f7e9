#include "services/remoteconfig/config_source.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include <httplib.h>

#include "engine/core/assets.h"

namespace svc::remoteconfig {

namespace {

constexpr std::size_t kMaxBody = 1 << 20;

struct HttpUrl {
    std::string schemeHostPort; // "https://example.com:8443"
    std::string path;           // "/config.json?x=1"
};

std::optional<HttpUrl> splitHttpUrl(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::size_t pathStart = url.find_first_of("/?#", schemeEnd + 3);
    std::string_view authority = url.substr(schemeEnd + 3, pathStart - (schemeEnd + 3));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    HttpUrl out;
    out.schemeHostPort = std::string(url.substr(0, schemeEnd + 3)) + std::string(authority);
    std::string rest = pathStart == std::string_view::npos ? "/" : std::string(url.substr(pathStart));
    if (auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash);
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    out.path = rest;
    return out;
}

FetchResult fetchHttp(std::string_view url, const Attributes& user, const Attributes& app, double timeout) {
    auto parts = splitHttpUrl(url);
    if (!parts) return {std::nullopt, "the address is not a usable http(s) URL"};
    httplib::Client client(parts->schemeHostPort);
    if (!client.is_valid()) return {std::nullopt, "this build cannot open " + parts->schemeHostPort};
    const time_t seconds = static_cast<time_t>(timeout);
    const time_t micros = static_cast<time_t>(std::round((timeout - double(seconds)) * 1e6));
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    client.set_follow_location(false);

    httplib::Params params;
    for (const auto& [k, v] : user)
        params.emplace("user." + k, v);
    for (const auto& [k, v] : app)
        params.emplace("app." + k, v);
    int status = 0;
    std::string body;
    bool tooLarge = false, tooSlow = false;
    // A server that trickles its body in small pieces is cut off too: the whole answer gets twice
    // the time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * timeout);
    auto result = client.Get(
        parts->path, params, httplib::Headers{{"Accept", "application/json"}},
        [&](const httplib::Response& response) {
            status = response.status;
            return status >= 200 && status < 300;
        },
        [&](const char* data, std::size_t length) {
            if (body.size() + length > kMaxBody) {
                tooLarge = true;
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                tooSlow = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    if (tooLarge) return {std::nullopt, "the body is larger than 1 MiB"};
    if (tooSlow) return {std::nullopt, "the server did not answer in time"};
    if (status != 0 && (status < 200 || status >= 300))
        return {std::nullopt, "the server answered HTTP " + std::to_string(status)};
    if (!result) {
        const httplib::Error error = result.error();
        if (error == httplib::Error::Connection)
            return {std::nullopt, "no connection to the server (refused, unreachable or timed out)"};
        if (error == httplib::Error::Read || error == httplib::Error::ConnectionTimeout)
            return {std::nullopt, "the server did not answer in time"};
        if (error == httplib::Error::SSLServerVerification)
            return {std::nullopt, "the server's certificate cannot be trusted"};
        if (error == httplib::Error::SSLConnection)
            return {std::nullopt, "no secure connection could be made"};
        return {std::nullopt, "the request failed: " + httplib::to_string(error)};
    }
    return {std::move(body), {}};
}

FetchResult readLocalFile(std::string_view pathText) {
    std::filesystem::path path(pathText);
    try {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) return {std::nullopt, "the file cannot be read"};
        if (size > kMaxBody) return {std::nullopt, "the file is larger than 1 MiB"};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {std::nullopt, "the file cannot be read"};
        std::ostringstream text;
        text << in.rdbuf();
        return {text.str(), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("the file cannot be read: ") + e.what()};
    }
}

FetchResult fetchFile(std::string_view url) {
    std::string_view rest = url.substr(5); // after "file:"
    if (rest.starts_with("///")) return readLocalFile(rest.substr(2));
    if (rest.starts_with("//")) return {std::nullopt, "file URLs name no host: use file:///path"};
    if (rest.empty() || rest.starts_with("/")) return readLocalFile(rest);
    try {
        std::string text = eng::Assets::readText(rest);
        if (text.size() > kMaxBody) return {std::nullopt, "the file is larger than 1 MiB"};
        return {std::move(text), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

} // namespace

FetchResult fetchConfig(std::string_view url, const Attributes& user, const Attributes& app,
                        double timeoutSeconds) {
    if (url.starts_with("http://") || url.starts_with("https://"))
        return fetchHttp(url, user, app, timeoutSeconds);
    if (url.starts_with("file:")) return fetchFile(url);
    if (url.empty()) return {std::nullopt, "no configuration address is set"};
    return {std::nullopt, "only http, https and file addresses are read"};
}

std::string describeUrl(std::string_view url) {
    std::string_view shown = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = shown.find("://");
    if (schemeEnd != std::string_view::npos) {
        const std::size_t authorityStart = schemeEnd + 3;
        const std::size_t pathStart = shown.find('/', authorityStart);
        std::string_view authority = shown.substr(authorityStart, pathStart - authorityStart);
        if (auto at = authority.rfind('@'); at != std::string_view::npos)
            return std::string(shown.substr(0, authorityStart)) + std::string(authority.substr(at + 1)) +
                   std::string(pathStart == std::string_view::npos ? "" : shown.substr(pathStart));
    }
    return std::string(shown);
}

} // namespace svc::remoteconfig

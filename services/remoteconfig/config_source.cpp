#include "services/remoteconfig/config_source.h"

#include <cctype>
#include <chrono>

#include "engine/core/assets.h"
#include "services/remoteconfig/http_get.h"
#include "services/remoteconfig/small_file.h"

namespace svc::remoteconfig {

namespace {

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

FetchResult fetchHttp(std::string_view url, const Attributes& user, const Attributes& app, double timeout,
                      const CancelSignal* cancel) {
    auto target = parseHttpUrl(url);
    if (!target) return {std::nullopt, "the address is not a usable http(s) URL"};
    char separator = target->path.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [prefix, attributes] : {std::pair{"user.", &user}, std::pair{"app.", &app}})
        for (const auto& [k, v] : *attributes) {
            target->path += separator + percentEncoded(prefix + k) + "=" + percentEncoded(v);
            separator = '&';
        }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(timeout));
    return httpGet(*target, "application/json", deadline, cancel);
}

FetchResult readLocalFile(std::string_view path) {
    std::string text;
    std::string problem;
    if (!readSmallFile(std::filesystem::path(path), false, text, problem)) return {std::nullopt, "the file " + problem};
    return {std::move(text), {}};
}

FetchResult fetchFile(std::string_view url) {
    std::string_view rest = url.substr(5); // after "file:"
    if (rest.starts_with("///")) return readLocalFile(rest.substr(2));
    if (rest.starts_with("//")) return {std::nullopt, "file URLs name no host: use file:///path"};
    if (rest.empty() || rest.starts_with("/")) return readLocalFile(rest);
    try {
        std::string text = eng::Assets::readText(rest);
        if (text.size() > kMaxConfigBytes) return {std::nullopt, "the file is larger than 1 MiB"};
        return {std::move(text), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

} // namespace

FetchResult fetchConfig(std::string_view url, const Attributes& user, const Attributes& app,
                        double timeoutSeconds, const CancelSignal* cancel) {
    if (url.starts_with("http://") || url.starts_with("https://"))
        return fetchHttp(url, user, app, timeoutSeconds, cancel);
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

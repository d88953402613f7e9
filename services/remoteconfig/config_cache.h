#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/remoteconfig/config_document.h"

namespace svc::remoteconfig {

// The last configuration fetched successfully, kept in the data folder. Written whole or not at
// all (a temporary file made new, never through a link, flushed to the disk, then renamed over the
// old one), and read back with the same checks as a fetched body, so a damaged file is reported
// and never used. Only a regular file of at most 1 MiB is read: not a link, a pipe or a device.
class ConfigCache {
public:
    explicit ConfigCache(std::filesystem::path file) : file_(std::move(file)) {}

    struct Loaded {
        std::optional<nlohmann::json> values;
        bool missing = false; // no cache yet: not an error
        std::string error;    // why an existing cache cannot be used
    };
    Loaded load(const KeySchema& schema) const;
    // False, with the reason, when the cache could not be written; the old one is then untouched.
    bool save(const nlohmann::json& values, std::string& error) const;

    const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace svc::remoteconfig

#pragma once

// Shared set-up of the fuzz targets: a headless engine over a scratch assets folder, into which
// a target writes the input as the file it reads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace fuzz {

// A folder in memory when there is one: targets write a file per input.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        auto d = base / ("sn_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "assets");
        return d;
    }();
    return dir;
}

inline std::filesystem::path assets() {
    return scratch() / "assets";
}

inline void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The engine every target runs against, made once.
inline eng::Engine& engine() {
    static std::unique_ptr<eng::Engine> e = [] {
        eng::Log::setEchoToStderr(false);
        eng::EngineConfig config;
        config.assetsDir = assets();
        config.headless = true;
        return std::make_unique<eng::Engine>(config);
    }();
    return *e;
}

} // namespace fuzz

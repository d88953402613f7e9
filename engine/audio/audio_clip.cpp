#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/core/load_context.h"

namespace eng {

std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file, std::string_view name) {
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    try {
        if (ext == ".wav") return std::make_shared<AudioClip>(decodeWav(bytes));
        if (ext == ".ogg") return std::make_shared<AudioClip>(decodeOgg(bytes));
    } catch (const std::runtime_error& e) {
        throw LoadError("audio clip '" + std::string(name) + "': " + e.what());
    }
    throw LoadError("audio clip '" + std::string(name) + "': unknown sound file type '" + ext +
                    "' (use .wav or .ogg)");
}

namespace {
[[maybe_unused]] const bool g_loader = [] {
    Assets::registerLoader<AudioClip>(
        std::function<std::shared_ptr<AudioClip>(const std::filesystem::path&, std::string_view)>(
            loadAudioClip));
    return true;
}();
} // namespace

} // namespace eng

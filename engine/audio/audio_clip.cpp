/*
 * Decodes .wav and .ogg files into audio clips, either when a clip is loaded or ahead of that.
 * Both ways go through one cache of decoded samples: decodeAudioAhead puts them there for a
 * prefetch, and loadAudioClip asks the same cache, passing decode as the way to make them.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/core/asset_prefetch.h"
#include "engine/core/file_cache.h"
#include "engine/core/load_context.h"

namespace eng {

namespace {
Pcm decode(const std::filesystem::path& file, std::string_view name) {
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    std::string ext = file.extension().string();
    // Lower-cased so that "BOOM.WAV" is accepted too; the unsigned char matters because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    try {
        if (ext == ".wav") return decodeWav(bytes);
        if (ext == ".ogg") return decodeOgg(bytes);
    } catch (const std::runtime_error& e) {
        // Rethrown as a LoadError so that the message names the clip.
        throw LoadError("audio clip '" + std::string(name) + "': " + e.what());
    }
    throw LoadError("audio clip '" + std::string(name) + "': unknown sound file type '" + ext +
                    "' (use .wav or .ogg)");
}

// Sounds decoded ahead, until their clip is loaded (the clip then holds them).
FileCache<Pcm>& decodedAhead() {
    // Built on the first call, which the language makes safe when several threads arrive together.
    static FileCache<Pcm> cache(0, 64);
    return cache;
}
} // namespace

std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file, std::string_view name) {
    return std::make_shared<AudioClip>(decodedAhead().get(file, [&] { return decode(file, name); }));
}

void decodeAudioAhead(const std::filesystem::path& file, std::string_view name) {
    decodedAhead().readAhead(file, [&] { return decode(file, name); });
}

namespace {
[[maybe_unused]] const bool g_loader = [] {
    Assets::registerLoader<AudioClip>(
        std::function<std::shared_ptr<AudioClip>(const std::filesystem::path&, std::string_view)>(
            loadAudioClip),
        LoaderThreads::Any);
    for (const char* kind : {".wav", ".ogg"})
        AssetPrefetch::registerKind(
            kind, [](const std::string& file) { decodeAudioAhead(Assets::resolve(file), file); });
    return true;
}();
} // namespace

} // namespace eng

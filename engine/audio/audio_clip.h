#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/pcm.h"
#include "engine/core/assets.h"

namespace eng {

// A sound asset: a .wav or .ogg file under the assets folder, decoded once, when loaded or
// before (a scene's prefetch decodes its sounds on worker threads while the scene is read).
class AudioClip final : public Asset {
public:
    AudioClip() : pcm_(std::make_shared<const Pcm>()) {}
    explicit AudioClip(Pcm pcm) : pcm_(std::make_shared<const Pcm>(std::move(pcm))) {}
    explicit AudioClip(std::shared_ptr<const Pcm> pcm) : pcm_(std::move(pcm)) {}

    const Pcm& pcm() const { return *pcm_; }
    float length() const { return pcm_->seconds(); }

    // The sound device's copy of the samples, made by the audio system on first play.
    unsigned deviceBuffer(std::uint32_t deviceSerial) const {
        return bufferSerial_ == deviceSerial ? buffer_ : 0;
    }
    void setDeviceBuffer(std::uint32_t deviceSerial, unsigned buffer) const {
        bufferSerial_ = deviceSerial;
        buffer_ = buffer;
    }

private:
    std::shared_ptr<const Pcm> pcm_;
    mutable unsigned buffer_ = 0;
    mutable std::uint32_t bufferSerial_ = 0;
};

// Decodes by the file's extension (.wav, .ogg). Throws LoadError naming the file.
std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file, std::string_view name);
// Decodes a sound file for a loadAudioClip to come, on the calling (worker) thread; faults are
// left for that load to report.
void decodeAudioAhead(const std::filesystem::path& file, std::string_view name);

} // namespace eng

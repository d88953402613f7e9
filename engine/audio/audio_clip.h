#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/pcm.h"
#include "engine/core/assets.h"

namespace eng {

// A sound asset: a .wav or .ogg file under the assets folder, decoded once when loaded.
class AudioClip final : public Asset {
public:
    AudioClip() = default;
    explicit AudioClip(Pcm pcm) : pcm_(std::move(pcm)) {}

    const Pcm& pcm() const { return pcm_; }
    int channels() const { return pcm_.channels; }
    int sampleRate() const { return pcm_.sampleRate; }
    float length() const { return pcm_.seconds(); }

    // The sound device's copy of the samples, made by the audio system on first play.
    unsigned deviceBuffer(std::uint32_t deviceSerial) const {
        return bufferSerial_ == deviceSerial ? buffer_ : 0;
    }
    void setDeviceBuffer(std::uint32_t deviceSerial, unsigned buffer) const {
        bufferSerial_ = deviceSerial;
        buffer_ = buffer;
    }

private:
    Pcm pcm_;
    mutable unsigned buffer_ = 0;
    mutable std::uint32_t bufferSerial_ = 0;
};

// Decodes by the file's extension (.wav, .ogg). Throws LoadError naming the file.
std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file, std::string_view name);

} // namespace eng

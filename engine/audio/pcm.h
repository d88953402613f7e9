#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace eng {

// Decoded sound: interleaved signed 16-bit samples.
struct Pcm {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    float seconds() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

// Reads a RIFF/WAVE file held in memory: PCM of 8, 16, 24 or 32 bits or 32-bit float, any channel
// count up to 2. Throws std::runtime_error naming what is wrong.
Pcm decodeWav(std::span<const std::uint8_t> bytes);
// Writes 16-bit PCM as a RIFF/WAVE file (the asset generator and tests use it).
std::vector<std::uint8_t> encodeWav(const Pcm& pcm);
// Reads an Ogg Vorbis file held in memory. Throws std::runtime_error when it cannot.
Pcm decodeOgg(std::span<const std::uint8_t> bytes);

} // namespace eng

#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The game's one source of randomness; a run started with the same seed draws the same values.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    // An integer in [min, max); min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // A float in [0, 1].
    float value() { return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1); }

private:
    std::mt19937_64 engine_;
};

} // namespace eng

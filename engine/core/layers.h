#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// The 32 named layers of the project. Layer 0 is "Default"; the rest come from the project
// settings (assets/project.json). Masks are bit sets of layer numbers.
class Layers {
public:
    static constexpr int kCount = 32;
    static int nameToLayer(std::string_view name); // -1 if no layer has that name
    static void setName(int layer, std::string_view name);
    static void reset(); // only the built-in layers
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
};

struct LayerMask {
    std::uint32_t bits = 0xffffffffu;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask of(std::initializer_list<std::string_view> names) { return {Layers::mask(names)}; }
};

} // namespace eng

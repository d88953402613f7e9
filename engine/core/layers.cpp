/*
 * Keeps one table of layer names for the whole process, built on first use, and looks names up in
 * it to get layer numbers and masks.
 */
#include "engine/core/layers.h"

#include <array>

namespace eng {

namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
} // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

void Layers::setName(int layer, std::string_view name) {
    if (layer >= 0 && layer < kCount) names()[layer] = std::string(name);
}

void Layers::reset() {
    auto& n = names();
    // Slots 3 and 6 upwards are those that names() leaves unnamed.
    for (int i = 6; i < kCount; ++i)
        n[i].clear();
    n[3].clear();
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    std::uint32_t bits = 0;
    // Unknown names add no bit. "Water" and "UI" give bits 4 and 5, so 48.
    for (auto name : list)
        if (int l = nameToLayer(name); l >= 0) bits |= 1u << l;
    return bits;
}

} // namespace eng

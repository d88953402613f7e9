/*
 * Works out each mote's position, size and colour afresh from game time and the mote's index, so
 * nothing is carried from one frame to the next. onEnable sizes the storage and fills it before
 * registering, so the renderer gets computed motes from the start; later updates rewrite them in
 * place. A new count takes effect at the next onEnable.
 */
#include "engine/render/billboard_cloud.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"

namespace eng {

SN_REGISTER_COMPONENT(BillboardCloud, Component) {
    r.field("count", &BillboardCloud::count);
    r.field("radius", &BillboardCloud::radius);
    r.field("height", &BillboardCloud::height);
    r.field("size", &BillboardCloud::size);
    r.field("speed", &BillboardCloud::speed);
    r.field("color", &BillboardCloud::color);
}

void BillboardCloud::onEnable() {
    motes_.resize(std::max(0, count));
    onLateUpdate();
    registerSource();
}

void BillboardCloud::onDisable() {
    unregisterSource();
}

int BillboardCloud::billboardLayer() const {
    return gameObject()->layer();
}

void BillboardCloud::onLateUpdate() {
    const float t = time().time();
    const Vec3 base = transform()->position();
    // h divides below, so a height of zero or less becomes 1.
    const float h = height > 0 ? height : 1;
    for (std::size_t i = 0; i < motes_.size(); ++i) {
        // Each mote has its own phase and radius from a cheap hash of its index.
        float seed = std::fmod(float(i) * 0.618034f, 1.0f);
        float rise = std::fmod(seed * h + t * speed, h);
        float angle = seed * 40.0f + t * (0.7f + seed);
        float r = radius * (0.3f + 0.7f * std::fmod(seed * 7.31f, 1.0f));
        // Alpha reaches 0 at the top, which hides the jump back to the base.
        float fade = 1.0f - rise / h;
        motes_[i].position = base + Vec3(std::cos(angle) * r, rise, std::sin(angle) * r);
        motes_[i].size = size * (0.5f + 0.5f * fade);
        motes_[i].color = Color{color.r, color.g, color.b, color.a * fade};
    }
}

} // namespace eng

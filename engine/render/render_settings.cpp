/*
 * Enabled components put themselves in a shared list, and the static lookups answer from its front
 * entry, so callers reach the settings without holding a scene or a component.
 */
#include "engine/render/render_settings.h"

#include "engine/core/registration.h"
#include "engine/render/live_list.h"

namespace eng {

SN_REGISTER_COMPONENT(RenderSettings, Component) {
    r.field("ambientLight", &RenderSettings::ambientLight);
    r.field("fog", &RenderSettings::fog);
    r.field("fogColor", &RenderSettings::fogColor);
    r.field("fogDensity", &RenderSettings::fogDensity);
    r.field("skybox", &RenderSettings::skybox);
}

// Covers a component destroyed while still listed: active() would otherwise hand out a dangling
// pointer.
RenderSettings::~RenderSettings() {
    LiveList<RenderSettings>::remove(this);
}
void RenderSettings::onEnable() {
    LiveList<RenderSettings>::add(this);
}
void RenderSettings::onDisable() {
    LiveList<RenderSettings>::remove(this);
}

RenderSettings* RenderSettings::active() {
    auto& all = LiveList<RenderSettings>::all();
    return all.empty() ? nullptr : all.front();
}

// The pointer is borrowed: the settings' shared_ptr keeps the material alive, so use it at once
// rather than store it.
Material* RenderSettings::skyboxMaterial() {
    RenderSettings* s = active();
    return s && s->skybox ? s->skybox.get() : nullptr;
}

} // namespace eng

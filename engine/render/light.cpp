/*
 * Registers a light's fields and keeps it in the live list from onEnable until onDisable.
 */
#include "engine/render/light.h"

#include "engine/core/registration.h"
#include "engine/render/live_list.h"

namespace eng {

SN_REGISTER_ENUM(Light::Type, {{"Directional", 0}, {"Point", 1}, {"Spot", 2}})

SN_REGISTER_COMPONENT(Light, Component) {
    r.field("type", &Light::type);
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("spotAngle", &Light::spotAngle);
}

// Removed here too, so that destruction without onDisable leaves no dangling pointer in the list.
Light::~Light() {
    LiveList<Light>::remove(this);
}
void Light::onEnable() {
    LiveList<Light>::add(this);
}
void Light::onDisable() {
    LiveList<Light>::remove(this);
}

} // namespace eng

/*
 * Registers the colour and width fields and lists the outline in LiveList while enabled; the
 * destructor's remove leaves no dangling pointer there.
 */
#include "engine/render/outline.h"

#include "engine/core/registration.h"
#include "engine/render/live_list.h"

namespace eng {

SN_REGISTER_COMPONENT(Outline, Component) {
    r.field("outlineColor", &Outline::outlineColor);
    r.field("outlineWidth", &Outline::outlineWidth);
}

Outline::~Outline() {
    LiveList<Outline>::remove(this);
}
void Outline::onEnable() {
    LiveList<Outline>::add(this);
}
void Outline::onDisable() {
    LiveList<Outline>::remove(this);
}

} // namespace eng

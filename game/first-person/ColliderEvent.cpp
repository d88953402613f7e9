/*
 * Filters trigger entries by tag: other colliders are ignored, and each matching entry invokes
 * Event again.
 */
#include "game/first-person/ColliderEvent.h"

#include "engine/core/registration.h"
#include "engine/physics/collider.h"

SN_REGISTER_COMPONENT(ColliderEvent, eng::Component) {
    r.field("Tag", &ColliderEvent::Tag);
    r.field("Event", &ColliderEvent::Event);
}

void ColliderEvent::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject()->compareTag(Tag)) Event.invoke();
}

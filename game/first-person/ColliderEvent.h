#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

// A trigger that calls what the scene wires to Event when a collider of the given tag enters it.
class ColliderEvent : public eng::Component {
public:
    SN_COMPONENT(ColliderEvent)

    std::string Tag = "GameController";
    eng::ui::UiEvent Event;

    void onTriggerEnter(eng::Collider& other) override;
};

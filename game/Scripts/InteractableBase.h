#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/outline.h"
#include "game/Scripts/IInteractable.h"

// The shop's interactables all derive from this: a prompt and the outline switch, once.
class InteractableBase : public eng::Component, public IInteractable {
public:
    SN_COMPONENT(InteractableBase)

    std::string displayName = "Interact";
    eng::Ref<eng::Outline> objectOutline;

    void GetInteractionPrompt() override;
    void ShowOutline() override;
    void HideOutlne() override;
    void UseBtn() override {}

protected:
    InteractableBase() = default;
};

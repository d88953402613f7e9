#pragma once

#include "game/Scripts/InteractableBase.h"

// The interactable on every customer. It always speaks for the customer in play: its prompt follows
// that customer's state, and using it starts the talk or takes the money and opens the order.
class AiInteract : public InteractableBase {
public:
    SN_COMPONENT(AiInteract)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};

#pragma once

#include "game/Scripts/InteractableBase.h"

// The shop's computer: using it opens the CCTV view on the HUD.
class ComputerScreen : public InteractableBase {
public:
    SN_COMPONENT(ComputerScreen)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};

#pragma once

#include "game/Scripts/InteractableBase.h"

// The meat extractor: refills the spit whenever it is used.
class ExtractMeat : public InteractableBase {
public:
    SN_COMPONENT(ExtractMeat)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};

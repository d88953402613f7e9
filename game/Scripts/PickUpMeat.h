#pragma once

#include <cstdint>

#include "game/Scripts/InteractableBase.h"

// The meat on the spit. One extraction serves two orders: the second pick empties it and sends
// the player to the extractor.
class PickUpMeat : public InteractableBase {
public:
    SN_COMPONENT(PickUpMeat)

    // Portions picked since the last extraction; kept for the whole run, across scene loads.
    static inline int32_t meatIndex = 0;

    void GetInteractionPrompt() override;
    void UseBtn() override;
};

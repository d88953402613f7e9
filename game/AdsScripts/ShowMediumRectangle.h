#pragma once

#include "engine/core/component.h"

// On a panel: the medium rectangle shows while the panel is open and hides when it closes. Offline
// or without an ad manager nothing happens, so a rectangle shown before the connection was lost
// stays on screen.
class ShowMediumRectangle : public eng::Component {
public:
    SN_COMPONENT(ShowMediumRectangle)

    void onEnable() override;
    void onDisable() override;
};

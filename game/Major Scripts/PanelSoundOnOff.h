#pragma once

#include "engine/core/component.h"

// A marker a scene may put on a panel; showing or hiding the panel does nothing more.
class PanelSoundOnOff : public eng::Component {
public:
    SN_COMPONENT(PanelSoundOnOff)

    void onEnable() override {}
    void onDisable() override {}
};

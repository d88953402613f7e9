#pragma once

#include "engine/core/component.h"

// The main menu's hub. For now only the mode the player picked, which the shift reads for its
// weather: 1 rain, 2 snow, anything else the timed cycle. It lives for the whole run, unsaved.
class MainMenuManager : public eng::Component {
public:
    SN_COMPONENT(MainMenuManager)

    static inline int modeIndex = 0;
};

#pragma once

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace eng {

// Where the game hears from: put it on the active camera. The most recently enabled listener wins.
class AudioListener final : public Component {
public:
    SN_COMPONENT(AudioListener)

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng::ui {

// The controls only a touch screen needs (the move stick, the look pad, held buttons such as jump
// and crouch): shown while the player plays by touch, hidden once a key, the mouse or a gamepad
// is used. On a desktop they stay hidden until the first touch.
class TouchLayout : public Component {
public:
    SN_COMPONENT(TouchLayout)

    std::vector<Ref<GameObject>> controls;

    void onEnable() override;
    void onUpdate() override;

private:
    void apply(bool touch);
    bool applied_ = false;
    bool touch_ = false;
};

} // namespace eng::ui

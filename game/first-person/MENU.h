#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/key.h"
#include "game/first-person/PlayerController.h"

namespace Quillstep {

// The back key's menu: the key shows its panel and pauses the game, and hides it again and plays
// on. While a loading bar runs the key does nothing.
class MENU : public eng::Component {
public:
    SN_COMPONENT(MENU)

    eng::Ref<eng::GameObject> MenuPanel;
    eng::Ref<eng::Animator> ani;
    eng::Ref<PlayerController> Player;
    eng::Key BackKey = eng::Key::Escape;

    void onUpdate() override;

private:
    bool canMoveBeforeMenu_ = true;
};

} // namespace Quillstep

#include "game/first-person/MENU.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "game/Scripts/UIManager.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(MENU, eng::Component) {
    r.field("MenuPanel", &MENU::MenuPanel);
    r.field("ani", &MENU::ani);
    r.field("Player", &MENU::Player);
    r.field("BackKey", &MENU::BackKey);
}

void MENU::onUpdate() {
    if (!MenuPanel || !eng::input().getKeyDown(BackKey)) return;
    // A loading bar runs on to its scene: pausing under it would only stop the bar out of sight.
    if (UIManager::instance && UIManager::instance->loadingBarShown()) return;
    const bool opening = !MenuPanel->activeSelf();
    MenuPanel->setActive(opening);
    if (Player) {
        // Closing gives back only the freedom the menu took: a guided turn that held the player
        // before holds it still, unless it ended meanwhile and let go.
        if (opening) {
            canMoveBeforeMenu_ = Player->canMove;
            Player->canMove = false;
        } else {
            Player->canMove = Player->canMove || canMoveBeforeMenu_;
        }
    }
    // The pointer follows from the panel, by the HUD's rule.
    eng::time().setTimeScale(opening ? 0.0f : 1.0f);
    if (ani) ani->setBool("START", opening);
}

} // namespace Quillstep

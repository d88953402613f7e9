#include "game/first-person/MENU.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(MENU, eng::Component) {
    r.field("MenuPanel", &MENU::MenuPanel);
    r.field("ani", &MENU::ani);
    r.field("Player", &MENU::Player);
    r.field("BackKey", &MENU::BackKey);
}

void MENU::onUpdate() {
    if (!MenuPanel || !eng::input().getKeyDown(BackKey)) return;
    const bool opening = !MenuPanel->activeSelf();
    MenuPanel->setActive(opening);
    if (Player) Player->canMove = !opening;
    auto& kit = eng::VirtualInput::current();
    kit.setCursorVisible(opening);
    kit.setCursorLocked(!opening);
    eng::time().setTimeScale(opening ? 0.0f : 1.0f);
    if (ani) ani->setBool("START", opening);
}

} // namespace Quillstep

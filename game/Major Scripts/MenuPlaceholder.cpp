#include "game/Major Scripts/MenuPlaceholder.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/virtual_input.h"

SN_REGISTER_COMPONENT(MenuPlaceholder, eng::Component) {
    r.method("StartShift", &MenuPlaceholder::StartShift);
}

void MenuPlaceholder::onStart() {
    eng::Log::info("Main menu placeholder shown: the main menu is not built yet");
    // Back from the shift the mouse is still captured; a menu frees it.
    auto& input = eng::VirtualInput::current();
    input.setCursorLocked(false);
    input.setCursorVisible(true);
}

void MenuPlaceholder::StartShift() {
    eng::Engine::current().scenes().load("env final scene");
}

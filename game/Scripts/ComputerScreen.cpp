/*
 * Puts up a prompt and hands each use over to UIManager; without a UIManager both do nothing.
 */
#include "game/Scripts/ComputerScreen.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(ComputerScreen, InteractableBase) {}

namespace {
// Logs the warning on a use; the prompt makes its own check and stays silent.
UIManager* hud() {
    if (!UIManager::instance) eng::Log::warning("ComputerScreen: UIManager missing!");
    return UIManager::instance;
}
} // namespace

void ComputerScreen::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Check CCTV Footage");
}

void ComputerScreen::UseBtn() {
    if (UIManager* ui = hud()) ui->showLoadingPanelOnOtherScreen();
}

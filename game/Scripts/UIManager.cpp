/*
 * Drives the in-game screens: interaction prompt, coin counter, alerts, pause, loading bar and the
 * CCTV view. Buttons call the registered methods, which switch panels and work on shared state
 * held by GameManager, such as the player, the camera list and the selected camera index. Leaving
 * the shift and entering the CCTV view both run through fillLoadingBar, whose callback does the
 * actual switch once the bar is full. Each late update derives the pointer state from the visible
 * panels, so the methods that open or close them need not touch the cursor.
 */
#include "game/Scripts/UIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_manager.h"
#include "engine/core/text_format.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "game/Scripts/CoinMath.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"

namespace {
constexpr const char* kCashKey = "Cash_Key";
constexpr const char* kMainMenuScene = "MainMenu";
constexpr const char* kShiftScene = "env final scene";
// A fixed length for the bar's animation, not a measure of loading progress; the scene change is
// requested only after the bar has filled.
constexpr float kLeaveShiftSeconds = 3;
constexpr float kCctvLoadingSeconds = 2;

// The literal must stay equal to TutorialObjectiveManager::kCompletedKey, which is where
// completion is stored. TutorialHooks.h declares a global function of the same name, so including
// it here would make the calls below ambiguous.
bool tutorialRunning() {
    return eng::prefs().getInt("TutorialCompleted", 0) == 0;
}

// Returns null after logging a warning, so callers test the result and skip the part that needs
// the manager.
GameManager* director() {
    if (!GameManager::Instance) eng::Log::warning("UIManager: GameManager missing!");
    return GameManager::Instance;
}
} // namespace

SN_REGISTER_COMPONENT(UIManager, eng::Component) {
    r.field("cameraSelection", &UIManager::cameraSelection);
    r.field("taskObjectivePanel", &UIManager::taskObjectivePanel);
    r.field("pausePanel", &UIManager::pausePanel);
    r.field("loadingPanel", &UIManager::loadingPanel);
    r.field("loadingImage", &UIManager::loadingImage);
    r.field("tutorialPanel", &UIManager::tutorialPanel);
    r.field("dialoguePanel", &UIManager::dialoguePanel);
    r.field("root", &UIManager::root);
    r.field("promptText", &UIManager::promptText);
    r.field("useBtn", &UIManager::useBtn);
    r.field("CoinsCounter", &UIManager::CoinsCounter);
    r.field("alertText", &UIManager::alertText);
    r.field("CoinsParticles", &UIManager::CoinsParticles);
    r.field("pickBtn", &UIManager::pickBtn);
    r.field("throwBtn", &UIManager::throwBtn);
    r.field("ShootBtn", &UIManager::ShootBtn);
    r.method("Show", &UIManager::Show);
    r.method("Hide", &UIManager::Hide);
    r.method("AddCoins", &UIManager::AddCoins);
    r.method("ReduceCoins", &UIManager::ReduceCoins);
    r.method("UpdateCoins", &UIManager::UpdateCoins);
    r.method("DisableCoinsParticle", &UIManager::DisableCoinsParticle);
    r.method("HideAlert", &UIManager::HideAlert);
    r.method("GamePlayBtnSound", &UIManager::GamePlayBtnSound);
    r.method("SoundEffect", &UIManager::SoundEffect);
    r.method("PauseGame", &UIManager::PauseGame);
    r.method("ResumeGame", &UIManager::ResumeGame);
    r.method("GameLoadingMainMenu", &UIManager::GameLoadingMainMenu);
    r.method("RestartGameLoading", &UIManager::RestartGameLoading);
    r.method("showLoadingPanelOnOtherScreen", &UIManager::showLoadingPanelOnOtherScreen);
    r.method("LoadCameraStatus", &UIManager::LoadCameraStatus);
    r.method("Refresh", &UIManager::Refresh);
    r.method("AllCamerasAreOff", &UIManager::AllCamerasAreOff);
    r.method("Next", &UIManager::Next);
    r.method("Previous", &UIManager::Previous);
    r.method("ToggleNightVissionOrSimpleVission", &UIManager::ToggleNightVissionOrSimpleVission);
    r.method("ExitCameraSelection", &UIManager::ExitCameraSelection);
}

void UIManager::onCreate() {
    instance = this;
}

void UIManager::onStart() {
    UpdateCoins();
}

// Every screen that stops the walk (the pause screen and the back key's menu, a loading bar, the
// CCTV view, an advert) frees the pointer for its buttons by this one rule, whichever way it was
// opened and closed.
void UIManager::onLateUpdate() {
    eng::VirtualInput* kit = eng::system<eng::VirtualInput>();
    if (!kit) return;
    const bool captured = playerWalking();
    kit->setCursorLocked(captured);
    kit->setCursorVisible(!captured);
}

// True only when no stopping panel is shown, the player object is not switched off and input is
// not blocked. An unset panel counts as hidden, and a missing GameManager or player does not count
// as a stop.
bool UIManager::playerWalking() const {
    auto shown = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); };
    if (shown(pausePanel) || loadingBarShown() || shown(cameraSelection)) return false;
    // Read directly because this runs every frame; director() would log its warning each time in a
    // scene without a GameManager.
    const GameManager* game = GameManager::Instance;
    if (game && game->player && !game->player->activeSelf()) return false;
    // A full-screen advert holds the keys (and frees the pointer itself) while it shows.
    const eng::Input* input = eng::system<eng::Input>();
    return !(input && input->keysAndGamepadBlocked());
}

bool UIManager::loadingBarShown() const {
    return loadingPanel && loadingPanel->activeSelf();
}

void UIManager::Show(const std::string& prompt) {
    show(root, true);
    if (promptText) promptText->setText(prompt);
}

// Also disables the use button. Show does not enable it again, so a caller that wants it usable
// calls ShowUseBtn(true) as well.
void UIManager::Hide() {
    show(root, false);
    ShowUseBtn(false);
}

void UIManager::ShowUseBtn(bool value) {
    if (useBtn) useBtn->interactable = value;
}

void UIManager::ShowPickBtn(bool value) {
    show(pickBtn, value);
}
void UIManager::ShowThrow(bool value) {
    show(throwBtn, value);
}
void UIManager::showShootingBtn(bool value) {
    show(ShootBtn, value);
}

// The stored balance is read, changed and written back before UpdateCoins, which reads the
// preference again; in the other order the counter would show the old sum.
void UIManager::AddCoins(int coin) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundFX(SoundManager::Instance->coinsSound);
    eng::prefs().setInt(kCashKey, saturatedSum(eng::prefs().getInt(kCashKey, 0), coin));
    UpdateCoins();
    ShowCoinsParticles();
}

void UIManager::ReduceCoins(int coin) {
    // Widening before the minus matters for the lowest int: negating -2147483648 gives 2147483648,
    // which fits in 64 bits but not in an int.
    eng::prefs().setInt(kCashKey, saturatedSum(eng::prefs().getInt(kCashKey, 0), -std::int64_t(coin)));
    UpdateCoins();
}

// The preference holds the real balance; coins is a copy refreshed here along with the counter
// text.
void UIManager::UpdateCoins() {
    coins = eng::prefs().getInt(kCashKey, 0);
    if (CoinsCounter) CoinsCounter->setText(std::to_string(coins));
}

// Restarts the effect when it is already showing. Dropping the old timer keeps the new burst
// whole: a second gain two seconds after the first hides the particles five seconds after the
// first, not three.
void UIManager::ShowCoinsParticles() {
    if (!CoinsParticles) return;
    if (CoinsParticles->activeSelf()) {
        CoinsParticles->setActive(false);
        cancelInvoke("DisableCoinsParticle");
    }
    CoinsParticles->setActive(true);
    invoke("DisableCoinsParticle", 3.0f);
}

void UIManager::DisableCoinsParticle() {
    if (CoinsParticles) CoinsParticles->setActive(false);
    // Clears any timer still pending when this is called before the three seconds are up.
    cancelInvoke("DisableCoinsParticle");
}

// Negative amounts are shown in red with their own minus sign. Others are green with an added
// plus, so 0 appears as +0.
void UIManager::ShowAlert(float value) {
    if (!alertText) return;
    if (value < 0) {
        alertText->setText(eng::formatText("{0}", value));
        // Writing the whole colour also puts alpha back to 1. HideAlert fades it to 0, so changing
        // only the hue would leave the next alert invisible.
        alertText->color = eng::Color{1, 0, 0, 1};
    } else {
        alertText->setText(eng::formatText("+{0}", value));
        alertText->color = eng::Color{0, 1, 0, 1};
    }
    alertText->gameObject()->setActive(true);
    eng::tween::delayedCall(
        2.0f,
        [self = eng::Ref<UIManager>(this)] {
            if (self) self->HideAlert();
        },
        true, this);
}

// Fades the text out over half a second and switches its object off when the tween is killed. The
// lambdas keep their own reference to the text instead of going through this component.
void UIManager::HideAlert() {
    if (!alertText) return;
    eng::Ref<eng::ui::Text> text = alertText;
    eng::tween::floatTo(
        text.get(), [text] { return text->color.a; }, [text](float a) { text->setAlpha(a); }, 0.0f, 0.5f)
        .onKill([text] {
            if (text) text->gameObject()->setActive(false);
        });
}

void UIManager::GamePlayBtnSound() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundFX(SoundManager::Instance->popUpFx);
}

void UIManager::SoundEffect() {
    GamePlayBtnSound();
}

void UIManager::playSound(bool popUp) {
    if (SoundManager* sound = SoundManager::Instance)
        sound->PlaySoundFX(popUp ? sound->popUpFx : sound->popBackFx);
}

// The zero time scale stays in force until ResumeGame or leaveShiftFor sets it back to 1.
void UIManager::PauseGame() {
    show(pausePanel, true);
    playSound(true);
    eng::time().setTimeScale(0);
}

void UIManager::ResumeGame() {
    show(pausePanel, false);
    playSound(false);
    eng::time().setTimeScale(1);
}

// Shows the panel and runs done once the bar is full. The callback has to hide the panel again, as
// nothing here does.
void UIManager::fillLoadingBar(float seconds, std::function<void()> done) {
    show(loadingPanel, true);
    if (!loadingImage) {
        eng::Log::warning("UIManager: loadingImage missing!");
        // Without an image there is nothing to animate, so the callback runs immediately, before
        // this method returns. Callers must have their state ready before the call.
        done();
        return;
    }
    loadingImage->fillAmount = 0;
    eng::tween::fillAmount(loadingImage.get(), 1, seconds).onComplete(std::move(done));
}

void UIManager::leaveShiftFor(std::string_view scene) {
    // These exits can be taken from the pause screen, where the time scale is 0. Resetting it
    // first keeps the stopped clock from carrying over into the next scene or a resumed shift.
    eng::time().setTimeScale(1);
    playSound(false);
    // Read while the bar fills, so the switch to it does not stall a frame.
    eng::Engine::current().scenes().readAhead(scene);
    // The name is copied into a string because the callback runs seconds later, when the text
    // behind the view may no longer exist.
    fillLoadingBar(kLeaveShiftSeconds, [self = eng::Ref<UIManager>(this), name = std::string(scene)] {
        if (!self) return;
        show(self->loadingPanel, false);
        if (eng::Engine::current().scenes().load(name)) return;
        // A scene this build does not have: the shift goes on where the player left it.
        eng::Log::warning("UIManager: staying in the shift, the scene '" + name + "' is not available");
        // The time scale is already 1 again, so hiding the pause panel is enough to hand control
        // back to the player.
        show(self->pausePanel, false);
    });
}

void UIManager::GameLoadingMainMenu() {
    leaveShiftFor(kMainMenuScene);
}

void UIManager::RestartGameLoading() {
    leaveShiftFor(kShiftScene);
}

// The callback hides the loading panel and shows the camera panel in one go, so no late update in
// between sees the player as walking and captures the pointer.
void UIManager::showLoadingPanelOnOtherScreen() {
    if (GameManager* game = director()) show(game->playerUI, false);
    fillLoadingBar(kCctvLoadingSeconds, [self = eng::Ref<UIManager>(this)] {
        if (!self) return;
        show(self->loadingPanel, false);
        self->LoadCameraStatus();
        show(self->cameraSelection, true);
    });
}

void UIManager::LoadCameraStatus() {
    if (GameManager* game = director()) {
        show(game->player, false);
        // Brings a kept index back into the list: with four cameras, 7 becomes 3. An empty list
        // gives last = -1, and the outer max still yields 0 rather than a negative index.
        const int last = static_cast<int>(game->cameraSwitch.size()) - 1;
        game->index = std::max(0, std::min(game->index, last));
    }
    Refresh();
    if (tutorialRunning()) show(tutorialPanel, false);
}

// Activates the camera at the selected index and deactivates the others, so calling it again is
// harmless. Code that changes the index calls this afterwards to make the change visible.
void UIManager::Refresh() {
    GameManager* game = director();
    if (!game) return;
    for (std::size_t i = 0; i < game->cameraSwitch.size(); ++i)
        show(game->cameraSwitch[i], static_cast<int>(i) == game->index);
}

void UIManager::AllCamerasAreOff() {
    if (GameManager* game = director())
        for (const auto& camera : game->cameraSwitch)
            show(camera, false);
}

// Wraps at the end: with four cameras, index 3 goes to 0. The empty check matters because the wrap
// would otherwise select a camera 0 that does not exist.
void UIManager::Next() {
    GameManager* game = director();
    if (!game || game->cameraSwitch.empty()) return;
    const int count = static_cast<int>(game->cameraSwitch.size());
    game->index = game->index + 1 >= count ? 0 : game->index + 1;
    Refresh();
}

// Wraps the other way: with four cameras, index 0 goes to 3. On an empty list count - 1 would be
// -1, hence the early return.
void UIManager::Previous() {
    GameManager* game = director();
    if (!game || game->cameraSwitch.empty()) return;
    const int count = static_cast<int>(game->cameraSwitch.size());
    game->index = game->index - 1 < 0 ? count - 1 : game->index - 1;
    Refresh();
}

// Flips the mode on every camera in the list, not just the visible one, so the choice holds when
// the player moves on with Next or Previous. Empty slots are skipped, and a camera without the
// effect is only logged.
void UIManager::ToggleNightVissionOrSimpleVission() {
    GameManager* game = director();
    if (!game) return;
    for (const auto& camera : game->cameraSwitch) {
        if (!camera) continue;
        if (auto* effect = camera->getComponent<VHS_Cinematic_Effect>())
            effect->nightVision = VHS_Cinematic_Effect::flipped(effect->nightVision);
        else
            eng::Log::warning("UIManager: " + camera->name + " has no VHS_Cinematic_Effect");
    }
}

// Undoes what opening the view changed: the player and the player's UI return, then the cameras
// and the selection panel go off. The camera index is left alone, so it can serve as the starting
// point of the next visit.
void UIManager::ExitCameraSelection() {
    GameManager* game = director();
    if (game) {
        show(game->player, true);
        show(game->playerUI, true);
    }
    AllCamerasAreOff();
    show(cameraSelection, false);
    // Beyond this point come only tutorial steps: leaving the cameras counts as an objective done,
    // and the panel hidden by LoadCameraStatus is shown again.
    if (!tutorialRunning()) return;
    if (TutorialObjectiveManager::instance) TutorialObjectiveManager::instance->ShowNextObjective();
    show(tutorialPanel, true);
    if (game) game->MoveCameraToShopOpenBtn();
}

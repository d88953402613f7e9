#include "game/Scripts/UIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/text_format.h"
#include "engine/tween/tween.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"

namespace {
constexpr const char* kCashKey = "Cash_Key";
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
}

void UIManager::onCreate() {
    instance = this;
}

void UIManager::onStart() {
    UpdateCoins();
}

void UIManager::Show(const std::string& prompt) {
    show(root, true);
    if (promptText) promptText->setText(prompt);
}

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

namespace {
// The balance is a 32-bit number: a change past either end stops at that end instead of wrapping
// round to the other.
int saturatedSum(int balance, std::int64_t change) {
    const std::int64_t sum = std::int64_t(balance) + change;
    return int(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void UIManager::AddCoins(int coin) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundFX(SoundManager::Instance->coinsSound);
    eng::prefs().setInt(kCashKey, saturatedSum(eng::prefs().getInt(kCashKey, 0), coin));
    UpdateCoins();
    ShowCoinsParticles();
}

void UIManager::ReduceCoins(int coin) {
    eng::prefs().setInt(kCashKey, saturatedSum(eng::prefs().getInt(kCashKey, 0), -std::int64_t(coin)));
    UpdateCoins();
}

void UIManager::UpdateCoins() {
    coins = eng::prefs().getInt(kCashKey, 0);
    if (CoinsCounter) CoinsCounter->setText(std::to_string(coins));
}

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
    cancelInvoke("DisableCoinsParticle");
}

void UIManager::ShowAlert(float value) {
    if (!alertText) return;
    if (value < 0) {
        alertText->setText(eng::formatText("{0}", value));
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

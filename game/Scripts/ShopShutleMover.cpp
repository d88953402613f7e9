#include "game/Scripts/ShopShutleMover.h"

#include "engine/core/registration.h"
#include "engine/tween/tween.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialHooks.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(ShopShutleMover, InteractableBase) {
    r.field("shutle", &ShopShutleMover::shutle);
    r.field("isShutleOpen", &ShopShutleMover::isShutleOpen);
    r.field("speed", &ShopShutleMover::speed);
}

namespace {

constexpr eng::Vec3 kOpenScale{1, 0.21953f, 1};
constexpr eng::Vec3 kClosedScale{1, 1, 1};

// A customer at the counter that closing the shop turns away. One that was shot is dying there
// and goes back to its pool by itself: turning it away as well would pay the refusal on top of
// what the shot paid.
bool waitsAtCounter(const ShopAI& ai) {
    using State = ShopAI::State;
    const bool waiting = ai.state == State::WaitingForTalk || ai.state == State::GiveMoney ||
                         ai.state == State::WaitingShawarma || ai.state == State::WaitingForSoda;
    return waiting && ai.GetHealth() > 0;
}

} // namespace

void ShopShutleMover::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show(isShutleOpen ? "Close Shop" : "Open Shop");
}

void ShopShutleMover::UseBtn() {
    isShutleOpen = !isShutleOpen;
    ShutleAnimationWithTween();
    if (tutorialRunning()) advanceTutorial();
    AIShopManager* customers = AIShopManager::Instance;
    if (!customers) return;
    customers->IsShopOpen = isShutleOpen;
    if (isShutleOpen && customers->CurrentAI) customers->CurrentAI->StartMovingToShop(customers->shopPoint);
}

void ShopShutleMover::ShutleAnimationWithTween() {
    SoundManager* sound = SoundManager::Instance;
    if (shutle) {
        eng::tween::killTweensOf(shutle);
        eng::tween::scale(shutle, isShutleOpen ? kOpenScale : kClosedScale, speed).setEase(eng::Ease::Linear);
    }
    if (isShutleOpen) {
        if (sound) sound->PlaySoundFX(sound->fridgeOpen);
        return;
    }
    if (sound) sound->PlaySoundFX(sound->fridgeClose);
    AIShopManager* customers = AIShopManager::Instance;
    if (customers && customers->CurrentAI && waitsAtCounter(*customers->CurrentAI))
        customers->AccessToOtherClass();
}

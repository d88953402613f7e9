/*
 * Starts the shift's music and weather and turns the camera for the tutorial. onCreate publishes
 * the instance that other components reach through Instance, and onStart then picks the weather
 * from MainMenuManager::modeIndex: fixed rain, fixed snow, or a routine that alternates them. The
 * three MoveCamera methods differ only in their target and share moveCameraTo, which hands the
 * work to GuidedCameraTurn.
 */
#include "game/Scripts/GameManager.h"

#include "engine/core/registration.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Scripts/AdCooldownManager.h"
#include "game/Scripts/GuidedCameraTurn.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"

SN_REGISTER_COMPONENT(GameManager, eng::Component) {
    r.field("cameraSwitch", &GameManager::cameraSwitch);
    r.field("rainyObject", &GameManager::rainyObject);
    r.field("snowObject", &GameManager::snowObject);
    r.field("player", &GameManager::player);
    r.field("playerUI", &GameManager::playerUI);
    r.field("meatObject", &GameManager::meatObject);
    r.field("meatExtractor", &GameManager::meatExtractor);
    r.field("meatArrow", &GameManager::meatArrow);
    r.field("dilverObject", &GameManager::dilverObject);
    r.field("index", &GameManager::index);
    r.field("lookAtPosition", &GameManager::lookAtPosition);
    r.field("lookAtLCDScreen", &GameManager::lookAtLCDScreen);
    r.field("lookAtShopOpenButton", &GameManager::lookAtShopOpenButton);
    r.field("playerTransform", &GameManager::playerTransform);
    r.field("fridgeDoorCollider", &GameManager::fridgeDoorCollider);
    r.field("fridgeDoorArrow", &GameManager::fridgeDoorArrow);
    r.field("cameraMoveTime", &GameManager::cameraMoveTime);
    r.field("cameraEaseType", &GameManager::cameraEaseType);
    r.method("MoveCameraToSwitchBoard", &GameManager::MoveCameraToSwitchBoard);
    r.method("MoveCameraToLCDScreen", &GameManager::MoveCameraToLCDScreen);
    r.method("MoveCameraToShopOpenBtn", &GameManager::MoveCameraToShopOpenBtn);
}

void GameManager::onCreate() {
    Instance = this;
}

void GameManager::onStart() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlayGameplayMusic();
        // Every shift starts with the grill off: the frying of the shift before (restarted with
        // the grill on) stops with it.
        sound->StopFridSound();
    }
    // Modes 1 and 2 set both objects, so the weather doesn't depend on how the scene left them. In
    // any other mode both keep their scene state until the routine first touches them.
    switch (MainMenuManager::modeIndex) {
    case 1:
        show(rainyObject, true);
        show(snowObject, false);
        break;
    case 2:
        show(rainyObject, false);
        show(snowObject, true);
        break;
    default:
        startRoutine(WeatherChanagerSystem());
        break;
    }
    if (AdCooldownManager::instance) AdCooldownManager::instance->ResetTimer();
}

// Rain starts at 60 s, snow replaces it at 150 s and ends at 240 s. The closing wait of 60 s is
// the clear spell before the loop's next rain at 300 s, so a full round takes 240 s.
eng::Routine GameManager::WeatherChanagerSystem() {
    co_await eng::WaitRealSeconds{60};
    for (;;) {
        show(rainyObject, true);
        co_await eng::WaitRealSeconds{90};
        show(rainyObject, false);
        show(snowObject, true);
        co_await eng::WaitRealSeconds{90};
        show(snowObject, false);
        co_await eng::WaitRealSeconds{60};
    }
}

void GameManager::moveCameraTo(eng::Transform* target) {
    GuidedCameraTurn turn;
    turn.target = target;
    // Without a player only the camera turns. Body and camera get the same duration, so they
    // finish together although their easing may differ.
    turn.body = player ? playerTransform.get() : nullptr;
    turn.bodyTime = cameraMoveTime;
    turn.cameraTime = cameraMoveTime;
    turn.cameraEase = cameraEaseType;
    turn.start();
}

void GameManager::MoveCameraToSwitchBoard() {
    moveCameraTo(lookAtPosition);
}
void GameManager::MoveCameraToLCDScreen() {
    moveCameraTo(lookAtLCDScreen);
}
void GameManager::MoveCameraToShopOpenBtn() {
    moveCameraTo(lookAtShopOpenButton);
}

/*
 * Starts a guided turn of camera and body when an object tagged GameController first enters the
 * zone during the tutorial.
 */
#include "game/Scripts/PlayerTrigger.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/physics/collider.h"
#include "game/Scripts/GuidedCameraTurn.h"
#include "game/Scripts/TutorialHooks.h"

SN_REGISTER_COMPONENT(PlayerTrigger, eng::Component) {
    r.field("lookAtPosition", &PlayerTrigger::lookAtPosition);
    r.field("player", &PlayerTrigger::player);
    r.field("cameraMoveTime", &PlayerTrigger::cameraMoveTime);
    r.field("cameraEaseType", &PlayerTrigger::cameraEaseType);
    r.method("MoveCameraToTask", &PlayerTrigger::MoveCameraToTask);
}

void PlayerTrigger::onTriggerEnter(eng::Collider& other) {
    if (isEnter || !other.gameObject()->compareTag("GameController")) return;
    if (tutorialRunning()) MoveCameraToTask();
    // Set even when no tutorial runs: an entry before the tutorial uses the zone up, and no later
    // entry turns the view.
    isEnter = true;
}

void PlayerTrigger::MoveCameraToTask() {
    GuidedCameraTurn turn;
    turn.target = lookAtPosition;
    turn.body = player;
    // The body's time is fixed, while the camera's comes from cameraMoveTime.
    turn.bodyTime = 0.5f;
    turn.cameraTime = cameraMoveTime;
    turn.cameraEase = cameraEaseType;
    turn.start();
}

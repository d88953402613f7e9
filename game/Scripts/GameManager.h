#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/ease.h"

// The director of the shift: music and weather when it starts, the three guided camera moves of
// the first-play tutorial, and the scene references other parts of the shift reach through it.
class GameManager : public eng::Component {
public:
    SN_COMPONENT(GameManager)

    static inline eng::Ref<GameManager> Instance;

    std::vector<eng::Ref<eng::GameObject>> cameraSwitch;
    eng::Ref<eng::GameObject> rainyObject;
    eng::Ref<eng::GameObject> snowObject;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> playerUI;
    eng::Ref<eng::GameObject> meatObject;
    eng::Ref<eng::BoxCollider> meatExtractor;
    eng::Ref<eng::GameObject> meatArrow;
    eng::Ref<eng::GameObject> dilverObject;
    int index = 0;
    eng::Ref<eng::Transform> lookAtPosition;
    eng::Ref<eng::Transform> lookAtLCDScreen;
    eng::Ref<eng::Transform> lookAtShopOpenButton;
    eng::Ref<eng::Transform> playerTransform;
    eng::Ref<eng::GameObject> fridgeDoorCollider;
    eng::Ref<eng::GameObject> fridgeDoorArrow;
    float cameraMoveTime = 1;
    eng::Ease cameraEaseType = eng::Ease::Linear;

    void onCreate() override;
    void onStart() override;

    void MoveCameraToSwitchBoard();
    void MoveCameraToLCDScreen();
    void MoveCameraToShopOpenBtn();
    eng::Routine WeatherChanagerSystem();

private:
    void moveCameraTo(eng::Transform* target);
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

// The order in which one shawarma is built. After the roll the step counts on to 11, which has no
// name, until the next order starts again at PickLavash.
enum class ShawarmaStep : int32_t {
    PickLavash = 0,
    PlaceLavash = 1,
    PickSauce = 2,
    PlaceSauce = 3,
    PickSalad = 4,
    PlaceSalad = 5,
    PickCheese = 6,
    PlaceCheese = 7,
    PickMeat = 8,
    PlaceMeat = 9,
    Deliver = 10,
};

// The step as the log writes it: its name, or its number when it has none ("11").
std::string ShawarmaStepName(ShawarmaStep step);

// The counter's step machine: which ingredient is picked or placed next, and the scene objects the
// pick-ups and the board switch on the way.
class ShawarmaManager : public eng::Component {
public:
    SN_COMPONENT(ShawarmaManager)

    static inline eng::Ref<ShawarmaManager> Instance;

    eng::Ref<eng::BoxCollider> lavashObject;
    eng::Ref<eng::GameObject> lavashObjectOnCard;
    eng::Ref<eng::BoxCollider> sauceObject;
    eng::Ref<eng::GameObject> sauceObjectOnCard;
    eng::Ref<eng::BoxCollider> saladObject;
    eng::Ref<eng::GameObject> saladObjectOnCard;
    eng::Ref<eng::BoxCollider> cheezeObject;
    eng::Ref<eng::GameObject> cheezeObjectOnCard;
    eng::Ref<eng::BoxCollider> meatObject;
    eng::Ref<eng::GameObject> meatObjectOnCard;
    eng::Ref<eng::BoxCollider> cardBoardObject;
    eng::Ref<eng::GameObject> rawShawarma;
    eng::Ref<eng::GameObject> completeRollShawarma;
    eng::Ref<eng::GameObject> lavashArrowObject;
    eng::Ref<eng::GameObject> sacueArrowObject;
    eng::Ref<eng::GameObject> saladArrowObject;
    eng::Ref<eng::GameObject> cheezeArrowObject;
    eng::Ref<eng::GameObject> meatArrowObject;
    eng::Ref<eng::GameObject> cardBoardArrowObject;
    eng::Ref<eng::GameObject> meatExtractorArrowObject;
    ShawarmaStep currentStep = ShawarmaStep::PickLavash;

    void onCreate() override;
    void onStart() override;

    void NextStep();
    void checkNextStopObjectOpen();
    bool CanPick(ShawarmaStep step) const { return currentStep == step; }

    // Withdraws the whole counter when an order is broken off or over: the five ingredients and the
    // board can no longer be aimed at, and everything on the board, both rolls and the six arrows
    // are hidden. The step itself is left as it is.
    void ClearAssembly();

    // Hides what lies on the board: both rolls and the five ingredients, in the hand-over's order.
    void HideBoardContents();
};

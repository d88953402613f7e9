/*
 * Keeps the position in building one shawarma and switches the colliders and arrows that lead the
 * player to the ingredients. NextStep counts up by one and then opens the ingredient the new step
 * picks; place steps open nothing here. ClearAssembly withdraws everything without touching the
 * step, so a new order also needs currentStep set back.
 */
#include "game/Scripts/ShawarmaManager.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/ShowObject.h"

// The numbers repeat the values of the enum. A new step has to be entered in the enum, in this
// table and in the array of ShawarmaStepName.
SN_REGISTER_ENUM(ShawarmaStep, {{"PickLavash", 0},
                                {"PlaceLavash", 1},
                                {"PickSauce", 2},
                                {"PlaceSauce", 3},
                                {"PickSalad", 4},
                                {"PlaceSalad", 5},
                                {"PickCheese", 6},
                                {"PlaceCheese", 7},
                                {"PickMeat", 8},
                                {"PlaceMeat", 9},
                                {"Deliver", 10}})

SN_REGISTER_COMPONENT(ShawarmaManager, eng::Component) {
    r.field("lavashObject", &ShawarmaManager::lavashObject);
    r.field("lavashObjectOnCard", &ShawarmaManager::lavashObjectOnCard);
    r.field("sauceObject", &ShawarmaManager::sauceObject);
    r.field("sauceObjectOnCard", &ShawarmaManager::sauceObjectOnCard);
    r.field("saladObject", &ShawarmaManager::saladObject);
    r.field("saladObjectOnCard", &ShawarmaManager::saladObjectOnCard);
    r.field("cheezeObject", &ShawarmaManager::cheezeObject);
    r.field("cheezeObjectOnCard", &ShawarmaManager::cheezeObjectOnCard);
    r.field("meatObject", &ShawarmaManager::meatObject);
    r.field("meatObjectOnCard", &ShawarmaManager::meatObjectOnCard);
    r.field("cardBoardObject", &ShawarmaManager::cardBoardObject);
    r.field("rawShawarma", &ShawarmaManager::rawShawarma);
    r.field("completeRollShawarma", &ShawarmaManager::completeRollShawarma);
    r.field("lavashArrowObject", &ShawarmaManager::lavashArrowObject);
    r.field("sacueArrowObject", &ShawarmaManager::sacueArrowObject);
    r.field("saladArrowObject", &ShawarmaManager::saladArrowObject);
    r.field("cheezeArrowObject", &ShawarmaManager::cheezeArrowObject);
    r.field("meatArrowObject", &ShawarmaManager::meatArrowObject);
    r.field("cardBoardArrowObject", &ShawarmaManager::cardBoardArrowObject);
    r.field("meatExtractorArrowObject", &ShawarmaManager::meatExtractorArrowObject);
    r.field("currentStep", &ShawarmaManager::currentStep);
    r.method("NextStep", &ShawarmaManager::NextStep);
}

namespace {
// Switches the collider alone, not the object that carries it; an unassigned reference is skipped.
void offer(const eng::Ref<eng::BoxCollider>& collider, bool offered) {
    if (collider) collider->setEnabled(offered);
}
} // namespace

std::string ShawarmaStepName(ShawarmaStep step) {
    // Indexed by the step's number, so the order must be that of the enum.
    static const char* const names[] = {"PickLavash", "PlaceLavash", "PickSauce",  "PlaceSauce",
                                        "PickSalad",  "PlaceSalad",  "PickCheese", "PlaceCheese",
                                        "PickMeat",   "PlaceMeat",   "Deliver"};
    const int value = static_cast<int>(step);
    // Keeps the index inside the array: 10 gives "Deliver", while 11, reached after the roll,
    // fails the test and comes back as "11".
    if (value >= 0 && value <= static_cast<int>(ShawarmaStep::Deliver)) return names[value];
    return std::to_string(value);
}

void ShawarmaManager::onCreate() {
    Instance = this;
}

void ShawarmaManager::onStart() {
    // Overrides whatever value the registered field was given, so the count starts at 0.
    currentStep = ShawarmaStep::PickLavash;
}

void ShawarmaManager::NextStep() {
    // There is no upper limit: Deliver (10) becomes 11, which opens nothing below and for which
    // CanPick refuses every named step.
    currentStep = static_cast<ShawarmaStep>(static_cast<int>(currentStep) + 1);
    eng::Log::info("Next Step: " + ShawarmaStepName(currentStep));
    // Must follow the count, since it reads the new step: placing the lavash goes from 1 to 2 and
    // so offers the sauce with its arrow.
    checkNextStopObjectOpen();
}

void ShawarmaManager::checkNextStopObjectOpen() {
    // The lavash is offered by taking the customer's money, not here.
    switch (currentStep) {
    case ShawarmaStep::PickSauce:
        offer(sauceObject, true);
        show(sacueArrowObject, true);
        break;
    case ShawarmaStep::PickSalad:
        offer(saladObject, true);
        show(saladArrowObject, true);
        break;
    case ShawarmaStep::PickCheese:
        offer(cheezeObject, true);
        show(cheezeArrowObject, true);
        break;
    case ShawarmaStep::PickMeat:
        offer(meatObject, true);
        show(meatArrowObject, true);
        break;
    // Place steps, Deliver and 11 end here; the board's own collider and arrow are not switched by
    // this method.
    default:
        break;
    }
}

void ShawarmaManager::ClearAssembly() {
    // The list holds the addresses of the members, so the references are not copied. A new
    // ingredient has to be added here as well, or it could still be aimed at after the order is
    // over.
    for (auto* collider :
         {&lavashObject, &sauceObject, &saladObject, &cheezeObject, &meatObject, &cardBoardObject})
        offer(*collider, false);
    HideBoardContents();
    // The extractor's arrow is not in this list and keeps its state.
    for (auto* arrow : {&lavashArrowObject, &sacueArrowObject, &saladArrowObject, &cheezeArrowObject,
                        &meatArrowObject, &cardBoardArrowObject})
        show(*arrow, false);
}

void ShawarmaManager::HideBoardContents() {
    for (auto* object : {&completeRollShawarma, &rawShawarma, &lavashObjectOnCard, &saladObjectOnCard,
                         &sauceObjectOnCard, &cheezeObjectOnCard, &meatObjectOnCard})
        show(*object, false);
}

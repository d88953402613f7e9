#include "game/Scripts/TutorialObjectiveManager.h"

#include "engine/core/registration.h"

// The tutorial's steps are still to be written; the hooks of the shop's devices call through
// `instance` already.

SN_REGISTER_COMPONENT(TutorialObjectiveManager, eng::Component) {
    r.field("objectiveText", &TutorialObjectiveManager::objectiveText);
    r.field("tutorialPanel", &TutorialObjectiveManager::tutorialPanel);
    r.field("skipButton", &TutorialObjectiveManager::skipButton);
    r.field("voiceSource", &TutorialObjectiveManager::voiceSource);
    r.field("objectives", &TutorialObjectiveManager::objectives);
    r.field("Arrow", &TutorialObjectiveManager::Arrow);
    r.field("tutorialBoxCollider", &TutorialObjectiveManager::tutorialBoxCollider);
    r.method("StartTutorial", &TutorialObjectiveManager::StartTutorial);
    r.method("ShowNextObjective", &TutorialObjectiveManager::ShowNextObjective);
    r.method("CompleteCurrentObjective", &TutorialObjectiveManager::CompleteCurrentObjective);
    r.method("SkipTutorial", &TutorialObjectiveManager::SkipTutorial);
    r.method("EndTutorial", &TutorialObjectiveManager::EndTutorial);
}

void TutorialObjectiveManager::onCreate() {
    instance = this;
}

void TutorialObjectiveManager::onStart() {}
void TutorialObjectiveManager::StartTutorial() {}
void TutorialObjectiveManager::ShowNextObjective() {}
void TutorialObjectiveManager::CompleteTutorial() {}
void TutorialObjectiveManager::SkipTutorial() {}
void TutorialObjectiveManager::EndTutorial() {}
void TutorialObjectiveManager::AllColliderON() {}
void TutorialObjectiveManager::AllArrowOff() {}
eng::Routine TutorialObjectiveManager::PlayVoice(ObjectiveData) {
    co_return;
}

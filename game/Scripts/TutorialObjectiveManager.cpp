/*
 * Runs the first-play tutorial as a walk along three parallel lists: objectives, arrows and step
 * colliders, all addressed by one index. onStart either closes the tutorial at once, when it is
 * stored as completed, or starts it; each ShowNextObjective then retires one step and presents the
 * next. Running out of objectives and skipping both store completion and end in EndTutorial, which
 * puts the scene into its free-play state.
 */
#include "game/Scripts/TutorialObjectiveManager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/ShowObject.h"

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

namespace {

// Rejects -1, the index before the first step, as well as positions past the end. Arrow and
// collider lists may therefore be shorter than the objectives.
template <class T> bool inRange(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

void showArrow(const std::vector<eng::Ref<eng::GameObject>>& arrows, int i, bool shown) {
    if (inRange(arrows, i)) show(arrows[static_cast<std::size_t>(i)], shown);
}

void enableStep(const std::vector<eng::Ref<eng::BoxCollider>>& colliders, int i, bool on) {
    if (!inRange(colliders, i)) return;
    if (eng::BoxCollider* c = colliders[static_cast<std::size_t>(i)]) c->setEnabled(on);
}

} // namespace

void TutorialObjectiveManager::onCreate() {
    instance = this;
}

void TutorialObjectiveManager::onStart() {
    if (eng::prefs().getInt(kCompletedKey, 0) == 1) {
        // Still needed on a finished tutorial: it hides the panel and arrows and enables the step
        // colliders.
        EndTutorial();
        return;
    }
    if (skipButton) {
        // The listener holds a Ref and tests it, since the button could be clicked after this
        // manager is gone.
        eng::Ref<TutorialObjectiveManager> self = this;
        skipButton->onClick.addListener([self] {
            if (self) self->SkipTutorial();
        });
    }
    StartTutorial();
}

void TutorialObjectiveManager::StartTutorial() {
    show(tutorialPanel, true);
    ShowNextObjective();
}

void TutorialObjectiveManager::ShowNextObjective() {
    // The first call arrives with -1, so there is no earlier step to switch off.
    const int leaving = index;
    if (leaving >= 0) {
        showArrow(Arrow, leaving, false);
        enableStep(tutorialBoxCollider, leaving, false);
    }
    index = leaving + 1;
    stopVoice();
    // With three objectives the index goes 0, 1, 2, and the fourth call reaches 3 and completes
    // the tutorial.
    if (!inRange(objectives, index)) {
        CompleteTutorial();
        return;
    }
    showArrow(Arrow, index, true);
    enableStep(tutorialBoxCollider, index, true);
    const ObjectiveData& objective = objectives[static_cast<std::size_t>(index)];
    if (objectiveText) objectiveText->setText(objective.objectiveText);
    playingRoutine = startRoutine(PlayVoice(objective));
}

// Works on its own copy of the objective, which stays valid across the wait. An objective without
// a clip just waits and ends silently.
eng::Routine TutorialObjectiveManager::PlayVoice(ObjectiveData data) {
    co_await eng::WaitSeconds{data.delayBeforeVoice};
    if (voiceSource && data.voiceClip) {
        voiceSource->clip = data.voiceClip;
        voiceSource->play();
    }
}

void TutorialObjectiveManager::CompleteTutorial() {
    eng::prefs().setInt(kCompletedKey, 1);
    EndTutorial();
}

void TutorialObjectiveManager::SkipTutorial() {
    eng::prefs().setInt(kCompletedKey, 1);
    EndTutorial();
}

void TutorialObjectiveManager::EndTutorial() {
    stopVoice();
    show(tutorialPanel, false);
    eng::Log::info("Tutorial Ended / Skipped");
    // Steps switch their colliders off as they are left, so without this the objects they belong
    // to would stay disabled after the tutorial.
    AllColliderON();
    AllArrowOff();
}

void TutorialObjectiveManager::AllColliderON() {
    for (const auto& collider : tutorialBoxCollider)
        if (collider) collider->setEnabled(true);
}

void TutorialObjectiveManager::AllArrowOff() {
    for (const auto& arrow : Arrow)
        show(arrow, false);
}

// Covers both phases of a voice line: the routine still waiting out its delay and the clip already
// playing. An id of 0 means no routine is held.
void TutorialObjectiveManager::stopVoice() {
    if (playingRoutine) {
        stopRoutine(playingRoutine);
        playingRoutine = 0;
    }
    if (voiceSource) voiceSource->stop();
}

#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/Scripts/ObjectiveData.h"

// The first-play tutorial: one objective at a time on the tutorial panel, with its voice line, its
// arrow and its step collider. The shop's devices advance it; finishing or skipping it is stored
// under "TutorialCompleted" and it never runs again.
class TutorialObjectiveManager : public eng::Component {
public:
    SN_COMPONENT(TutorialObjectiveManager)

    static inline eng::Ref<TutorialObjectiveManager> instance;
    // 1 once the tutorial was finished or skipped; only 0 and 1 are ever written.
    static constexpr const char* kCompletedKey = "TutorialCompleted";

    eng::Ref<eng::ui::Text> objectiveText;
    eng::Ref<eng::GameObject> tutorialPanel;
    eng::Ref<eng::ui::Button> skipButton;
    eng::Ref<eng::AudioSource> voiceSource;
    std::vector<ObjectiveData> objectives;
    std::vector<eng::Ref<eng::GameObject>> Arrow;
    std::vector<eng::Ref<eng::BoxCollider>> tutorialBoxCollider;

    int index = -1;
    eng::RoutineId playingRoutine = 0;

    void onCreate() override;
    void onStart() override;

    void StartTutorial();
    void ShowNextObjective();
    void CompleteCurrentObjective() { ShowNextObjective(); }
    void CompleteTutorial();
    void SkipTutorial();
    void EndTutorial();
    void AllColliderON();
    void AllArrowOff();
    eng::Routine PlayVoice(ObjectiveData data);

private:
    void stopVoice();
};

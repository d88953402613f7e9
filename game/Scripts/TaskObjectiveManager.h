#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/Scripts/TaskObjective.h"

// Walks the player through each order: one list of steps with the soda, one without, each step's
// text on the task panel and its voice line a moment later. Every action of the order advances it.
class TaskObjectiveManager : public eng::Component {
public:
    SN_COMPONENT(TaskObjectiveManager)

    static inline eng::Ref<TaskObjectiveManager> instance;

    eng::Ref<eng::ui::Text> taskText;
    eng::Ref<eng::GameObject> taskObjectivePanel;
    eng::Ref<eng::AudioSource> voiceSource;
    std::vector<TaskObjective> normalTasks;
    std::vector<TaskObjective> tasksWithSoda;
    bool loopTasks = true;

    int index = -1;
    eng::RoutineId playingRoutine = 0;
    bool tutorialStarted = false;
    bool currentOrderNeedsSoda = false;
    // The list in use; none until the first order starts.
    const std::vector<TaskObjective>* currentTasks = nullptr;

    void onCreate() override;

    void StartTutorial(bool needsSoda);
    void StartTutorial() { StartTutorial(false); }
    void ShowNextObjective();
    void CompleteCurrentObjective() { ShowNextObjective(); }
    void EndTutorial();
    bool CurrentOrderNeedsSoda() const { return currentOrderNeedsSoda; }
    eng::Routine PlayVoice(TaskObjective data);

private:
    void stopVoice();
};

/*
 * Steps through the objective list chosen for the current order, showing each text and speaking
 * its voice line after a delay. StartTutorial picks the list and shows the first step; each later
 * ShowNextObjective moves on, then wraps or ends depending on loopTasks.
 */
#include "game/Scripts/TaskObjectiveManager.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(TaskObjectiveManager, eng::Component) {
    r.field("taskText", &TaskObjectiveManager::taskText);
    r.field("taskObjectivePanel", &TaskObjectiveManager::taskObjectivePanel);
    r.field("voiceSource", &TaskObjectiveManager::voiceSource);
    r.field("normalTasks", &TaskObjectiveManager::normalTasks);
    r.field("tasksWithSoda", &TaskObjectiveManager::tasksWithSoda);
    r.field("loopTasks", &TaskObjectiveManager::loopTasks);
    r.method("StartTutorial",
             static_cast<void (TaskObjectiveManager::*)(bool)>(&TaskObjectiveManager::StartTutorial));
    r.method("ShowNextObjective", &TaskObjectiveManager::ShowNextObjective);
    r.method("CompleteCurrentObjective", &TaskObjectiveManager::CompleteCurrentObjective);
    r.method("EndTutorial", &TaskObjectiveManager::EndTutorial);
}

void TaskObjectiveManager::onCreate() {
    instance = this;
}

void TaskObjectiveManager::StartTutorial(bool needsSoda) {
    // While a run is under way a second start is ignored, together with its needsSoda value.
    if (tutorialStarted) return;
    tutorialStarted = true;
    currentOrderNeedsSoda = needsSoda;
    currentTasks = needsSoda ? &tasksWithSoda : &normalTasks;
    eng::Log::info(needsSoda ? "🥤 Starting tutorial WITH soda" : "🌯 Starting tutorial WITHOUT soda");
    if (taskObjectivePanel) taskObjectivePanel->setActive(true);
    // ShowNextObjective increments before it reads, so -1 makes it land on step 0.
    index = -1;
    ShowNextObjective();
}

void TaskObjectiveManager::ShowNextObjective() {
    ++index;
    if (!currentTasks) return;
    // With three steps, leaving index 2 gives 3, which wraps to 0 when looping and otherwise ends
    // the run.
    if (index >= static_cast<int>(currentTasks->size())) {
        if (!loopTasks) {
            EndTutorial();
            return;
        }
        index = 0;
        // An empty list has no step to show.
        if (currentTasks->empty()) return;
    }
    // Also cancels a voice line still waiting out its delay, which would otherwise speak over the
    // new step.
    stopVoice();
    const TaskObjective& step = (*currentTasks)[static_cast<std::size_t>(index)];
    if (taskText) taskText->setText(step.objectiveText);
    if (step.voiceClip) playingRoutine = startRoutine(PlayVoice(step));
}

// The step is taken by value because the coroutine goes on after its caller has returned.
eng::Routine TaskObjectiveManager::PlayVoice(TaskObjective data) {
    co_await eng::WaitSeconds{data.delayBeforeVoice};
    if (voiceSource && data.voiceClip) {
        voiceSource->clip = data.voiceClip;
        voiceSource->play();
    }
}

void TaskObjectiveManager::EndTutorial() {
    stopVoice();
    if (taskObjectivePanel) taskObjectivePanel->setActive(false);
    tutorialStarted = false;
    currentOrderNeedsSoda = false;
    eng::Log::info("Tasks Finished – Tutorial Ended");
}

void TaskObjectiveManager::stopVoice() {
    if (playingRoutine) {
        stopRoutine(playingRoutine);
        playingRoutine = 0;
    }
    if (voiceSource) voiceSource->stop();
}

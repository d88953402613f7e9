/*
 * Reads the tutorial's completion flag from the preferences and forwards advances to the current
 * tutorial manager, if there is one.
 */
#include "game/Scripts/TutorialHooks.h"

#include "engine/core/engine.h"
#include "game/Scripts/TutorialObjectiveManager.h"

bool tutorialRunning() {
    return eng::prefs().getInt(TutorialObjectiveManager::kCompletedKey, 0) == 0;
}

void advanceTutorial() {
    if (TutorialObjectiveManager::instance) TutorialObjectiveManager::instance->ShowNextObjective();
}

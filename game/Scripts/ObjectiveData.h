#pragma once

#include "game/Scripts/TaskObjective.h"

// One step of the first-play tutorial has the shape of an order's step: its text on the panel,
// its voice line and the delay before the voice.
using ObjectiveData = TaskObjective;

/*
 * Registers the fields of one objective step by name for data files.
 */
#include "game/Scripts/TaskObjective.h"

SN_REGISTER_RECORD(TaskObjective) {
    r.field("objectiveText", &TaskObjective::objectiveText);
    r.field("voiceClip", &TaskObjective::voiceClip);
    r.field("delayBeforeVoice", &TaskObjective::delayBeforeVoice);
}

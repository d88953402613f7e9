#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/registration.h"

// One step of an order as the task guide shows and speaks it. Lists of them are data files.
struct TaskObjective {
    SN_RECORD(TaskObjective)

    std::string objectiveText;
    std::shared_ptr<eng::AudioClip> voiceClip;
    float delayBeforeVoice = 0.1f;
};

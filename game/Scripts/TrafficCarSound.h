#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

// A passing car heard near the street: the player entering the zone fades the car's sound in,
// leaving it fades it out and stops it. Silent effects leave the car as it is.
class TrafficCarSound : public eng::Component {
public:
    SN_COMPONENT(TrafficCarSound)

    std::string playerTag;
    float fadeTime = 0.5f;
    eng::Ref<eng::AudioSource> carAudio;
    eng::RoutineId fadeRoutine = 0;

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void StartFade(float target);
    eng::Routine FadeSound(float target);
};

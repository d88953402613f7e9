/*
 * Fades a car's sound up when the tagged player enters its trigger and down when the player
 * leaves. Both events go through StartFade, which keeps a single fade routine running.
 */
#include "game/Scripts/TrafficCarSound.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/physics/collider.h"

SN_REGISTER_COMPONENT(TrafficCarSound, eng::Component) {
    r.field("playerTag", &TrafficCarSound::playerTag);
    r.field("fadeTime", &TrafficCarSound::fadeTime);
    r.field("carAudio", &TrafficCarSound::carAudio);
    r.method("StartFade", &TrafficCarSound::StartFade);
}

void TrafficCarSound::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject()->compareTag(playerTag)) StartFade(1);
}

void TrafficCarSound::onTriggerExit(eng::Collider& other) {
    if (other.gameObject()->compareTag(playerTag)) StartFade(0);
}

void TrafficCarSound::StartFade(float target) {
    // Two fades running together would both write the volume each frame.
    if (fadeRoutine) stopRoutine(fadeRoutine);
    fadeRoutine = startRoutine(FadeSound(target));
}

eng::Routine TrafficCarSound::FadeSound(float target) {
    if (eng::prefs().getFloat("SFXVolume", 1.0f) <= 0) co_return;
    eng::AudioSource* car = carAudio.get();
    if (!car) co_return;
    if (!car->isPlaying()) car->play();
    // Starting from the current level avoids a jump: leaving at 0.6 fades from 0.6 to 0. A
    // fadeTime of 0 skips the loop and sets the target at once.
    const float start = car->volume;
    for (float t = 0; t < fadeTime;) {
        t += eng::time().deltaTime();
        car->volume = start + (target - start) * std::clamp(t / fadeTime, 0.0f, 1.0f);
        co_await eng::NextFrame{};
        // The source may have gone while the routine was suspended, and car is a plain pointer.
        if (!carAudio) co_return;
    }
    car->volume = target;
    if (target == 0) car->stop();
}

/*
 * Makes this listener the audio system's current one when enabled, and withdraws it when disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace eng {

SN_REGISTER_COMPONENT(AudioListener, Component) {}

void AudioListener::onEnable() {
    if (auto* audio = system<AudioSystem>()) audio->setListener(this);
}

void AudioListener::onDisable() {
    if (auto* audio = system<AudioSystem>()) audio->clearListener(this);
}

} // namespace eng

/*
 * Plays an object's sounds by driving voices of the audio system. The id of the clip's voice is
 * kept in voice_, and pause, unPause and isPlaying act on that voice alone. One-shots do not keep
 * their id, so here only stop, which ends all of the source's voices, reaches them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

SN_REGISTER_COMPONENT(AudioSource, Component) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("mute", &AudioSource::mute);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("spatialBlend", &AudioSource::spatialBlend);
    r.field("minDistance", &AudioSource::minDistance);
    r.field("maxDistance", &AudioSource::maxDistance);
    r.method("Play", &AudioSource::Play);
    r.method("Stop", &AudioSource::Stop);
    r.method("Pause", &AudioSource::Pause);
    r.method("UnPause", &AudioSource::UnPause);
}

float AudioSource::getVolume() const {
    return std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioSource::canPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::warning("AudioSource on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                 "' is disabled or its object is hidden; it cannot play.");
    return false;
}

void AudioSource::play() {
    auto* audio = system<AudioSystem>();
    if (!audio || !canPlay()) return;
    // The old voice is stopped before its id is overwritten; afterwards pause could no longer
    // reach it.
    audio->stop(voice_);
    paused_ = false;
    voice_ = audio->start(*this, clip, 1.0f, false);
}

void AudioSource::stop() {
    paused_ = false;
    if (auto* audio = system<AudioSystem>()) audio->stopAll(*this);
    voice_ = {};
}

void AudioSource::pause() {
    auto* audio = system<AudioSystem>();
    // A voice that has ended or is already paused does not count as playing, so paused_ is set
    // only when there is something to resume.
    if (!audio || !audio->isPlaying(voice_)) return;
    paused_ = true;
    audio->setPaused(voice_, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* audio = system<AudioSystem>()) audio->setPaused(voice_, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("AudioSource on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': a one-shot without a clip plays nothing.");
        return;
    }
    if (!canPlay()) return;
    // A negative scale becomes 0, but one above 1 is passed on as it is.
    if (auto* audio = system<AudioSystem>()) audio->start(*this, oneShot, std::max(0.0f, volumeScale), true);
}

bool AudioSource::isPlaying() const {
    auto* audio = system<AudioSystem>();
    return audio && audio->isPlaying(voice_);
}

void AudioSource::onCreate() {
    // Brings a volume written straight to the field into range: 1.5 becomes 1.
    setVolume(volume);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

// Stopped, not paused, so enabling the source again starts the clip from the beginning if
// playOnAwake is set.
void AudioSource::onDisable() {
    stop();
}
void AudioSource::onDestroy() {
    stop();
}

} // namespace eng

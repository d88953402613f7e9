#pragma once

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace eng {

class AudioClip;

// A sound emitter on an object: its clip, and one-shots that overlap each other.
class AudioSource final : public Component {
public:
    SN_COMPONENT(AudioSource)

    std::shared_ptr<AudioClip> clip;
    // Held in 0..1: setVolume clamps, and a file value outside the range plays clamped.
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // 0: heard the same wherever it is (music, interface); 1: placed in the world and attenuated.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    // Plays `clip` from its start (restarting it if it was playing). Like the one-shots, only while
    // the source is enabled and its object shown (a warning otherwise).
    void play();
    void stop(); // the clip and the one-shots
    void pause();
    void unPause();
    // Plays a clip once over whatever is playing, at volume × volumeScale. A null clip is silence.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The source's clip is playing (one-shots are not counted); false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    float getVolume() const;
    void setVolume(float v);

    void Play() { play(); }
    void Stop() { stop(); }
    void Pause() { pause(); }
    void UnPause() { unPause(); }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool canPlay() const; // warns when it cannot
    AudioSystem::VoiceId voice_;
    bool paused_ = false;
};

} // namespace eng

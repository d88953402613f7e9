/*
 * Declares the audio component that other scripts call through a static reference filled in
 * onCreate. Clips and sources are plain fields registered by name, and the named Play methods each
 * pick one clip and hand it to a shared player.
 */
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

// The game's one audio service: music, one-shot effects and the grill's frying loop on three
// sources. The first one made survives scene loads; later copies remove themselves.
class SoundManager : public eng::Component {
public:
    SN_COMPONENT(SoundManager)

    using Clip = std::shared_ptr<eng::AudioClip>;

    eng::Ref<eng::AudioSource> bgSound;
    eng::Ref<eng::AudioSource> sfxSound;
    // Kept apart from sfxSound because it loops and has to be stopped on its own.
    eng::Ref<eng::AudioSource> friedSound;
    Clip mainMenuBgClip;
    Clip gameplayBgClip;
    Clip popUpFx;
    Clip popBackFx;
    Clip gemSound;
    Clip energySound;
    Clip coinsSound;
    Clip fridgeOpen;
    Clip fridgeClose;
    Clip friedClip;
    Clip grillSwitch;
    Clip bellRing;
    Clip pickClip;
    Clip placeClip;

    // Empty until the first onCreate has run, so callers test it before use.
    static inline eng::Ref<SoundManager> Instance;

    void onCreate() override;

    void LoadSettings();
    void SetBGVolume(float volume);
    void SetSFXVolume(float volume);
    float GetBGVolume() const;
    float GetSFXVolume() const;

    void PlayMainMenuMusic();
    void PlayGameplayMusic();
    // Public so that callers can pass a clip themselves, as SwingingDoor does with the fridge
    // sounds; an empty clip is ignored.
    void PlaySoundFX(const Clip& clip);
    void GamePlayFriedSound();
    void StopFridSound();

    void PlayPopUpSound();
    void PlayPopBackSound();
    void PopUpAndVibrate();
    void PopBackAndVibrate();
    void PlayGemSound();
    void PlayEnergySound();
    void PlayCoinsSound();
    void PlayFridgeOpenSound();
    void PlayFridgeCloseSound();
    void PlayGrillSwitchSound();
    void PlayBellRing();
    void PlayPickSound();
    void PlayPlaceSound();

private:
    void playMusic(const Clip& clip);
};

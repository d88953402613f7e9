/*
 * Plays the game's audio through three sources: looping music, one-shot effects and a looping
 * frying sound. The first instance created publishes itself in Instance, outlives scene changes
 * and applies the stored volumes; other scripts reach it through that static reference. One-shot
 * cues need both a clip and sfxSound, and stay silent when either is unset. The volume setters
 * change the live sources and the preferences together, so a choice lasts beyond the session's
 * sources.
 */
#include "game/Scripts/SoundManager.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/math/scalar.h"

namespace {
constexpr const char* kBGVolume = "BGVolume";
// TrafficCarSound reads this same preference through its own literal, with the same default of 1,
// so a new spelling has to be changed in both places.
constexpr const char* kSFXVolume = "SFXVolume";
} // namespace

// The strings are independent of the C++ names, so renaming a member does not rename what is
// registered here.
SN_REGISTER_COMPONENT(SoundManager, eng::Component) {
    r.field("bgSound", &SoundManager::bgSound);
    r.field("sfxSound", &SoundManager::sfxSound);
    r.field("friedSound", &SoundManager::friedSound);
    r.field("mainMenuBgClip", &SoundManager::mainMenuBgClip);
    r.field("gameplayBgClip", &SoundManager::gameplayBgClip);
    r.field("popUpFx", &SoundManager::popUpFx);
    r.field("popBackFx", &SoundManager::popBackFx);
    r.field("gemSound", &SoundManager::gemSound);
    r.field("energySound", &SoundManager::energySound);
    r.field("coinsSound", &SoundManager::coinsSound);
    r.field("fridgeOpen", &SoundManager::fridgeOpen);
    r.field("fridgeClose", &SoundManager::fridgeClose);
    r.field("friedClip", &SoundManager::friedClip);
    r.field("grillSwitch", &SoundManager::grillSwitch);
    r.field("bellRing", &SoundManager::bellRing);
    r.field("pickClip", &SoundManager::pickClip);
    r.field("placeClip", &SoundManager::placeClip);
    r.method("SetBGVolume", &SoundManager::SetBGVolume);
    r.method("SetSFXVolume", &SoundManager::SetSFXVolume);
    r.method("PlayMainMenuMusic", &SoundManager::PlayMainMenuMusic);
    r.method("PlayGameplayMusic", &SoundManager::PlayGameplayMusic);
    r.method("GamePlayFriedSound", &SoundManager::GamePlayFriedSound);
    r.method("StopFridSound", &SoundManager::StopFridSound);
    r.method("PlayPopUpSound", &SoundManager::PlayPopUpSound);
    r.method("PlayPopBackSound", &SoundManager::PlayPopBackSound);
    r.method("PopUpAndVibrate", &SoundManager::PopUpAndVibrate);
    r.method("PopBackAndVibrate", &SoundManager::PopBackAndVibrate);
    r.method("PlayGemSound", &SoundManager::PlayGemSound);
    r.method("PlayEnergySound", &SoundManager::PlayEnergySound);
    r.method("PlayCoinsSound", &SoundManager::PlayCoinsSound);
    r.method("PlayFridgeOpenSound", &SoundManager::PlayFridgeOpenSound);
    r.method("PlayFridgeCloseSound", &SoundManager::PlayFridgeCloseSound);
    r.method("PlayGrillSwitchSound", &SoundManager::PlayGrillSwitchSound);
    r.method("PlayBellRing", &SoundManager::PlayBellRing);
    r.method("PlayPickSound", &SoundManager::PlayPickSound);
    r.method("PlayPlaceSound", &SoundManager::PlayPlaceSound);
}

void SoundManager::onCreate() {
    if (Instance && Instance.get() != this) {
        // This destroys the whole game object, so whatever else sits on it goes too. The return
        // keeps the copy from taking over Instance or being carried across scenes.
        eng::world().destroy(gameObject());
        return;
    }
    Instance = this;
    eng::world().keepAcrossScenes(gameObject());
    LoadSettings();
}

void SoundManager::LoadSettings() {
    // The sources hold volumes in 0..1 themselves; the stored values are applied as they are.
    if (bgSound) bgSound->setVolume(eng::prefs().getFloat(kBGVolume, 0.7f));
    if (sfxSound) sfxSound->setVolume(eng::prefs().getFloat(kSFXVolume, 1.0f));
}

// The preference is written even with no source attached, so the choice is there for the next
// LoadSettings.
void SoundManager::SetBGVolume(float volume) {
    if (bgSound) bgSound->setVolume(eng::math::clamp01(volume));
    eng::prefs().setFloat(kBGVolume, volume);
}

// The frying loop counts as an effect and follows the same level. A stored 0 also keeps
// TrafficCarSound from starting a fade, since it reads this preference at the start of each one.
void SoundManager::SetSFXVolume(float volume) {
    const float clamped = eng::math::clamp01(volume);
    if (sfxSound) sfxSound->setVolume(clamped);
    if (friedSound) friedSound->setVolume(clamped);
    eng::prefs().setFloat(kSFXVolume, volume);
}

// Reports the live source's level rather than the stored one, so 0 can mean either muted or no
// source.
float SoundManager::GetBGVolume() const {
    return bgSound ? bgSound->getVolume() : 0.0f;
}
float SoundManager::GetSFXVolume() const {
    return sfxSound ? sfxSound->getVolume() : 0.0f;
}

// Menu and gameplay music share one source, so setting the clip replaces the previous track and
// the two cannot overlap.
void SoundManager::playMusic(const Clip& clip) {
    if (!bgSound) return;
    bgSound->clip = clip;
    bgSound->loop = true;
    bgSound->play();
}

void SoundManager::PlayMainMenuMusic() {
    playMusic(mainMenuBgClip);
}
void SoundManager::PlayGameplayMusic() {
    playMusic(gameplayBgClip);
}

void SoundManager::PlaySoundFX(const Clip& clip) {
    if (clip && sfxSound) sfxSound->playOneShot(clip);
}

// Loops until StopFridSound is called. Having its own source means that stopping it does not cut
// off effects playing on sfxSound.
void SoundManager::GamePlayFriedSound() {
    if (!friedSound) return;
    friedSound->clip = friedClip;
    friedSound->loop = true;
    friedSound->play();
}

void SoundManager::StopFridSound() {
    if (friedSound) friedSound->stop();
}

void SoundManager::PlayPopUpSound() {
    PlaySoundFX(popUpFx);
}
void SoundManager::PlayPopBackSound() {
    PlaySoundFX(popBackFx);
}
void SoundManager::PopUpAndVibrate() {
    if (sfxSound && popUpFx) sfxSound->playOneShot(popUpFx);
}
void SoundManager::PopBackAndVibrate() {
    PlaySoundFX(popBackFx);
}
void SoundManager::PlayGemSound() {
    PlaySoundFX(gemSound);
}
void SoundManager::PlayEnergySound() {
    PlaySoundFX(energySound);
}
void SoundManager::PlayCoinsSound() {
    PlaySoundFX(coinsSound);
}
void SoundManager::PlayFridgeOpenSound() {
    PlaySoundFX(fridgeOpen);
}
void SoundManager::PlayFridgeCloseSound() {
    PlaySoundFX(fridgeClose);
}
void SoundManager::PlayGrillSwitchSound() {
    PlaySoundFX(grillSwitch);
}
void SoundManager::PlayBellRing() {
    PlaySoundFX(bellRing);
}
void SoundManager::PlayPickSound() {
    PlaySoundFX(pickClip);
}
void SoundManager::PlayPlaceSound() {
    PlaySoundFX(placeClip);
}

/*
 * Checks how the sound manager sets, stores and restores its volumes, switches its music, runs the
 * frying loop and stays the only one across scene loads. Most tests build a manager in code, and
 * one loads the whole shift twice. The stored "SFXVolume" and "BGVolume" link one manager to the
 * next, so a test that needs other than the defaults writes them before the manager is switched
 * on.
 */
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "game/Scripts/SoundManager.h"
#include "tests/support/game_fixture.h"

namespace {

class SoundManagerTest : public test::GameTest {
protected:
    // A sound manager with its three sources, as the scenes set it up.
    SoundManager* makeManager(float friedVolume = 0.5f) {
        eng::GameObject* o = make("Sound Manager");
        // Off until the sources and clips are assigned, so the manager first wakes with all of
        // them in place.
        o->setActive(false);
        auto* music = o->addComponent<eng::AudioSource>();
        auto* effects = o->addComponent<eng::AudioSource>();
        auto* fried = o->addComponent<eng::AudioSource>();
        // A scene volume other than 0 and 1 lets a test see whether the manager changed this
        // source or left it alone.
        fried->volume = friedVolume;
        auto* manager = o->addComponent<SoundManager>();
        manager->bgSound = music;
        manager->sfxSound = effects;
        manager->friedSound = fried;
        manager->gameplayBgClip = eng::Assets::load<eng::AudioClip>("audio/music_shift.wav");
        manager->mainMenuBgClip = eng::Assets::load<eng::AudioClip>("audio/music_menu.wav");
        manager->friedClip = eng::Assets::load<eng::AudioClip>("audio/fried_loop.wav");
        o->setActive(true);
        return manager;
    }
};

TEST_F(SoundManagerTest, FirstRunUsesTheDefaultVolumes) {
    SoundManager* manager = makeManager();
    EXPECT_EQ(SoundManager::Instance.get(), manager);
    EXPECT_FLOAT_EQ(manager->GetBGVolume(), 0.7f);
    EXPECT_FLOAT_EQ(manager->GetSFXVolume(), 1.0f);
}

TEST_F(SoundManagerTest, SettersClampTheSourcesAndStoreTheValueAsPassed) {
    SoundManager* manager = makeManager(0.5f);
    manager->SetSFXVolume(1.4f);
    manager->SetBGVolume(-0.2f);
    EXPECT_FLOAT_EQ(manager->sfxSound->getVolume(), 1.0f);
    // The effects setter drives the frying source as well, from its scene volume of 0.5 up to the
    // clamped 1.0.
    EXPECT_FLOAT_EQ(manager->friedSound->getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager->bgSound->getVolume(), 0.0f);
    // The stored number is not clamped: 1.4 is kept as 1.4 while the source plays at 1.0.
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("SFXVolume"), 1.4f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BGVolume"), -0.2f);

    // The next run reads the stored values once; the sources hold them in range.
    engine->world().destroy(manager->gameObject());
    // Lets the destroy take effect before the next manager is made, so that the two do not
    // overlap.
    frame();
    SoundManager* next = makeManager(0.5f);
    EXPECT_FLOAT_EQ(next->GetSFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(next->GetBGVolume(), 0.0f);
}

TEST_F(SoundManagerTest, StoredSilenceLeavesTheFryingLoopAtItsSceneVolume) {
    engine->prefs().setFloat("SFXVolume", 0);
    SoundManager* manager = makeManager(0.5f);
    manager->GamePlayFriedSound();
    EXPECT_FLOAT_EQ(manager->sfxSound->getVolume(), 0.0f);
    // The stored 0 silences the effects source only. Calling SetSFXVolume would reach the frying
    // source too, but start-up does not for a stored 0.
    EXPECT_FLOAT_EQ(manager->friedSound->getVolume(), 0.5f);
    EXPECT_TRUE(manager->friedSound->isPlaying());
    EXPECT_TRUE(manager->friedSound->loop);
}

// The shift loaded a second time (a replay from the HUD) brings its own sound manager, with its own
// sources; the first one stays, and the stored volume, changed in between, is not read again.
TEST_F(SoundManagerTest, ASecondLoadOfTheShiftKeepsTheFirstManagerWithItsVolumeAndMusic) {
    ASSERT_TRUE(loadShift());
    frame();
    // Held as a Ref so that the check after the second load can tell whether the object still
    // exists.
    eng::Ref<SoundManager> first = SoundManager::Instance;
    ASSERT_TRUE(first);
    first->SetBGVolume(0.3f);
    ASSERT_TRUE(first->bgSound->isPlaying()) << "the shift's music";
    // Written past the setter, so the stored 0.9 and the playing 0.3 differ. A second read of the
    // preferences would show up as 0.9 at the end.
    engine->prefs().setFloat("BGVolume", 0.9f);

    ASSERT_TRUE(loadShift());
    frame();
    ASSERT_TRUE(first) << "survived the load";
    EXPECT_EQ(SoundManager::Instance.get(), first.get());
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
    int managers = 0;
    for (eng::GameObject* root : engine->world().roots())
        managers += root->getComponent<SoundManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1) << "the scene's copy removed itself";
    EXPECT_FLOAT_EQ(first->GetBGVolume(), 0.3f);
    EXPECT_TRUE(first->bgSound->isPlaying());
    EXPECT_EQ(first->bgSound->clip, first->gameplayBgClip);
}

TEST_F(SoundManagerTest, MusicSwitchesClipsOnOneLoopingSourceAndTheMenuStopsTheFrying) {
    SoundManager* manager = makeManager();
    manager->PlayGameplayMusic();
    manager->GamePlayFriedSound();
    EXPECT_EQ(manager->bgSound->clip, manager->gameplayBgClip);
    manager->PlayMainMenuMusic();
    manager->StopFridSound();
    // The same source now holds the other clip and still plays, so the two pieces of music cannot
    // sound at once.
    EXPECT_EQ(manager->bgSound->clip, manager->mainMenuBgClip);
    EXPECT_TRUE(manager->bgSound->loop);
    EXPECT_TRUE(manager->bgSound->isPlaying());
    EXPECT_FALSE(manager->friedSound->isPlaying());
}

TEST_F(SoundManagerTest, AMissingClipIsSilentAndReportsNothing) {
    SoundManager* manager = makeManager();
    manager->PlayGemSound();
    manager->PlaySoundFX(nullptr);
    // Listens to the mixed output, so this covers both calls above: the unset gem clip and the
    // null passed directly.
    EXPECT_LT(listen(0.3f), 1e-4);
    EXPECT_TRUE(eng::Log::capture().empty());
    // The same wrapper with its clip set is heard: the silence was the missing clip's.
    manager->gemSound = eng::Assets::load<eng::AudioClip>("audio/gem.wav");
    manager->PlayGemSound();
    EXPECT_GT(listen(0.3f), 1e-3);
}

} // namespace

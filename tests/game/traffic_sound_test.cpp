/*
 * Checks how a car's sound fades in and out as the player enters and leaves a zone. The tests on
 * the small stage call onTriggerEnter and onTriggerExit directly, then run frames and read the
 * car's volume and whether it plays. The last test loads the whole shift and walks the player with
 * the virtual input instead.
 */
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "game/Scripts/TrafficCarSound.h"
#include "tests/support/game_fixture.h"

namespace {

// A car heard while the player stands in its zone by the street.
class TrafficSoundTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        zone = add<TrafficCarSound>("Traffic Zone");
        zone->playerTag = "GameController";
        car = add<eng::AudioSource>("Car");
        car->clip = eng::Assets::load<eng::AudioClip>("audio/street_traffic.wav");
        car->loop = true;
        car->playOnAwake = false;
        car->volume = 0;
        zone->carAudio = car;
        player = add<eng::BoxCollider>("Player");
        player->gameObject()->tag = "GameController";
        frame();
    }
    TrafficCarSound* zone = nullptr;
    eng::AudioSource* car = nullptr;
    eng::BoxCollider* player = nullptr;
};

TEST_F(TrafficSoundTest, LeavingEarlyFadesOutFromTheVolumeReachedAndStopsTheCar) {
    zone->onTriggerEnter(*player);
    EXPECT_TRUE(car->isPlaying());
    run(0.2f);
    EXPECT_NEAR(car->volume, 0.4f, 0.05f);
    zone->onTriggerExit(*player);
    const float reached = car->volume;
    // Half of the 0.5 s fade implied by reaching 0.4 in 0.2 s. The way out takes the full time
    // from the volume reached; at the fade-in's rate of 2 per second it would already be silent
    // after 0.2 s.
    run(0.25f);
    EXPECT_LT(car->volume, reached);
    EXPECT_GT(car->volume, 0.0f);
    run(0.3f);
    EXPECT_EQ(car->volume, 0.0f);
    EXPECT_FALSE(car->isPlaying());
}

TEST_F(TrafficSoundTest, AZeroFadeTimeJumpsToTheTarget) {
    // No frame runs between the calls and the checks, so both the jump and the stop have to happen
    // inside the trigger calls.
    zone->fadeTime = 0;
    zone->onTriggerEnter(*player);
    EXPECT_EQ(car->volume, 1.0f);
    zone->onTriggerExit(*player);
    EXPECT_EQ(car->volume, 0.0f);
    EXPECT_FALSE(car->isPlaying());
}

TEST_F(TrafficSoundTest, SilentEffectsNeitherStartNorStopTheCar) {
    engine->prefs().setFloat("SFXVolume", 0);
    zone->onTriggerEnter(*player);
    run(0.6f);
    EXPECT_FALSE(car->isPlaying());
    EXPECT_EQ(car->volume, 0.0f);

    // Started by hand, as the silent entry did not start it; the exit must then leave both volume
    // and playback alone.
    car->volume = 0.8f;
    car->play();
    zone->onTriggerExit(*player);
    run(0.6f);
    EXPECT_TRUE(car->isPlaying());
    EXPECT_EQ(car->volume, 0.8f);
}

TEST_F(TrafficSoundTest, TheFadeWaitsWhileTheGameIsPaused) {
    zone->onTriggerEnter(*player);
    run(0.1f);
    engine->time().setTimeScale(0);
    const float reached = car->volume;
    run(1.0f);
    EXPECT_EQ(car->volume, reached);
    engine->time().setTimeScale(1);
    // With the 0.1 s before the pause this makes 0.6 s of game time, enough to end the fade at
    // exactly 1.
    run(0.5f);
    EXPECT_EQ(car->volume, 1.0f);
}

TEST_F(TrafficSoundTest, AnotherTagIsIgnored) {
    player->gameObject()->tag = "Customer";
    zone->onTriggerEnter(*player);
    run(0.6f);
    EXPECT_FALSE(car->isPlaying());
    EXPECT_EQ(car->volume, 0.0f);
}

class TrafficInTheShiftTest : public test::GameTest {};

TEST_F(TrafficInTheShiftTest, WalkingUpToTheWindowBringsTheStreetInAndWalkingBackTakesItAway) {
    engine->prefs().setInt("TutorialCompleted", 1);
    ASSERT_TRUE(loadShift());
    frame();
    eng::AudioSource* car =
        engine->world().find("Traffic At The Window")->getComponentInChildren<eng::AudioSource>();
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->isPlaying());
    auto& kit = eng::virtualInput();
    kit.setAxis("Vertical", 1);
    run(0.8f);
    kit.releaseAxis("Vertical");
    // Time for the fade to end after the walk, so the volume can be compared with exactly 1.
    run(0.8f);
    EXPECT_TRUE(car->isPlaying());
    EXPECT_EQ(car->volume, 1.0f);
    kit.setAxis("Vertical", -1);
    run(1.0f);
    kit.releaseAxis("Vertical");
    run(0.8f);
    EXPECT_FALSE(car->isPlaying());
}

} // namespace

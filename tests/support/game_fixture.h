#pragma once

// A headless engine on the game's own assets, with helpers to build small scenes in code.

#include <string>
#include <vector>

#include <cmath>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/ShopShutleMover.h"
#include "tests/support/engine_fixture.h"

namespace test {

class GameTest : public EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }

    // The mix renders into memory, so a test can tell what was heard.
    void SetUp() override {
        eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
        EngineTest::SetUp();
    }

    // Loads the shift's scene as a run starts it: the counts that outlive scenes start afresh.
    bool loadShift() {
        PickUpMeat::meatIndex = 0;
        return engine->scenes().loadNow("env final scene");
    }

    // A returning player's shift: the tutorial was done on an earlier run, and the shutter is rolled
    // up on the first frame, so the customers walk in.
    bool loadOpenShift() {
        engine->prefs().setInt("TutorialCompleted", 1);
        if (!loadShift()) return false;
        frame();
        eng::GameObject* shutter = engine->world().find("Shop Shutter");
        ShopShutleMover* mover = shutter ? shutter->getComponent<ShopShutleMover>() : nullptr;
        if (!mover) return false;
        mover->UseBtn();
        return true;
    }

    // Runs frames of 1/60 s until the condition holds, for at most `limit` seconds.
    template <class F> bool runUntil(F condition, float limit = 30) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }

    // Root mean square of what the mix played over the given seconds of frames.
    double listen(float seconds) {
        eng::AudioSystem* audio = eng::system<eng::AudioSystem>();
        if (!audio) return 0;
        audio->startCapture(seconds + 1);
        run(seconds);
        std::span<const float> mix = audio->captured();
        double sum = 0;
        for (float v : mix)
            sum += double(v) * v;
        return mix.empty() ? 0 : std::sqrt(sum / double(mix.size()));
    }

    // From now on, the name of every clip that starts (its asset path, or "" for one made in code)
    // goes into `heard`, in order: which sound a rule chose, whatever else the mix holds. With a
    // source given, only that source's clips.
    void recordSounds(const eng::AudioSource* only = nullptr) {
        if (eng::AudioSystem* audio = eng::system<eng::AudioSystem>())
            audio->setStartWatcher([this, only](const eng::AudioSource& source, const eng::AudioClip& clip) {
                if (!only || &source == only) heard.push_back(clip.name);
            });
    }
    std::vector<std::string> heard;

    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = engine->world().createObject(name);
        if (parent) o->transform()->setParent(parent->transform(), false);
        return o;
    }
    template <class T> T* add(const std::string& name, eng::GameObject* parent = nullptr) {
        return make(name, parent)->addComponent<T>();
    }
};

} // namespace test

/*
 * Steps whole engines frame by frame and checks what leaves them: a screenshot on disk, window
 * events passed to the application and its listeners, and a headless engine that starts no video.
 * SDL events go into SDL's queue first and take effect during the next step(), so each check on
 * them follows a step.
 */
#include <filesystem>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "tests/support/gl_fixture.h"

namespace {

class ScreenshotTest : public test::GlTest {
protected:
    eng::EngineConfig config() const override {
        auto c = GlTest::config();
        c.display.screenshotPath = file;
        c.display.screenshotAfterFrames = 3;
        return c;
    }
    void SetUp() override {
        // A file left under the same name would make the test's first exists() check fail.
        std::filesystem::remove(file);
        GlTest::SetUp();
    }
    void TearDown() override {
        GlTest::TearDown();
        std::filesystem::remove(file);
    }
    // Set at construction, so config() can read it before SetUp runs. The process id keeps test
    // runs in parallel out of each other's folder.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sn_shot_" + std::to_string(::getpid()) + "/frame.png");
};

TEST_F(ScreenshotTest, TakenAfterTheGivenFramesThenTheGameQuits) {
    engine->step(1 / 60.0f);
    engine->step(1 / 60.0f);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(engine->app().quitRequested());
    engine->step(1 / 60.0f);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_TRUE(engine->app().quitRequested());
    // TearDown removes just the image, so its folder goes here.
    std::filesystem::remove_all(file.parent_path());
}

using WindowTest = test::GlTest;

TEST_F(WindowTest, FocusChangesReachTheApplicationAndCloseQuits) {
    // Starts true, so a false can come only from the listener.
    bool heard = true;
    engine->app().addFocusListener([&](bool f) { heard = f; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    engine->step(1 / 60.0f);
    EXPECT_FALSE(engine->app().hasFocus());
    EXPECT_FALSE(heard);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    engine->step(1 / 60.0f);
    EXPECT_TRUE(engine->app().hasFocus());

    // Every event also reaches the listeners (the input layer, the UI).
    int seen = 0;
    render->addEventListener([&](const SDL_Event& ev) { seen += ev.type == SDL_QUIT; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine->step(1 / 60.0f);
    EXPECT_TRUE(engine->app().quitRequested());
    EXPECT_EQ(seen, 1);
}

TEST(NullRenderer, HeadlessEngineOpensNoWindowAndDrawsNothing) {
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig c;
    c.assetsDir = SN_ASSETS_DIR;
    c.display.width = 800;
    c.display.height = 600;
    c.display.screenshotPath = "never.png";
    c.display.screenshotAfterFrames = 0;
    eng::Engine engine(c);
    auto* render = eng::system<eng::RenderSystem>();
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->hasContext());
    // The result masks the running subsystems, so tests run earlier in this process must have shut
    // video down too.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    engine.step(1 / 60.0f);
    EXPECT_EQ(render->framesRendered(), 0);
    EXPECT_FALSE(std::filesystem::exists("never.png"));
    // The display settings still size the screen, for UI layout.
    EXPECT_EQ(eng::Screen::width(), 800);
    EXPECT_EQ(eng::Screen::height(), 600);
}

} // namespace

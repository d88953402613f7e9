/*
 * Ties the window, the GL context and the renderer to one flag: outside openWindow and
 * closeWindow, window_ is set only when all three exist, and event handling and drawing return at
 * once without it. A frame starts in beginFrame, which pumps events and applies the cursor state
 * that input asks for. It ends in render, which feeds the time between frames to the view scale,
 * draws cameras and then overlays, takes a due screenshot and swaps. Screen holds the drawable
 * size that these steps share.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

#include "engine/input/input.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

namespace {

// The initializer runs during static initialisation and only stores the factory; the system itself
// is made when the factory is called with an engine.
const bool registered = eng::SystemRegistry::add(eng::SystemOrder::Window,
                                                 [](Engine& e) { return std::make_unique<RenderSystem>(e); });
} // namespace

// The configured size is set first so that a run without a window still has a screen size;
// openWindow replaces it with the real drawable size.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine), display_(engine.config().display) {
    SystemSlot<RenderSystem>::take(this);
    Screen::setSize(display_.width, display_.height);
    if (!engine.config().headless) openWindow();
}

RenderSystem::~RenderSystem() {
    closeWindow();
    SystemSlot<RenderSystem>::release(this);
}

// A failure is logged rather than thrown, and each early return undoes what was set up before it,
// leaving window_ null so that the engine runs on without drawing.
void RenderSystem::openWindow() {
    // With no display at all, draw offscreen: screenshots still work.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("No window: ") + SDL_GetError() + ". Running without drawing.");
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (display_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(display_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               display_.width, display_.height, flags);
    if (!window_) {
        Log::error(std::string("No window: ") + SDL_GetError() + ". Running without drawing.");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    // The window cannot stay without a context, since hasContext() and the drawing methods take a
    // non-null window_ to mean that GL can be called.
    if (!context_) {
        Log::error(std::string("No OpenGL 3.3 context: ") + SDL_GetError() + ". Running without drawing.");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    gl::contextCreated();
    fullscreen_ = display_.fullscreen;
    SDL_GL_SetSwapInterval(display_.vsync ? 1 : 0);
    // On a high-density display the drawable is larger than the size asked for: a 1280x720 window
    // at twice the density gives 2560x1440 pixels.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::setSize(w, h);
    // Made last, because its constructor already compiles shaders and so needs the context.
    renderer_ = std::make_unique<Renderer>();
}

// The renderer goes first, while the context is still there, because its destructor deletes GL
// objects. Clearing window_ makes a second call do nothing.
void RenderSystem::closeWindow() {
    if (!window_) return;
    renderer_.reset();
    gl::contextDestroyed();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    context_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Listeners and overlays draw their ids from the same counter, so no id is used in both lists.
int RenderSystem::addEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void RenderSystem::removeEventListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

int RenderSystem::addOverlay(int order, std::function<void()> draw) {
    overlays_.push_back({nextId_, order, std::move(draw)});
    // A stable sort keeps overlays of equal order in the order they were added: adding 10, 0, 10
    // draws the 0, then the first 10, then the second.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return nextId_++;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](auto& o) { return o.id == id; });
}

// For example, 2560 drawable pixels across a window 1280 wide give 2. Without a window, or with a
// width of zero, it is 1, so callers can divide by it.
float RenderSystem::pixelsPerPoint() const {
    if (!window_) return 1.0f;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? float(Screen::width()) / float(w) : 1.0f;
}

// Uses the desktop's own resolution instead of switching the display mode. Screen is not touched
// here: the new size arrives as a SIZE_CHANGED event.
void RenderSystem::setFullscreen(bool on) {
    fullscreen_ = on;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// A direct call lasts only while the input module agrees: beginFrame compares its state with
// cursorLocked_ and sets it back if they differ.
void RenderSystem::setCursorLocked(bool locked) {
    cursorLocked_ = locked;
    if (window_) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void RenderSystem::setCursorVisible(bool visible) {
    cursorVisible_ = visible;
    if (window_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void RenderSystem::handleWindowEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        engine_.app().quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.app().setFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.app().setFocus(false);
            break;
        // SDL sends this for size changes made by the program as well as by the user, so
        // full-screen toggles pass here too. The drawable is queried because the event carries
        // window coordinates, not pixels.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            Screen::setSize(w, h);
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, or holding the key down would flip the mode back and forth.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
            setFullscreen(!fullscreen_);
        break;
    default:
        break;
    }
}

// The window's own handling comes first, so a listener told of a resize already finds the new size
// in Screen. Input gets its size before the pump, so it learns of that resize at the next frame.
void RenderSystem::beginFrame() {
    if (!window_) return;
    SDL_Event e;
    Input* input = system<Input>();
    if (input) input->setScreenSize(Screen::width(), Screen::height());
    while (SDL_PollEvent(&e)) {
        handleWindowEvent(e);
        if (input) input->handleEvent(e);
        for (auto& [id, listener] : listeners_)
            listener(e);
    }
    // Applied after the pump, so that a change input makes while handling an event takes effect in
    // this frame; SDL is called only when the state differs.
    if (input) {
        if (input->cursorLocked() != cursorLocked_) setCursorLocked(input->cursorLocked());
        if (input->cursorVisible() != cursorVisible_) setCursorVisible(input->cursorVisible());
    }
    if (engine_.app().sleepTimeout() == Application::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void RenderSystem::sceneLoaded() {
    if (!window_) return;
    std::vector<MeshRenderer*> meshes;
    std::vector<ImageEffect*> effects;
    std::vector<Light*> lights;
    for (GameObject* root : engine_.world().roots()) {
        root->getComponentsInChildren(meshes, true);
        root->getComponentsInChildren(effects, true);
        root->getComponentsInChildren(lights, true);
    }
    // All reachable view scales are passed, not just the present one. At 1080 lines the floor is
    // 540 / 1080 = 0.5, so an adaptive scale of 1 gives steps of 0.1 from 1 down to 0.5.
    renderer_->warmUp(meshes, effects, lights, viewScale_.reachable(Screen::height()));
}

void RenderSystem::render() {
    if (!window_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    // The scissor test limits clears as well as draws, so one left on would confine the clearing
    // of the screen to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier time to measure from. The interval runs from one render call
    // to the next, so it includes the game's update and any wait in the swap, not just drawing.
    if (frames_ > 0)
        viewScale_.frameTook(std::chrono::duration<float>(now - lastFrame_).count(), Screen::height());
    lastFrame_ = now;
    renderer_->renderCameras(viewScale_.scale());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    for (auto& o : overlays_)
        o.draw();
    // Counted before the screenshot check, so a setting of 1 frame captures the first one drawn.
    // The capture must come before the swap, which leaves the back buffer's contents undefined.
    ++frames_;
    maybeScreenshot();
    SDL_GL_SwapWindow(window_);
}

// Either limit can make it due, and a negative one is switched off. The flag is set before saving,
// so a failed write is not tried again, and the application quits in both cases.
void RenderSystem::maybeScreenshot() {
    if (screenshotTaken_ || display_.screenshotPath.empty()) return;
    bool due = (display_.screenshotAfterFrames >= 0 && frames_ >= display_.screenshotAfterFrames) ||
               (display_.screenshotAfterSeconds >= 0 &&
                engine_.time().unscaledTime() >= display_.screenshotAfterSeconds);
    if (!due) return;
    screenshotTaken_ = true;
    if (saveScreenshot(display_.screenshotPath))
        Log::info("Screenshot saved to " + display_.screenshotPath.string());
    engine_.app().quit();
}

bool RenderSystem::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!window_) return false;
    width = Screen::width();
    height = Screen::height();
    rgba.resize(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom.
    const std::size_t row = std::size_t(width) * 4;
    // Swaps rows from the two ends towards the middle: with 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays in place.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row,
                         rgba.begin() + (height - 1 - y) * row);
    return true;
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        Log::error("No screenshot: nothing is drawn in a headless run.");
        return false;
    }
    // Blending can leave any alpha in the framebuffer, which would show as transparency in the
    // PNG, so every fourth byte is made opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // The error code keeps a failed directory creation from throwing; the write below then fails
    // and reports it.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::error("The screenshot cannot be written to " + file.string());
        return false;
    }
    return true;
}

} // namespace eng

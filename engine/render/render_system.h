#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/render/render_scale.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class Renderer;

// The game window and the frame's drawing. Headless engines get the null renderer: no window,
// no context, nothing drawn, nothing spent. Otherwise it opens an SDL window with an OpenGL 3.3
// core context (offscreen when there is no display), pumps the window's events at the start of
// every frame, hands each to the event listeners (the input layer, the UI), reports focus changes
// and quit requests to the application, follows resizes, toggles full screen (F11, Alt+Enter),
// draws every camera (the 3D view at the view scale) and then the overlays (the UI) at full
// resolution, and takes the screenshot that the display
// settings ask for.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // True when a window and GL context exist (not headless, and the context could be made).
    bool hasContext() const { return window_ != nullptr; }

    void beginFrame() override;
    void render() override;
    // Prepares every way the new scene can be drawn, its hidden objects' too (Renderer::warmUp).
    void sceneLoaded() override;

    // Every window event, in the order they came. Returns an id for removeEventListener.
    int addEventListener(std::function<void(const SDL_Event&)> listener);
    void removeEventListener(int id);
    // Drawn after the cameras, lower order first, into the screen's framebuffer.
    int addOverlay(int order, std::function<void()> draw);
    void removeOverlay(int id);

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Relative mouse mode: the cursor hidden and held in the window while looking around. The input
    // module's cursor state is applied every frame.
    void setCursorLocked(bool locked);
    void setCursorVisible(bool visible);

    // The last drawn frame, RGBA rows from the top; false without a context.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    bool saveScreenshot(const std::filesystem::path& file) const;

    int framesRendered() const { return frames_; }
    // Drawable pixels per window coordinate (mouse positions come in window coordinates; more
    // than 1 on high-density displays).
    float pixelsPerPoint() const;
    Renderer* renderer() { return renderer_.get(); }
    // The resolution of the 3D view against the screen's (adaptive unless fixed).
    RenderScale& viewScale() { return viewScale_; }

private:
    void openWindow();
    void closeWindow();
    void handleWindowEvent(const SDL_Event& e);
    void maybeScreenshot();

    Engine& engine_;
    DisplayConfig display_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool fullscreen_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    bool screenshotTaken_ = false;
    int frames_ = 0;
    RenderScale viewScale_;
    std::chrono::steady_clock::time_point lastFrame_;
    int nextId_ = 1;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners_;
    struct Overlay {
        int id, order;
        std::function<void()> draw;
    };
    std::vector<Overlay> overlays_;
};

} // namespace eng

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_batch.h"

namespace eng {
class GameObject;
class Shader;
} // namespace eng

namespace eng::ui {

class Graphic;

// Pointers over the canvases and the drawing of the UI. Hit tests and clicks work headless (tests
// and scripted play call pointerDown / pointerUp / click); with a window, mouse and touch events
// arrive from it, and the canvases are drawn over the cameras' images.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Positions are screen pixels from the bottom left.
    void pointerDown(Vec2 position, long long id = PointerEvent::kMouse);
    void pointerMove(Vec2 position, long long id = PointerEvent::kMouse);
    void pointerUp(Vec2 position, long long id = PointerEvent::kMouse);
    void click(Vec2 position);

    // The topmost element that takes hits at the position, or null.
    Graphic* raycast(Vec2 position) const;
    // Whether another element drawn over the centre of the object's element takes the pointer
    // there (a panel, a modal, an advert), so that a pointer could not reach the object's control.
    bool isCovered(GameObject& object) const;

    // Clicks the active button of that object name, as a player would (a non-interactable one
    // ignores it). False if no active object of that name has a button.
    bool clickByName(std::string_view objectName);
    // Clicks that object's button or other pointer handler as a pointer at the element's centre
    // would: through the hit test, so an element covered by another (a panel, a modal, an advert)
    // is not clicked. Empty when it did; otherwise why not (hidden, not interactable, nothing to
    // click, what covers it). This is the click hook of play scripts.
    std::string clickObject(GameObject& object);
    // A click at a window position (pixels, top-left origin) on whatever is there. Empty when a UI
    // element took it; otherwise why not.
    std::string clickAtWindowPosition(Vec2 windowPosition);

    // Builds this frame's UI triangles (what draw() sends to the GPU).
    const UiBatch& buildBatch();

private:
    struct Pressed {
        GameObject* object = nullptr; // the hit element's object
        Ref<GameObject> handlerObject;
        PointerEvent event;
    };
    void draw();
    void handleSdlEvent(const void* event);
    PointerHandler* handlerFor(GameObject* object, GameObject** owner) const;
    Vec2 windowToScreen(Vec2 window) const;
    // Scripted clicks use a pointer of their own, so a held mouse or finger is left alone.
    static constexpr long long kScriptedPointer = -2;

    Engine& engine_;
    std::map<long long, Pressed> pointers_;
    UiBatch batch_;
    int overlayId_ = 0, listenerId_ = 0;
    std::shared_ptr<Shader> shader_;
    unsigned vao_ = 0, vbo_ = 0, generation_ = 0;
};

} // namespace eng::ui

/*
 * Routes pointers to the UI's controls and draws the canvases. Hit testing and batch building walk
 * the graphics in the same order, so the last one hit is the one seen on top. A press is stored
 * under its pointer id by pointerDown(), updated by pointerMove() and ended by pointerUp(), which
 * also decides whether it was a click. Window events and scripted clicks both end in these three
 * calls or a subset of them. draw() rebuilds the batch and sends it to the GPU run by run.
 */
#include "engine/ui/ui_system.h"

#include <cstdio>

#include <SDL2/SDL.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

#include "engine/input/click_hook.h"

namespace eng::ui {

namespace {

// Initialising this constant is what adds the system to the registry; nothing needs to read it.
const bool registered =
    eng::SystemRegistry::add(eng::SystemOrder::Ui, [](Engine& e) { return std::make_unique<UiSystem>(e); });

// Visits the active objects below (and including) root in drawing order.
template <class F> void visit(GameObject* root, F&& fn) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!root->activeInHierarchy()) return;
    fn(root);
    for (Transform* child : root->transform()->children())
        visit(child->gameObject(), fn);
}

// Canvases come in sorted() order, and within each one parents come before their children.
// raycast() and buildBatch() both depend on this order, so changing it changes what is drawn on
// top and what is hit.
template <class F> void forEachGraphic(F&& fn) {
    for (Canvas* canvas : Canvas::sorted()) {
        if (!canvas->isActiveAndEnabled()) continue;
        visit(canvas->gameObject(), [&](GameObject* o) {
            for (auto& c : o->components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) fn(*g);
        });
    }
}
} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    SystemSlot<UiSystem>::take(this);
    // Without a graphics context there is no overlay or event listener and both ids stay 0, but
    // the click hooks below are still set, so clicks work headless.
    if (auto* render = system<RenderSystem>(); render && render->hasContext()) {
        overlayId_ = render->addOverlay(0, [this] { draw(); });
        listenerId_ = render->addEventListener([this](const SDL_Event& e) { handleSdlEvent(&e); });
    }
    ClickHook::setHandler([this](GameObject& object) {
        std::string why = clickObject(object);
        return ClickResult{why.empty(), why};
    });
    ClickHook::setPointHandler([this](Vec2 at) {
        std::string why = clickAtWindowPosition(at);
        return ClickResult{why.empty(), why};
    });
}

// The overlay, the listener and both hooks capture this object, so all of them have to be taken
// back here.
UiSystem::~UiSystem() {
    if (auto* render = system<RenderSystem>()) {
        if (overlayId_) render->removeOverlay(overlayId_);
        if (listenerId_) render->removeEventListener(listenerId_);
    }
    // The names are deleted only while the generation they were made in is current. draw()
    // likewise treats names from another generation as gone and makes new ones.
    if (vao_ && generation_ == gl::generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
    }
    ClickHook::setHandler({});
    ClickHook::setPointHandler({});
    SystemSlot<UiSystem>::release(this);
}

Graphic* UiSystem::raycast(Vec2 position) const {
    Graphic* hit = nullptr;
    forEachGraphic([&](Graphic& g) {
        // A graphic with raycastTarget off lets the pointer through to whatever lies beneath it.
        if (!g.raycastTarget) return;
        RectTransform* rt = g.rectTransform();
        if (rt && rt->screenRect().contains(position)) hit = &g; // later draws on top
    });
    return hit;
}

bool UiSystem::isCovered(GameObject& object) const {
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return false;
    Graphic* hit = raycast(rt->screenRect().center());
    if (!hit) return false;
    GameObject* owner = nullptr;
    PointerHandler* own = handlerFor(&object, &owner);
    // Handlers are compared rather than graphics, so a button's own label drawn over its centre
    // does not count as covering it.
    return handlerFor(hit->gameObject(), &owner) != own;
}

// Climbs from the object to the nearest ancestor with an enabled handler, which is how a press on
// a label reaches the button around it. The owner is written only when a handler is found.
PointerHandler* UiSystem::handlerFor(GameObject* object, GameObject** owner) const {
    for (GameObject* o = object; o; o = o->parentObject())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) {
                *owner = o;
                return h;
            }
    return nullptr;
}

void UiSystem::pointerDown(Vec2 position, long long id) {
    Graphic* hit = raycast(position);
    // A press on empty space is not recorded, so the moves and the release that follow it are
    // ignored.
    if (!hit) return;
    Pressed p;
    p.object = hit->gameObject();
    p.event = {id, position, position, {0, 0}};
    GameObject* owner = nullptr;
    if (PointerHandler* h = handlerFor(p.object, &owner)) {
        p.handlerObject = owner;
        h->onPointerDown(p.event);
    }
    // An element without a handler is recorded too, with an empty handlerObject. A second press
    // with the same id replaces the first.
    pointers_[id] = p;
}

// Only a pressed pointer is followed. The drag goes to the control that was pressed, even when the
// pointer has left it.
void UiSystem::pointerMove(Vec2 position, long long id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pressed& p = it->second;
    // The delta has to be taken before the position is overwritten: from (10, 10) to (15, 12) it
    // is (5, 2).
    p.event.delta = position - p.event.position;
    p.event.position = position;
    GameObject* owner = nullptr;
    if (GameObject* o = p.handlerObject.get())
        if (PointerHandler* h = handlerFor(o, &owner)) h->onDrag(p.event);
}

void UiSystem::pointerUp(Vec2 position, long long id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied because the erase destroys the entry. Erasing before the handlers run means the press
    // has already ended if one of them starts another with the same id.
    Pressed p = it->second;
    pointers_.erase(it);
    p.event.delta = position - p.event.position;
    p.event.position = position;
    GameObject* owner = nullptr;
    GameObject* handlerObject = p.handlerObject.get();
    PointerHandler* h = handlerObject ? handlerFor(handlerObject, &owner) : nullptr;
    if (!h) return;
    // The control that was pressed hears of the release wherever it happens; only the click
    // depends on the position.
    h->onPointerUp(p.event);
    // A click: released over the element it was pressed on (or one inside the same handler).
    Graphic* over = raycast(position);
    GameObject* overOwner = nullptr;
    if (over && handlerFor(over->gameObject(), &overOwner) == h) h->onPointerClick(p.event);
}

// Uses the mouse's own id, unlike the scripted clicks below.
void UiSystem::click(Vec2 position) {
    pointerDown(position);
    pointerUp(position);
}

namespace {
std::string describePoint(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}
} // namespace

// Each check returns its reason before any event is sent, so a refused click has no effect on the
// object.
std::string UiSystem::clickObject(GameObject& object) {
    if (!object.activeInHierarchy()) return "it is hidden";
    if (auto* b = object.getComponent<Button>()) {
        if (!b->interactable) return "its button is not interactable";
        if (!b->isActiveAndEnabled()) return "its button is disabled";
    }
    GameObject* owner = nullptr;
    PointerHandler* h = handlerFor(&object, &owner);
    // handlerFor() may find an ancestor's handler, which is refused: naming a label does not click
    // the button around it.
    if (!h || owner != &object) return "it has no button or other control";
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return "it is not an element of a canvas";
    const Vec2 at = rt->screenRect().center();
    Graphic* hit = raycast(at);
    if (!hit) return "nothing takes clicks at its centre " + describePoint(at);
    GameObject* hitOwner = nullptr;
    if (handlerFor(hit->gameObject(), &hitOwner) != h)
        return "it is covered by \"" + hit->gameObject()->name + "\" at its centre " + describePoint(at);
    pointerDown(at, kScriptedPointer);
    pointerUp(at, kScriptedPointer);
    return {};
}

// Scales points to pixels and flips the y axis. With 2 pixels per point and a screen 1000 high,
// (100, 50) becomes (200, 900).
Vec2 UiSystem::windowToScreen(Vec2 window) const {
    const RenderSystem* render = system<RenderSystem>();
    const float k = render ? render->pixelsPerPoint() : 1.0f;
    return Vec2(window.x * k, float(Screen::height()) - window.y * k);
}

std::string UiSystem::clickAtWindowPosition(Vec2 window) {
    const Vec2 at = windowToScreen(window);
    // Any raycast target counts as a hit here, including one with no handler.
    if (!raycast(at)) return "nothing on the screen takes clicks there";
    pointerDown(at, kScriptedPointer);
    pointerUp(at, kScriptedPointer);
    return {};
}

bool UiSystem::clickByName(std::string_view name) {
    GameObject* target = nullptr;
    forEachGraphic([&](Graphic& g) {
        // The walk cannot stop early, so the test on target keeps the first match in drawing
        // order. Objects without an active graphic are found through the world below.
        if (!target && g.gameObject()->name == name) target = g.gameObject();
    });
    if (!target) target = engine_.world().find(name);
    return target && clickObject(*target).empty();
}

void UiSystem::handleSdlEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    const float h = float(Screen::height()), w = float(Screen::width());
    // Window coordinates (top left origin) to screen pixels from the bottom left.
    auto mouse = [&](int x, int y) { return windowToScreen(Vec2(float(x), float(y))); };
    // SDL gives finger positions as fractions of the window, so they scale by the screen size: y
    // 0.25 on a height of 1000 becomes 750.
    auto finger = [&](float x, float y) { return Vec2(x * w, h - y * h); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Skipping those
        // keeps one tap from pressing as two pointers.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointerDown(mouse(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointerUp(mouse(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) pointerMove(mouse(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        pointerDown(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId);
        break;
    case SDL_FINGERMOTION:
        pointerMove(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId);
        break;
    case SDL_FINGERUP:
        pointerUp(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId);
        break;
    default:
        break;
    }
}

// The batch is a reused member, so the returned reference shows new contents after the next build.
const UiBatch& UiSystem::buildBatch() {
    batch_.clear();
    forEachGraphic([&](Graphic& g) {
        // A fully transparent graphic (a touch area such as the look pad) still takes input, but
        // blending it would only cost its pixels.
        if (g.drawColor().a <= 0) return;
        if (RectTransform* rt = g.rectTransform()) g.populate(batch_, rt->screenRect());
    });
    return batch_;
}

void UiSystem::draw() {
    buildBatch();
    if (batch_.vertices().empty()) return;
    if (!shader_) shader_ = Shader::find("Hidden/UI");
    if (!shader_ || !shader_->use()) return;
    // The vertex array remembers the layout and the buffer it reads from, so this is done once per
    // generation, with the buffer bound before the pointers are set. Locations 0, 2 and 3 must
    // match the shader's inputs.
    if (!vao_ || generation_ != gl::generation()) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        generation_ = gl::generation();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              (void*)offsetof(UiVertex, position));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, batch_.vertices().size() * sizeof(UiVertex), batch_.vertices().data(),
                 GL_STREAM_DRAW);
    glUniform2f(shader_->location("u_screen"), float(Screen::width()), float(Screen::height()));
    glUniform1i(shader_->location("u_texture"), 0);
    // Order alone decides what is on top, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const int alphaOnly = shader_->location("u_alphaOnly");
    // Runs must be drawn in sequence, since each blends over the ones before it.
    for (const UiBatch::Run& run : batch_.runs()) {
        Texture* t = run.texture ? run.texture : Texture::white().get();
        glBindTexture(GL_TEXTURE_2D, t->glName());
        glUniform1i(alphaOnly, run.alphaOnly ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, GLsizei(run.first), GLsizei(run.count));
    }
    glDisable(GL_BLEND);
    // Depth writes have to come back on, because glClear leaves the depth buffer alone while the
    // mask is off.
    glDepthMask(GL_TRUE);
}

} // namespace eng::ui

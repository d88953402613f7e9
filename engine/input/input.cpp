/*
 * Turns input events into a steady picture of each frame. Events arrive through handleEvent or the
 * inject calls at any moment and are mostly gathered as counts, sums and queues. Once a frame
 * sample turns them into the state the getters read, and endFrame then removes what lasts one
 * frame only, so the order is events, sample, reading, endFrame. Gamepad axes and the mouse
 * position are the exception: they are stored directly and change as soon as an event arrives.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL2/SDL.h>

#include "engine/input/sdl_keys.h"

namespace eng {

Input& input() {
    if (Input* running = system<Input>()) return *running;
    throw std::logic_error("no input system is running");
}

Input::Input() {
    // Room for ordinary use, so that touches do not allocate during play.
    pendingTouches_.reserve(32);
    deferredTouches_.reserve(32);
    frameTouches_.reserve(16);
}

Input::~Input() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

// ---- keys and buttons ----

void Input::press(ButtonState& s, bool down) {
    // live follows the device, while the two counts remember changes since the last sample. A
    // press and release between two samples leaves live false but both counts at 1, so the tap is
    // not lost.
    if (down == s.live) return; // key repeat, or a release of something never pressed
    s.live = down;
    // Later code only asks whether a count is above zero, so nothing is lost by stopping at 255.
    if (down && s.presses < 255) ++s.presses;
    if (!down && s.releases < 255) ++s.releases;
}

void Input::sampleButton(ButtonState& s) {
    s.down = s.presses > 0;
    s.up = s.releases > 0;
    // A tap that is already over still reads as held for this one frame, so down never comes
    // without held. endFrame then sets held back to live.
    s.held = s.live || s.down;
    s.presses = 0;
    s.releases = 0;
}

namespace {
bool validKey(Key k) {
    return k != Key::None && static_cast<int>(k) < kKeyCount;
}
bool validMouse(int b) {
    // Also turns away the -1 that handleEvent uses for mouse buttons it does not map.
    return b >= 0 && b < kMouseButtonCount;
}
bool validPad(GamepadButton b) {
    return static_cast<int>(b) < kGamepadButtonCount;
}
} // namespace

bool Input::getKey(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].held;
}
bool Input::getKeyDown(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].down;
}
bool Input::getKeyUp(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].up;
}

// Looks the name up on each call; an unknown name reads as not pressed, without an error.
bool Input::getKey(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKey(*k);
}
bool Input::getKeyDown(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKeyDown(*k);
}
bool Input::getKeyUp(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKeyUp(*k);
}

bool Input::getMouseButton(int b) const {
    return validMouse(b) && mouseButtons_[b].held;
}
bool Input::getMouseButtonDown(int b) const {
    return validMouse(b) && mouseButtons_[b].down;
}
bool Input::getMouseButtonUp(int b) const {
    return validMouse(b) && mouseButtons_[b].up;
}

bool Input::getGamepadButton(GamepadButton b) const {
    return validPad(b) && padButtons_[static_cast<int>(b)].held;
}
bool Input::getGamepadButtonDown(GamepadButton b) const {
    return validPad(b) && padButtons_[static_cast<int>(b)].down;
}
bool Input::getGamepadButtonUp(GamepadButton b) const {
    return validPad(b) && padButtons_[static_cast<int>(b)].up;
}

float Input::getGamepadAxis(GamepadAxis a) const {
    auto i = static_cast<int>(a);
    if (i >= kGamepadAxisCount || !gamepadConnected_) return 0;
    float v = padAxes_[i];
    // Small drift of a resting stick reads as exactly 0.
    if (std::fabs(v) < settings_.deadZone) return 0;
    // Rescale so the stick leaves the dead zone at 0 rather than jumping to it.
    float sign = v < 0 ? -1.0f : 1.0f;
    // With a dead zone of 0.2, a value of 0.6 becomes 0.4 / 0.8 = 0.5, and a full push still gives
    // 1.
    return sign * std::min(1.0f, (std::fabs(v) - settings_.deadZone) / (1.0f - settings_.deadZone));
}

// ---- axes ----

float Input::keyAxisRaw(Key negA, Key negB, Key posA, Key posB) const {
    float v = 0;
    if (getKey(posA) || getKey(posB)) v += 1;
    if (getKey(negA) || getKey(negB)) v -= 1;
    return v;
}

// SDL reports a stick pushed up as negative, so vertical axes ask for the sign to be turned.
float Input::stickAxis(GamepadAxis a, bool invert) const {
    float v = getGamepadAxis(a);
    return invert ? -v : v;
}

// Moves the keyboard axis towards its target by at most one step, never past it. The sensitivity
// sets the pace while a key is held and the gravity sets the return to 0.
float Input::smoothAxis(float current, float target, float dt) const {
    // With snap, a change of direction starts from 0 and does not first run down the old value. At
    // 0.8 with a target of -1, a sensitivity of 3 and 0.1 s, the result is -0.3 instead of 0.5.
    if (settings_.snap && target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
    float rate = target != 0 ? settings_.sensitivity : settings_.gravity;
    float step = rate * dt;
    if (current < target) return std::min(target, current + step);
    return std::max(target, current - step);
}

namespace {
// The stronger of the keyboard and the stick wins.
float stronger(float a, float b) {
    // The values are not added, so using both devices cannot exceed the range of one. A tie goes
    // to the first argument, the keyboard.
    return std::fabs(a) >= std::fabs(b) ? a : b;
}
} // namespace

float Input::getAxisRaw(std::string_view name) const {
    if (name == "Horizontal")
        return stronger(keyAxisRaw(Key::A, Key::LeftArrow, Key::D, Key::RightArrow),
                        stickAxis(GamepadAxis::LeftX, false));
    if (name == "Vertical")
        return stronger(keyAxisRaw(Key::S, Key::DownArrow, Key::W, Key::UpArrow),
                        stickAxis(GamepadAxis::LeftY, true));
    if (name == "Mouse X") return frameMouseDelta_.x * settings_.mouseSensitivity;
    // Window positions grow downwards, so the sign is turned to make moving the mouse up positive.
    if (name == "Mouse Y") return -frameMouseDelta_.y * settings_.mouseSensitivity;
    if (name == "Mouse ScrollWheel") return frameWheel_.y * settings_.mouseSensitivity;
    return 0;
}

// Only the keyboard part is smoothed, since a stick already moves gradually. Names other than
// these two give the same result as getAxisRaw, which is 0 for an unknown one.
float Input::getAxis(std::string_view name) const {
    if (name == "Horizontal") return stronger(horizontal_, stickAxis(GamepadAxis::LeftX, false));
    if (name == "Vertical") return stronger(vertical_, stickAxis(GamepadAxis::LeftY, true));
    return getAxisRaw(name);
}

// ---- feeding ----

void Input::injectKey(Key key, bool down) {
    // Releases are dropped as well while blocked. No key is left stuck by this, because
    // setKeysAndGamepadBlocked released them all when the block began.
    if (!validKey(key) || keysAndGamepadBlocked_) return;
    press(keys_[static_cast<int>(key)], down);
    // The phone's back key also reads as Escape, so a back key bound to Escape works there.
    if (key == Key::AppBack) press(keys_[static_cast<int>(Key::Escape)], down);
}

void Input::injectMouseMove(Vec2 position) {
    // The first known position has nothing to be compared with; counting it would give a large
    // false movement.
    if (mousePositionKnown_) pendingMouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
    mousePositionKnown_ = true;
}

// Adds movement without changing the position.
void Input::injectMouseMotion(Vec2 relativeMotion) {
    pendingMouseDelta_ += relativeMotion;
}

void Input::injectMouseButton(int button, bool down) {
    if (validMouse(button)) press(mouseButtons_[button], down);
}

void Input::injectMouseWheel(Vec2 amount) {
    pendingWheel_ += amount;
}

void Input::injectGamepadConnected(bool connected) {
    gamepadConnected_ = connected;
    if (!connected) {
        // Releasing through press gives held buttons their up event at the next sample. The axes
        // must be cleared too, or a stick pushed at the moment of unplugging would still be pushed
        // on reconnecting.
        for (auto& b : padButtons_)
            press(b, false);
        padAxes_.fill(0);
    }
}

void Input::injectGamepadButton(GamepadButton b, bool down) {
    if (validPad(b) && !keysAndGamepadBlocked_) press(padButtons_[static_cast<int>(b)], down);
}

void Input::injectGamepadAxis(GamepadAxis a, float value) {
    auto i = static_cast<int>(a);
    // SDL's lowest value, -32768, divided by 32767 is slightly below -1, which the clamp corrects.
    if (i < kGamepadAxisCount && !keysAndGamepadBlocked_) padAxes_[i] = std::clamp(value, -1.0f, 1.0f);
}

// Only queued here; sample decides in which frame the event shows.
void Input::injectTouch(std::int64_t id, TouchPhase phase, Vec2 position) {
    pendingTouches_.push_back({id, phase, position});
}

void Input::setScreenSize(int width, int height) {
    // An empty size is ignored and the last usable one stays, since finger positions are scaled by
    // it.
    if (width > 0 && height > 0) screenSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

// Affects keys and the gamepad but not the mouse or touches. When the block ends nothing is
// pressed again: a key held all along stays up until it is pressed anew, and its late release is
// ignored by press.
void Input::setKeysAndGamepadBlocked(bool blocked) {
    if (blocked == keysAndGamepadBlocked_) return;
    keysAndGamepadBlocked_ = blocked;
    if (!blocked) return;
    for (auto& k : keys_)
        press(k, false);
    for (auto& b : padButtons_)
        press(b, false);
    padAxes_.fill(0);
}

// Lets go of everything by queuing releases and cancellations, not by wiping state, so game code
// sees the up events and cancelled touches at the next sample.
void Input::reset() {
    for (auto& k : keys_)
        press(k, false);
    for (auto& b : mouseButtons_)
        press(b, false);
    for (auto& b : padButtons_)
        press(b, false);
    for (const auto& t : frameTouches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            pendingTouches_.push_back({t.id, TouchPhase::Canceled, t.position});
}

// Returns whether the event was taken as input. Key repeats and unmapped buttons of the open
// gamepad count as taken although they change nothing.
bool Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        Key k = keyFromScancode(e.key.keysym.scancode);
        if (k == Key::None) return false;
        injectKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false; // the finger events carry it
        mousePosition_ = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        mousePositionKnown_ = true;
        // Uses SDL's own relative motion and not the difference between positions, because in
        // relative mouse mode the movement goes on while the cursor stays put.
        pendingMouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        // A click may come without a motion event before it, so its position is stored too; no
        // movement is added.
        mousePosition_ = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        mousePositionKnown_ = true;
        injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        injectMouseWheel(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide becomes
        // 640.
        injectTouch(static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                    Vec2(e.tfinger.x * screenSize_.x, e.tfinger.y * screenSize_.y));
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // One gamepad is used at a time; others that are added while it is open are ignored.
        if (!controller_) {
            controller_ = SDL_GameControllerOpen(e.cdevice.which);
            if (controller_) {
                // For an added device, SDL's which is a device index, but the removal, button and
                // axis events carry the instance id. That id is kept here so those events can be
                // matched.
                controllerId_ = SDL_JoystickInstanceID(
                    SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_)));
                injectGamepadConnected(true);
            }
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && e.cdevice.which == controllerId_) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
            controller_ = nullptr;
            controllerId_ = -1;
            injectGamepadConnected(false);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != controllerId_) return false;
        auto b = gamepadButtonFromSdl(e.cbutton.button);
        if (b) injectGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != controllerId_) return false;
        auto a = gamepadAxisFromSdl(e.caxis.axis);
        if (a) injectGamepadAxis(*a, static_cast<float>(e.caxis.value) / 32767.0f);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSize(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) reset(); // no key stays stuck while away
        // Window events are reported as not taken even when they were acted on here.
        return false;
    default:
        return false;
    }
}

// ---- frame phases ----

void Input::applyTouch(const PendingTouch& ev) {
    auto it = std::find_if(frameTouches_.begin(), frameTouches_.end(),
                           [&](const Touch& t) { return t.id == ev.id; });
    if (ev.phase == TouchPhase::Began) {
        if (it == frameTouches_.end()) {
            frameTouches_.push_back({ev.id, ev.position, Vec2(0, 0), TouchPhase::Began});
        } else {
            // A second start for a touch already down only moves it, which keeps one entry per id.
            it->position = ev.position;
        }
        return;
    }
    if (it == frameTouches_.end()) return; // never began: ignore
    it->delta += ev.position - it->position;
    it->position = ev.position;
    if (ev.phase == TouchPhase::Moved) {
        // A touch that starts and moves in one frame stays Began, or code waiting for the start
        // would miss it. The movement still shows in delta.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = ev.phase;
    }
}

// Builds the frame's state. The buttons come first because the axes computed near the end read
// their held flags, and noteDeviceUsed comes last because it needs this frame's presses and touch
// starts.
void Input::sample(float unscaledDelta) {
    for (auto& k : keys_)
        sampleButton(k);
    for (auto& b : mouseButtons_)
        sampleButton(b);
    for (auto& b : padButtons_)
        sampleButton(b);

    frameMouseDelta_ = pendingMouseDelta_;
    pendingMouseDelta_ = Vec2(0, 0);
    frameWheel_ = pendingWheel_;
    pendingWheel_ = Vec2(0, 0);

    // Touches: a touch that begins this frame shows as Began for the whole frame; its later
    // events (an immediate lift) wait for the next frame, so a quick tap is seen both ways.
    for (auto& t : frameTouches_) {
        // After this, Began can only mean a touch that started in this frame, which the test below
        // depends on. Ended touches must already have been removed by endFrame, or they would come
        // back here as Stationary.
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0, 0);
    }
    // Swapping reuses the memory of both lists and leaves pendingTouches_ free to collect what
    // must wait for the next frame.
    std::swap(pendingTouches_, deferredTouches_); // deferredTouches_ now holds this frame's events
    pendingTouches_.clear();
    for (const auto& ev : deferredTouches_) {
        // Once one event of a touch waits, its later ones wait too, so their order is kept. If
        // Began and Ended for id 7 arrive together, this frame shows Began and the next one shows
        // Ended.
        bool heldBack = std::any_of(pendingTouches_.begin(), pendingTouches_.end(),
                                    [&](const PendingTouch& p) { return p.id == ev.id; });
        bool lifts = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Canceled;
        bool beganThisFrame =
            lifts && std::any_of(frameTouches_.begin(), frameTouches_.end(), [&](const Touch& t) {
                return t.id == ev.id && t.phase == TouchPhase::Began;
            });
        if (heldBack || beganThisFrame)
            pendingTouches_.push_back(ev);
        else
            applyTouch(ev);
    }
    deferredTouches_.clear();

    const float h = keyAxisRaw(Key::A, Key::LeftArrow, Key::D, Key::RightArrow);
    const float v = keyAxisRaw(Key::S, Key::DownArrow, Key::W, Key::UpArrow);
    horizontal_ = smoothAxis(horizontal_, h, unscaledDelta);
    vertical_ = smoothAxis(vertical_, v, unscaledDelta);
    noteDeviceUsed();
}

// Remembers the device last used. Mouse movement alone does not count, a frame without a press,
// push or touch changes nothing, and if several devices are used in one frame touch wins over the
// gamepad, and the gamepad over keyboard and mouse.
void Input::noteDeviceUsed() {
    auto pressed = [](const auto& buttons) {
        return std::any_of(buttons.begin(), buttons.end(), [](const ButtonState& s) { return s.down; });
    };
    // A stick or trigger pushed well over, not one resting off-centre; it counts when it goes over.
    constexpr float kPushed = 0.5f;
    const bool padPushed =
        std::any_of(padAxes_.begin(), padAxes_.end(), [](float a) { return std::abs(a) > kPushed; });
    // Only the moment of going past the limit counts, so a stick held over does not take the
    // choice back from the keyboard in each frame.
    const bool padMoved = padPushed && !padPushed_;
    padPushed_ = padPushed;
    const bool touched = std::any_of(frameTouches_.begin(), frameTouches_.end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (pressed(keys_) || pressed(mouseButtons_)) lastDevice_ = InputDevice::KeyboardMouse;
    if (pressed(padButtons_) || padMoved) lastDevice_ = InputDevice::Gamepad;
    if (touched) lastDevice_ = InputDevice::Touch;
}

// Ends what lasts one frame. The counts and pending sums are left alone, so events that came in
// after sample still reach the next frame.
void Input::endFrame() {
    auto clearEdges = [](ButtonState& s) {
        s.down = false;
        s.up = false;
        s.held = s.live;
    };
    for (auto& k : keys_)
        clearEdges(k);
    for (auto& b : mouseButtons_)
        clearEdges(b);
    for (auto& b : padButtons_)
        clearEdges(b);
    frameMouseDelta_ = Vec2(0, 0);
    frameWheel_ = Vec2(0, 0);
    // Finished touches go only now, after game code had the whole frame to see how they ended.
    std::erase_if(frameTouches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : frameTouches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0, 0);
    }
}

} // namespace eng

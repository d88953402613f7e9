/*
 * Merges on-screen controls with the keyboard, mouse and gamepad state of Input, so game code can
 * ask for a named axis, button or key without caring which device drives it. Presses from
 * on-screen controls are collected in Hold objects between frames; sample combines them with the
 * bound hardware and turns the result into per-frame Edges, which the getters read. Axes skip that
 * step: a value set on screen applies at once and replaces the desktop value until it is released.
 * Input must be sampled before this class, and endFrame must follow each frame to clear the edges.
 */
#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/input/input.h"

namespace eng {

VirtualInput& virtualInput() {
    if (VirtualInput* running = system<VirtualInput>()) return *running;
    throw std::logic_error("no input system is running");
}

// Records a change of an on-screen control until the next sample. Repeating the current state is
// ignored, so a control may call this every frame without adding presses.
void VirtualInput::Hold::set(bool down) {
    if (down == live) return;
    live = down;
    // The counter stops at 255 instead of wrapping to 0, which would lose the press for a control
    // that is already up again.
    if (down && presses < 255) ++presses;
    if (!down && releases < 255) ++releases;
}

// heldNow means held at some point in this frame, liveAfter means still held at its end, and
// endsHeld is the liveAfter of the previous update. A tap between two samples arrives as true,
// false and gives down, held and up together. A release after a long hold arrives as false, false
// with endsHeld true and gives only up.
void VirtualInput::Edges::update(bool heldNow, bool liveAfter) {
    down = heldNow && !endsHeld;
    up = (heldNow || endsHeld) && !liveAfter;
    held = heldNow;
    endsHeld = liveAfter;
}

void VirtualInput::Edges::clear() {
    down = false;
    up = false;
    // After a tap, held drops back to false here. endsHeld itself is kept, because the next update
    // compares against it.
    held = endsHeld;
}

// These defaults are bound first, so boundKey("Jump") keeps answering Space when a scene adds more
// keys later.
VirtualInput::VirtualInput(Input& input) : input_(input) {
    bindButton("Jump", Key::Space);
    bindGamepadButton("Jump", GamepadButton::A);
    bindButton("Use", Key::E);
    bindGamepadButton("Use", GamepadButton::X);
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        axes_.emplace(name, Axis{});
}

// ---- reading ----

namespace {
bool isMoveAxis(std::string_view name) {
    return name == "Horizontal" || name == "Vertical";
}
// Keeps None and Count from being used as keys; Count would index one past the end of keys_.
bool validKey(Key k) {
    return k != Key::None && static_cast<int>(k) < kKeyCount;
}
} // namespace

float VirtualInput::desktopAxis(std::string_view name, bool raw) const {
    float v = raw ? input_.getAxisRaw(name) : input_.getAxis(name);
    // The right stick's look movement is added to the mouse movement, so both can turn the view in
    // the same frame.
    if (name == "Mouse X") v += lookX_;
    if (name == "Mouse Y") v += lookY_;
    return v;
}

float VirtualInput::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    // A held axis wins even at 0: a centred on-screen stick under a finger hides the keyboard
    // until releaseAxis.
    if (it != axes_.end() && it->second.held) return it->second.value;
    return desktopAxis(name, false);
}

// With "Horizontal" held at 0.3 this returns 1, while getAxis returns 0.3. A held "Mouse X" comes
// back unchanged from both.
float VirtualInput::getAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end() && it->second.held) {
        float v = it->second.value;
        // An on-screen stick is analogue; raw reads it as a direction, like the keyboard.
        if (isMoveAxis(name)) return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
        return v;
    }
    return desktopAxis(name, true);
}

const VirtualInput::Button* VirtualInput::findButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

// Creates the button on first use, for pressing and binding. The getters use findButton instead,
// so asking about an unknown name adds nothing and reads as false.
VirtualInput::Button& VirtualInput::button(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    return it->second;
}

bool VirtualInput::getButton(std::string_view name) const {
    auto* b = findButton(name);
    return b && b->edges.held;
}
bool VirtualInput::getButtonDown(std::string_view name) const {
    auto* b = findButton(name);
    return b && b->edges.down;
}
bool VirtualInput::getButtonUp(std::string_view name) const {
    auto* b = findButton(name);
    return b && b->edges.up;
}

bool VirtualInput::getKey(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].edges.held;
}
bool VirtualInput::getKeyDown(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].edges.down;
}
bool VirtualInput::getKeyUp(Key key) const {
    return validKey(key) && keys_[static_cast<int>(key)].edges.up;
}

// ---- on-screen controls ----

void VirtualInput::setAxis(std::string_view name, float value) {
    // An on-screen control sits under the full-screen layer that blocks the keys: a touch meets
    // that layer first and never reaches the control.
    if (input_.keysAndGamepadBlocked()) return;
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.held = true;
    // Movement is limited to -1..1, so 1.5 is stored as 1; look axes are distances and keep their
    // full value.
    it->second.value = isMoveAxis(name) ? std::clamp(value, -1.0f, 1.0f) : value;
}

void VirtualInput::releaseAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) return;
    it->second.held = false;
    it->second.value = 0;
}

void VirtualInput::pressButton(std::string_view name) {
    // Takes effect at the next sample, not in the current frame.
    button(name).hold.set(true);
}

void VirtualInput::releaseButton(std::string_view name) {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) it->second.hold.set(false);
}

void VirtualInput::holdKey(Key key) {
    if (validKey(key)) keys_[static_cast<int>(key)].hold.set(true);
}

void VirtualInput::releaseKey(Key key) {
    if (validKey(key)) keys_[static_cast<int>(key)].hold.set(false);
}

// Axes fall back to the desktop at once, while buttons and keys report their release at the next
// sample. Bindings stay, so a button whose hardware key is still down remains held.
void VirtualInput::releaseAll() {
    for (auto& [name, axis] : axes_)
        axis = Axis{};
    for (auto& [name, b] : buttons_)
        b.hold.set(false);
    for (auto& k : keys_)
        k.hold.set(false);
}

void VirtualInput::bindButton(std::string_view name, Key key) {
    auto& keys = button(name).keys;
    // Skips duplicates, so creating the same binding again leaves the list unchanged.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void VirtualInput::bindGamepadButton(std::string_view name, GamepadButton pad) {
    auto& pads = button(name).padButtons;
    if (std::find(pads.begin(), pads.end(), pad) == pads.end()) pads.push_back(pad);
}

// Gives the earliest binding; an unknown name and a button without keys both give nullopt.
std::optional<Key> VirtualInput::boundKey(std::string_view name) const {
    const Button* b = findButton(name);
    if (!b || b->keys.empty()) return std::nullopt;
    return b->keys.front();
}

std::optional<GamepadButton> VirtualInput::boundGamepadButton(std::string_view name) const {
    const Button* b = findButton(name);
    if (!b || b->padButtons.empty()) return std::nullopt;
    return b->padButtons.front();
}

// ---- cursor ----

void VirtualInput::setCursorLocked(bool locked) {
    input_.setCursorLocked(locked);
}
bool VirtualInput::cursorLocked() const {
    return input_.cursorLocked();
}
void VirtualInput::setCursorVisible(bool visible) {
    input_.setCursorVisible(visible);
}
bool VirtualInput::cursorVisible() const {
    return input_.cursorVisible();
}

// ---- frame phases ----

void VirtualInput::hardwareKey(Key key, bool& held, bool& liveAfter) const {
    // Both helpers only OR into the caller's flags, so an on-screen hold already recorded there is
    // kept.
    auto addKey = [&](Key k) {
        bool h = input_.getKey(k);
        held |= h;
        liveAfter |= h && !input_.getKeyUp(k);
    };
    auto addPad = [&](GamepadButton b) {
        bool h = input_.getGamepadButton(b);
        held |= h;
        liveAfter |= h && !input_.getGamepadButtonUp(b);
    };
    addKey(key);
    // The extra sources count as the key itself in this class: pressing C makes
    // getKeyDown(Key::LeftControl) true, and C still reads as C.
    if (key == Key::LeftShift) { // run
        addPad(GamepadButton::LeftShoulder);
        addPad(GamepadButton::LeftStick);
    } else if (key == Key::LeftControl) { // crouch
        addKey(Key::C);
        addPad(GamepadButton::B);
    }
}

void VirtualInput::sample(float unscaledDelta) {
    // setAxis refuses new values while blocked; this drops the ones that were set before the block
    // began.
    if (input_.keysAndGamepadBlocked())
        for (auto& [name, axis] : axes_)
            axis = Axis{};
    // Scaled by the frame time, so the turning speed does not depend on the frame rate.
    lookX_ = input_.getGamepadAxis(GamepadAxis::RightX) * gamepadLookRate_ * unscaledDelta;
    // The stick counts down as positive but "Mouse Y" counts up, hence the minus sign.
    lookY_ = -input_.getGamepadAxis(GamepadAxis::RightY) * gamepadLookRate_ * unscaledDelta;

    for (auto& [name, b] : buttons_) {
        // The press count catches a tap that began and ended since the last sample, when live is
        // already false again.
        bool held = b.hold.live || b.hold.presses > 0;
        bool liveAfter = b.hold.live;
        for (Key k : b.keys) {
            bool h = input_.getKey(k);
            held |= h;
            // The sources act as one button: if Space is released while the pad's A stays down,
            // liveAfter remains true and "Jump" reports no up.
            liveAfter |= h && !input_.getKeyUp(k);
        }
        for (GamepadButton p : b.padButtons) {
            bool h = input_.getGamepadButton(p);
            held |= h;
            liveAfter |= h && !input_.getGamepadButtonUp(p);
        }
        b.hold.presses = b.hold.releases = 0;
        b.edges.update(held, liveAfter);
    }
    // Index 0 is Key::None, which the getters reject as well.
    for (int i = 1; i < kKeyCount; ++i) {
        auto& k = keys_[i];
        bool held = k.hold.live || k.hold.presses > 0;
        bool liveAfter = k.hold.live;
        hardwareKey(static_cast<Key>(i), held, liveAfter);
        k.hold.presses = k.hold.releases = 0;
        k.edges.update(held, liveAfter);
    }
}

void VirtualInput::endFrame() {
    for (auto& [name, b] : buttons_)
        b.edges.clear();
    for (auto& k : keys_)
        k.edges.clear();
}

} // namespace eng

#pragma once

#include <string>
#include <string_view>

namespace eng::ui {

// Where the on-screen controls send what the player does with them: the virtual axes and buttons
// of the input layer's touch kit. The running engine's kit receives them; tests may put their own
// sink in its place.
class ControlSink {
public:
    virtual ~ControlSink() = default;
    virtual void setAxis(std::string_view axis, float value) = 0;
    virtual void releaseAxis(std::string_view axis) = 0;
    virtual void pressButton(std::string_view button) = 0;
    virtual void releaseButton(std::string_view button) = 0;
    // Holds a key of the kit by its name ("LeftShift"), as a run or crouch control does.
    virtual void holdKey(std::string_view /*key*/) {}
    virtual void releaseKey(std::string_view /*key*/) {}
    // Whether the kit button went down this frame (from any source: a control, a key, a gamepad).
    virtual bool buttonDown(std::string_view /*button*/) const { return false; }

    // The device the player used last, for controls that look different on each: sticks and
    // buttons to touch, or key hints. Without an input layer there are only the touch controls.
    enum class Device { KeyboardMouse, Gamepad, Touch };
    virtual Device lastDevice() const { return Device::Touch; }
    // The current sink's device; without a sink the touch controls are all there is.
    static Device deviceInUse();
    // What a hint names for the kit button on a keyboard or gamepad ("E", "X", "RB"); empty when
    // nothing is bound to it there.
    virtual std::string keyLabel(std::string_view /*button*/, Device /*device*/) const { return {}; }

    // The override if one is set, else the input layer's kit, else null (controls then do nothing).
    static ControlSink* current();
    static void setOverride(ControlSink* sink);
};

} // namespace eng::ui

/*
 * Routes what the on-screen controls do to the engine's virtual input, unless an override has been
 * set. current() prefers the override, then the adapter over the VirtualInput system, then null,
 * so callers have to test the result. The adapter holds no state of its own: it forwards calls and
 * translates key names and device values.
 */
#include "engine/ui/control_sink.h"

#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace eng::ui {

namespace {
ControlSink* g_override = nullptr;

class VirtualInputSink : public ControlSink {
public:
    void setAxis(std::string_view axis, float value) override { virtualInput().setAxis(axis, value); }
    void releaseAxis(std::string_view axis) override { virtualInput().releaseAxis(axis); }
    void pressButton(std::string_view button) override { virtualInput().pressButton(button); }
    void releaseButton(std::string_view button) override { virtualInput().releaseButton(button); }
    bool buttonDown(std::string_view button) const override { return virtualInput().getButtonDown(button); }
    void holdKey(std::string_view key) override {
        // A name that keyFromName() does not know is ignored.
        if (auto k = keyFromName(key)) virtualInput().holdKey(*k);
    }
    void releaseKey(std::string_view key) override {
        if (auto k = keyFromName(key)) virtualInput().releaseKey(*k);
    }
    Device lastDevice() const override {
        switch (input().lastDevice()) {
        case InputDevice::KeyboardMouse:
            return Device::KeyboardMouse;
        case InputDevice::Gamepad:
            return Device::Gamepad;
        case InputDevice::Touch:
            break;
        }
        return Device::Touch;
    }
    std::string keyLabel(std::string_view button, Device device) const override {
        const VirtualInput& kit = virtualInput();
        if (device == Device::Gamepad) {
            // An unbound button gives an empty label, which KeyHint takes as the cue to keep the
            // touch look.
            auto pad = kit.boundGamepadButton(button);
            return pad ? std::string(gamepadButtonLabel(*pad)) : std::string();
        }
        // Touch also ends up here and is answered with the keyboard binding.
        auto key = kit.boundKey(button);
        return key ? std::string(keyName(*key)) : std::string();
    }
};
} // namespace

ControlSink* ControlSink::current() {
    if (g_override) return g_override;
    static VirtualInputSink kit;
    // Tested on every call, so the adapter is handed out only while the VirtualInput system
    // exists.
    if (system<VirtualInput>()) return &kit;
    return nullptr;
}

ControlSink::Device ControlSink::deviceInUse() {
    const ControlSink* sink = current();
    return sink ? sink->lastDevice() : Device::Touch;
}

void ControlSink::setOverride(ControlSink* sink) {
    // The sink is not owned: it must outlive its time as the override, and passing null brings the
    // kit back.
    g_override = sink;
}

} // namespace eng::ui

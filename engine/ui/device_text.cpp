/*
 * Swaps a label's text to suit the device used last, rewriting it on enable and when the device
 * changes rather than every frame.
 */
#include "engine/ui/device_text.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(DeviceText, Component) {
    r.field("label", &DeviceText::label);
    r.field("keyboardMouse", &DeviceText::keyboardMouse);
    r.field("gamepad", &DeviceText::gamepad);
}

using Device = ControlSink::Device;

void DeviceText::onCreate() {
    if (!label) label = gameObject()->getComponent<Text>();
    // Saved here because apply() overwrites the label, and this copy is then the only record of
    // the scene's text.
    if (label) touchText_ = label->text;
}

void DeviceText::onEnable() {
    apply();
}

void DeviceText::onUpdate() {
    if (static_cast<int>(ControlSink::deviceInUse()) != device_) apply();
}

void DeviceText::apply() {
    const Device device = ControlSink::deviceInUse();
    // Recorded before the label test, so that a missing label does not make onUpdate() call
    // apply() again every frame.
    device_ = static_cast<int>(device);
    if (!label) return;
    const std::string& text = device == Device::KeyboardMouse ? keyboardMouse
                              : device == Device::Gamepad     ? gamepad
                                                              : touchText_;
    label->setText(text.empty() ? touchText_ : text);
}

} // namespace eng::ui

/*
 * Switches a button between its touch look and a key hint as the device used last changes.
 * onCreate() saves the label text, colour and size, onUpdate() watches for a change of device, and
 * apply() sets all three from either the hint or the saved values.
 */
#include "engine/ui/key_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/button_shortcut.h"
#include "engine/ui/control_sink.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(KeyHint, Component) {
    r.field("label", &KeyHint::label);
    r.field("action", &KeyHint::action);
    r.field("hintColor", &KeyHint::hintColor);
    r.field("hintSize", &KeyHint::hintSize);
}

using Device = ControlSink::Device;

void KeyHint::onCreate() {
    // These copies must be taken before apply() first runs, since it overwrites the originals.
    if (label) touchText_ = label->text;
    if (auto* image = gameObject()->getComponent<Image>()) touchColor_ = image->color;
    if (auto* rect = gameObject()->getComponent<RectTransform>()) touchSize_ = rect->sizeDelta;
}

void KeyHint::onEnable() {
    apply();
}

void KeyHint::onUpdate() {
    // The binding is read only inside apply(), so a changed one shows after the next change of
    // device or enable.
    if (!applied_ || static_cast<int>(ControlSink::deviceInUse()) != device_) apply();
}

void KeyHint::apply() {
    const Device device = ControlSink::deviceInUse();
    applied_ = true;
    device_ = static_cast<int>(device);
    std::string key;
    if (device != Device::Touch) {
        const auto* shortcut = gameObject()->getComponent<ButtonShortcut>();
        const ControlSink* sink = ControlSink::current();
        if (shortcut && sink) key = sink->keyLabel(shortcut->kitButton, device);
    }
    // A button without a key on this device stays as it is, to be clicked.
    const bool hint = !key.empty();
    if (label) label->setText(hint ? key + "  " + action : touchText_);
    if (auto* image = gameObject()->getComponent<Image>()) image->color = hint ? hintColor : touchColor_;
    if (auto* rect = gameObject()->getComponent<RectTransform>()) {
        // Both sides must be positive for the hint to resize the button: (120, 0) keeps the saved
        // size.
        const bool resize = hint && (hintSize.x > 0 && hintSize.y > 0);
        rect->sizeDelta = resize ? hintSize : touchSize_;
    }
}

} // namespace eng::ui

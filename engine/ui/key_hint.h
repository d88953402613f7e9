#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/text.h"

namespace eng::ui {

// Shows an on-screen action button as a key hint ("E  Use") while the player plays with a
// keyboard or a gamepad, naming the key or gamepad button bound to the kit button of the
// ButtonShortcut on the same object; back as the button to touch after a touch. The button stays
// where it is and is shown and hidden as before: only its label, colour and size change.
class KeyHint : public Component {
public:
    SN_COMPONENT(KeyHint)

    Ref<Text> label;    // the button's label
    std::string action; // what the key does, after the key's name
    Color hintColor{0, 0, 0, 0.55f};
    Vec2 hintSize{0, 0}; // the hint's size; zero keeps the button's

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    void apply();
    bool applied_ = false;
    int device_ = -1;
    std::string touchText_;
    Color touchColor_{1, 1, 1, 1};
    Vec2 touchSize_{0, 0};
};

} // namespace eng::ui

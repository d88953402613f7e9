#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng::ui {

// Clicks the Button on its object when the named touch-kit button goes down, so that the keys and
// gamepad buttons bound to that kit button (InputBinding) work an on-screen button too. A button
// that is hidden or not interactable ignores it, as it ignores a finger.
class ButtonShortcut : public Component {
public:
    SN_COMPONENT(ButtonShortcut)

    std::string kitButton = "Use";

    void onUpdate() override;
};

} // namespace eng::ui

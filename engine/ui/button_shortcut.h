#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace eng::ui {

// Clicks the Button on its object when the named touch-kit button goes down, so that the keys and
// gamepad buttons bound to that kit button (InputBinding) work an on-screen button too. A button
// that is hidden or not interactable ignores it, as it ignores a finger, and so does a button
// shown in the frame of the press: one press acts once, not also on the button it brought up.
// A key reaches only what a finger could: a button under another element (a pause screen, a
// loading screen, an advert) takes no key until it is uncovered.
class ButtonShortcut : public Component {
public:
    SN_COMPONENT(ButtonShortcut)

    std::string kitButton = "Use";

    void onEnable() override;
    void onUpdate() override;

private:
    std::uint64_t shownOnFrame_ = 0;
};

} // namespace eng::ui

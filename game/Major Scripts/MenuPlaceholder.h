#pragma once

#include "engine/core/component.h"

// Stands in for the main menu until it is built: its one button starts the shift.
class MenuPlaceholder : public eng::Component {
public:
    SN_COMPONENT(MenuPlaceholder)

    void onStart() override;
    void StartShift();
};

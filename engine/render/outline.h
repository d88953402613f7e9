#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

// The highlight of an interactable: while enabled, every mesh renderer of its object and its
// children gets a solid outline of outlineColor, outlineWidth world units wide; while disabled,
// nothing is drawn. The game switches it on while the player aims at the object.
class Outline : public Component {
public:
    SN_COMPONENT(Outline)

    Color outlineColor{1.0f, 0.85f, 0.2f, 1};
    float outlineWidth = 0.03f;

    ~Outline() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng

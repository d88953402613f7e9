#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

// Keeps its object spinning about its own axes, in game time.
class Rotator : public eng::Component {
public:
    SN_COMPONENT(Rotator)

    // Degrees per second about the object's own x, y and z axes.
    eng::Vec3 speed{0};

    void onUpdate() override;
};

#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

// A light at its object's pose; spot and directional lights shine along the object's +Z.
// The renderer uses the first kMaxLights enabled lights.
class Light : public Component {
public:
    SN_COMPONENT(Light)

    static constexpr int kMaxLights = 8;
    enum class Type { Directional, Point, Spot };

    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30; // full cone angle, degrees

    ~Light() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng

#pragma once

#include "engine/math/types.h"

namespace eng {
class Transform;
}

// Something the player can take into the hand and throw (the gun).
class IPickable {
public:
    virtual ~IPickable() = default;
    // After Pick the object follows handPoint until Throw.
    virtual void Pick(eng::Transform* handPoint) = 0;
    // Frees the object and pushes it along throwDirection with `force`.
    virtual void Throw(eng::Vec3 throwDirection, float force) = 0;
};

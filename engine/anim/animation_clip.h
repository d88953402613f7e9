#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/assets.h"
#include "engine/math/types.h"

namespace eng {

// Keyframes of one property of one transform below the animated object.
struct AnimationCurve {
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0;
        Vec3 value{0, 0, 0}; // position, Euler angles in degrees, or scale
    };

    std::string path; // child path from the animator's object, "Body/ArmR"; "" is the object itself
    Property property = Property::Position;
    std::vector<Key> keys; // ascending times

    // Linear between keys; held before the first and after the last.
    Vec3 sample(float time) const;
    Quat sampleRotation(float time) const;
};

// A clip of keyframed child transforms. Written in JSON:
//   { "length": 1, "loop": true,
//     "curves": [ { "path": "Body/ArmR", "property": "rotation", "keys": [[0, [0,0,0]], [0.5, [-80,0,0]]] } ]
//     }
class AnimationClip final : public Asset {
public:
    float length = 1;
    bool loop = true;
    std::vector<AnimationCurve> curves;

    // Reads a clip; throws LoadError naming `where` and the fault.
    static AnimationClip parse(const nlohmann::json& j, const std::string& where);
};

} // namespace eng

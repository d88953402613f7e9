#pragma once

#include <memory>
#include <string>
#include <string_view>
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

    // Linear: values in between keys are blended; Step: each key holds until the next.
    enum class Interpolation { Linear, Step };

    std::string path; // child path from the animator's object, "Body/ArmR"; "" is the object itself
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Key> keys; // ascending times
    // Rotation keys of a model's clip, one per key, in place of the keys' Euler angles.
    std::vector<Quat> rotations;

    // Between keys by the interpolation (rotations the short way round); held before the first
    // and after the last.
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

// The clips of a model file (a .glb or .gltf), by their names in it. Read by the render module,
// which knows the format; animator controllers name them "models/man.glb#Walk".
class ModelClips final : public Asset {
public:
    std::vector<std::string> names;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // The clip of that name, or null.
    std::shared_ptr<AnimationClip> find(std::string_view clipName) const;
};

} // namespace eng

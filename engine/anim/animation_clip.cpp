/*
 * Turns JSON into clips and evaluates their curves at a given time. parse() checks what the
 * sampling relies on, a positive length and non-empty key lists in ascending time, and throws
 * LoadError otherwise. sample() and sampleRotation() then pick the neighbouring keys through one
 * shared search. Curves parsed here carry no quaternion keys, so their rotations go through Euler
 * angles.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"

namespace eng {
namespace {

// Finds the keys a and b around the time and hands them to sample with the blend factor from a to
// b. The list must not be empty. With keys at 0, 0.5 and 1, time 0.625 lands between the last two
// with factor 0.25.
template <class Sample>
auto between(const std::vector<AnimationCurve::Key>& keys, float time, Sample sample) {
    if (time <= keys.front().time) return sample(keys.front(), keys.front(), 0.0f);
    if (time >= keys.back().time) return sample(keys.back(), keys.back(), 0.0f);
    // The first key later than the time; the two returns above guarantee that it exists and has a
    // predecessor. Of keys sharing one time the last becomes a, so such a pair makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationCurve::Key& k) { return t < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    float span = b.time - a.time;
    return sample(a, b, span > 0 ? (time - a.time) / span : 1.0f);
}

Vec3 readVec3(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw LoadError(where + ": expected [x, y, z], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

} // namespace

Vec3 AnimationCurve::sample(float time) const {
    if (keys.empty()) return property == Property::Scale ? Vec3(1) : Vec3(0);
    const bool step = interpolation == Interpolation::Step;
    return between(keys, time, [step](const Key& a, const Key& b, float t) {
        return step ? a.value : glm::mix(a.value, b.value, t);
    });
}

// Euler keys are interpolated as angles, so a key pair (0, 350) turns through 175, as written.
// A model's quaternion keys turn the short way round, by normalised lerp: keys exported a frame
// apart turn a few degrees at most, where it is as good as slerp.
Quat AnimationCurve::sampleRotation(float time) const {
    // Quaternions count only when there is exactly one per key, since they are looked up by the
    // key's index.
    if (rotations.size() != keys.size() || keys.empty()) return math::fromEuler(sample(time));
    const bool step = interpolation == Interpolation::Step;
    const Key* first = keys.data();
    return between(keys, time, [&](const Key& a, const Key& b, float t) {
        // between() passes references into keys itself, so the distance from the first key is the
        // index into rotations; passing copies would break this.
        const Quat& qa = rotations[std::size_t(&a - first)];
        return step || t == 0 ? qa : math::nlerp(qa, rotations[std::size_t(&b - first)], t);
    });
}

// The first match wins on duplicate names; clips must run parallel to names.
std::shared_ptr<AnimationClip> ModelClips::find(std::string_view clipName) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == clipName) return clips[i];
    return nullptr;
}

AnimationClip AnimationClip::parse(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw LoadError(where + ": a clip must be an object, got " + j.dump());
    AnimationClip clip;
    if (j.contains("length")) {
        // Zero would break the animator, which divides by the length and takes the time modulo it.
        if (!j["length"].is_number() || j["length"].get<float>() <= 0)
            throw LoadError(where + ": \"length\" must be a positive number");
        clip.length = j["length"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw LoadError(where + ": \"loop\" must be true or false");
        clip.loop = j["loop"].get<bool>();
    }
    const auto curves = j.value("curves", nlohmann::json::array());
    if (!curves.is_array()) throw LoadError(where + ": \"curves\" must be a list");
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        std::string at = where + " curve " + std::to_string(i);
        if (!c.is_object()) throw LoadError(at + ": expected an object");
        AnimationCurve curve;
        curve.path = c.value("path", "");
        std::string property = c.value("property", "");
        if (property == "position")
            curve.property = AnimationCurve::Property::Position;
        else if (property == "rotation")
            curve.property = AnimationCurve::Property::Rotation;
        else if (property == "scale")
            curve.property = AnimationCurve::Property::Scale;
        else
            throw LoadError(at + ": \"property\" must be position, rotation or scale, got '" + property +
                            "'");
        const auto keys = c.value("keys", nlohmann::json::array());
        if (!keys.is_array() || keys.empty()) throw LoadError(at + ": \"keys\" must be a non-empty list");
        for (const auto& k : keys) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                throw LoadError(at + ": a key is [time, [x, y, z]], got " + k.dump());
            float t = k[0].get<float>();
            // Equal times pass and give a sudden jump; a decreasing one would break the binary
            // search in between().
            if (!curve.keys.empty() && t < curve.keys.back().time)
                throw LoadError(at + ": key times must not go backwards");
            curve.keys.push_back({t, readVec3(k[1], at)});
        }
        clip.curves.push_back(std::move(curve));
    }
    return clip;
}

} // namespace eng

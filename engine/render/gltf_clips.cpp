// A model's animations as engine clips: each channel becomes a curve of the node it moves, by the
// node's path from the model's object (the transforms a skinned mesh renderer makes).

#include <stdexcept>

#include "engine/anim/animation_clip.h"
#include "engine/core/file_cache.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/render/gltf_access.h"

namespace eng {

namespace {

// Turns one channel into a curve: the node's path, the property, then one key per key time.
// buildClips reads the last key of the result without a check, so a curve returned from here must
// have at least one.
AnimationCurve readChannel(const tinygltf::Model& model, const tinygltf::Animation& a,
                           const tinygltf::AnimationChannel& channel, const std::vector<int>& parents,
                           const std::string& where) {
    // at() throws std::out_of_range on a bad sampler index, -1 included, since the cast makes that
    // a huge number; buildClips turns it into a LoadError.
    const tinygltf::AnimationSampler& sampler = a.samplers.at(std::size_t(channel.sampler));
    if (channel.target_node < 0 || std::size_t(channel.target_node) >= model.nodes.size())
        throw LoadError(where + ": a channel moves a node that is not there");
    AnimationCurve curve;
    curve.path = gltf::nodePath(model, parents, channel.target_node);
    int components = 3;
    if (channel.target_path == "translation") {
        curve.property = AnimationCurve::Property::Position;
    } else if (channel.target_path == "rotation") {
        curve.property = AnimationCurve::Property::Rotation;
        components = 4;
    } else {
        // buildClips skips "weights", so whatever else arrives here is read as a scale.
        curve.property = AnimationCurve::Property::Scale;
    }
    if (sampler.interpolation == "STEP")
        curve.interpolation = AnimationCurve::Interpolation::Step;
    else if (sampler.interpolation == "CUBICSPLINE")
        throw LoadError(where + ": its keys are cubic splines, which the engine does not play; export the "
                                "animation with linear keys");
    const std::vector<float> times = gltf::readFloats(model, sampler.input, 1, where);
    // glTF lets rotations be stored as normalised integers as well as floats, hence the other
    // reader for them.
    const std::vector<float> values = components == 4 ? gltf::readNormalised(model, sampler.output, 4, where)
                                                      : gltf::readFloats(model, sampler.output, 3, where);
    if (times.empty()) throw LoadError(where + ": a channel has no keys");
    // Keeps the indexing below in bounds: 5 rotation keys need exactly 20 floats.
    if (values.size() != times.size() * std::size_t(components))
        throw LoadError(where + ": a channel's values do not match its key times in number");
    for (std::size_t k = 0; k < times.size(); ++k) {
        // Equal neighbouring times pass. The order matters to buildClips, which takes the last
        // key's time as the curve's end.
        if (k > 0 && times[k] < times[k - 1]) throw LoadError(where + ": key times go backwards");
        const float* v = &values[k * std::size_t(components)];
        if (components == 4) {
            // A rotation's key carries only the time; its quaternion sits at the same index in
            // rotations, so the two lists must grow together.
            curve.keys.push_back({times[k], Vec3(0)});
            curve.rotations.push_back(gltf::mirrorZ(v[0], v[1], v[2], v[3]));
        } else {
            const bool position = curve.property == AnimationCurve::Property::Position;
            // Mirroring Z negates a position's third component, (1, 2, 3) to (1, 2, -3), but a
            // scale along an axis is the same in both directions.
            curve.keys.push_back({times[k], Vec3(v[0], v[1], position ? -v[2] : v[2])});
        }
    }
    return curve;
}

ModelClips buildClips(const tinygltf::Model& model, const std::string& where) {
    ModelClips out;
    try {
        const std::vector<int> parents = gltf::nodeParents(model, where);
        for (std::size_t i = 0; i < model.animations.size(); ++i) {
            const tinygltf::Animation& a = model.animations[i];
            // An unnamed clip is called after its index in the file, so the third becomes
            // "animation2".
            const std::string clipName = a.name.empty() ? "animation" + std::to_string(i) : a.name;
            const std::string at = where + " clip '" + clipName + "'";
            auto clip = std::make_shared<AnimationClip>();
            clip->curves.clear();
            float length = 0;
            for (const tinygltf::AnimationChannel& channel : a.channels) {
                if (channel.target_path == "weights") {
                    Log::warning(at + ": morph target weights are not played");
                    continue;
                }
                clip->curves.push_back(readChannel(model, a, channel, parents, at));
                length = std::max(length, clip->curves.back().keys.back().time);
            }
            // A clip whose only key is at 0 would have no length; it gets 1/60 instead.
            clip->length = std::max(length, 1.0f / 60.0f);
            out.names.push_back(clipName);
            out.clips.push_back(std::move(clip));
        }
    } catch (const std::out_of_range&) {
        throw LoadError(where + ": a reference inside the file is out of range");
    }
    return out;
}

std::string describe(std::string_view name) {
    return "model '" + std::string(name) + "'";
}

ModelClips readClips(const std::filesystem::path& file, std::string_view name) {
    const std::string where = describe(name);
    return buildClips(*gltf::readModel(file, name, where), where);
}

// Clips built ahead from a .glb file (a scene's prefetch), until their load takes them.
FileCache<ModelClips>& builtAhead() {
    static FileCache<ModelClips> cache(0, 32);
    return cache;
}

std::shared_ptr<ModelClips> loadModelClips(const std::filesystem::path& file, std::string_view name) {
    if (file.extension() != ".glb") return std::make_shared<ModelClips>(readClips(file, name));
    // Dereferenced and copied, so the caller gets a ModelClips object of its own, apart from the
    // cache's.
    return std::make_shared<ModelClips>(*builtAhead().get(file, [&] { return readClips(file, name); }));
}

// Runs the registration during static initialisation; the bool exists only to give the lambda a
// variable to initialise.
[[maybe_unused]] const bool g_registered = [] {
    Assets::registerLoader<ModelClips>(
        std::function<std::shared_ptr<ModelClips>(const std::filesystem::path&, std::string_view)>(
            loadModelClips),
        LoaderThreads::Any);
    return true;
}();

} // namespace

void gltf::readClipsAhead(const std::filesystem::path& file, std::string_view name, const tinygltf::Model& model) {
    if (model.animations.empty()) return;
    // The lambda holds model and name by reference, so it may run only while both are alive. It
    // builds from the model already parsed instead of reading the file again.
    builtAhead().readAhead(file, [&] { return buildClips(model, describe(name)); });
}

} // namespace eng

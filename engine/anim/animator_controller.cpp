/*
 * Builds animator controllers and animation clips from JSON and registers with Assets the loaders
 * that do so by asset name. A controller load reads the text, parses it as JSON and hands it to
 * AnimatorController::parse, which fills in parameters, then states, then transitions, because
 * conditions refer to parameters and transitions to states by index. Names are turned into indices
 * during that pass, so a misspelt name is a LoadError at load time. Clips are loaded along the
 * way, as states name them.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// A value that is not an object also ends in the LoadError, because contains is false for it. That
// test has to come first: operator[] on a const Json must not be given a missing key.
std::string text(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) throw LoadError(where + ": \"" + key + "\" must be a name");
    return j[key].get<std::string>();
}

// Only a missing key gives the fallback; a key that is present with another type, null included,
// throws.
float number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw LoadError(where + ": \"" + key + "\" must be a number");
    return j[key].get<float>();
}

// "anim/clips/walk.json", or a model's clip by its name in the file: "models/man.glb#Walk".
std::shared_ptr<AnimationClip> loadClipFile(const std::string& name) {
    // The last '#' splits the name, so one inside the path survives: "models/a#b.glb#Walk" gives
    // the file "models/a#b.glb" and the clip "Walk".
    const auto hash = name.rfind('#');
    if (hash == std::string::npos) return Assets::load<AnimationClip>(name);
    const std::string file = name.substr(0, hash), clipName = name.substr(hash + 1);
    auto model = Assets::load<ModelClips>(file);
    if (auto clip = model->find(clipName)) return clip;
    std::string known;
    for (const std::string& n : model->names)
        known += (known.empty() ? "" : ", ") + n;
    throw LoadError("model '" + file + "' has no clip '" + clipName + "' (it has " +
                    (known.empty() ? std::string("none") : known) + ")");
}

// A clip in the controller's "clips": a file name (see loadClipFile), a clip written out, or a
// model's clip with its looping set here: {"source": "models/man.glb#Die", "loop": false}.
std::shared_ptr<AnimationClip> clipFromBody(const Json& body, const std::string& where) {
    if (body.is_string()) return loadClipFile(body.get<std::string>());
    if (body.is_object() && body.contains("source")) {
        if (!body["source"].is_string()) throw LoadError(where + ": \"source\" must name a model's clip");
        // Copied, because the loop flag set below would otherwise change the clip for everyone
        // else holding the pointer that loadClipFile returned. Without a "loop" key the copy keeps
        // the looping of its source.
        auto clip = std::make_shared<AnimationClip>(*loadClipFile(body["source"].get<std::string>()));
        if (body.contains("loop")) {
            if (!body["loop"].is_boolean()) throw LoadError(where + ": \"loop\" must be true or false");
            clip->loop = body["loop"].get<bool>();
        }
        return clip;
    }
    // Anything else, an object without "source" included, is taken as a clip written out in place.
    return std::make_shared<AnimationClip>(AnimationClip::parse(body, where));
}

// The value is of no interest: initialising it runs the lambda, which registers both loaders
// during static initialisation. Each loader turns a JSON syntax error into a LoadError, so that
// the message names the asset.
[[maybe_unused]] const bool g_loaders = [] {
    Assets::registerLoader<AnimatorController>(
        std::function<std::shared_ptr<AnimatorController>(const std::filesystem::path&, std::string_view)>(
            [](const std::filesystem::path&, std::string_view name) {
                std::string where = "animator controller '" + std::string(name) + "'";
                Json j;
                try {
                    j = Json::parse(Assets::readText(name));
                } catch (const Json::exception& e) {
                    throw LoadError(where + ": " + Assets::describeJsonError(e));
                }
                return AnimatorController::parse(j, where);
            }),
        LoaderThreads::Any);
    Assets::registerLoader<AnimationClip>(
        std::function<std::shared_ptr<AnimationClip>(const std::filesystem::path&, std::string_view)>(
            [](const std::filesystem::path&, std::string_view name) {
                std::string where = "animation clip '" + std::string(name) + "'";
                Json j;
                try {
                    j = Json::parse(Assets::readText(name));
                } catch (const Json::exception& e) {
                    throw LoadError(where + ": " + Assets::describeJsonError(e));
                }
                return std::make_shared<AnimationClip>(AnimationClip::parse(j, where));
            }),
        LoaderThreads::Any);
    return true;
}();

} // namespace

// Linear search; parse refuses a second parameter of the same name, so at most one can match in a
// controller it built.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// The -1 for a missing state has the same value as AnimatorTransition::kAnyState, so callers must
// check for it before storing the result as a transition's source.
int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const Json& j, const std::string& where) {
    // Checked before the value() calls below, which throw a JSON type error on anything but an
    // object.
    if (!j.is_object()) throw LoadError(where + ": expected an object");
    auto c = std::make_shared<AnimatorController>();

    for (const auto& p : j.value("parameters", Json::array())) {
        AnimatorParameter param;
        param.name = text(p, "name", where + " parameter");
        std::string type = p.value("type", "float");
        if (type == "float")
            param.type = AnimatorParameter::Type::Float;
        else if (type == "int")
            param.type = AnimatorParameter::Type::Int;
        else if (type == "bool")
            param.type = AnimatorParameter::Type::Bool;
        else if (type == "trigger")
            param.type = AnimatorParameter::Type::Trigger;
        else
            throw LoadError(where + ": parameter '" + param.name + "' has unknown type '" + type + "'");
        // Every type keeps its default in the one float: true is stored as 1, false as 0. Without
        // a "default" it stays 0.
        if (p.contains("default")) {
            const auto& d = p["default"];
            if (d.is_boolean())
                param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (d.is_number())
                param.defaultValue = d.get<float>();
            else
                throw LoadError(where + ": parameter '" + param.name + "' has a bad default " + d.dump());
        }
        // Tested before the push, or the parameter would find itself.
        if (c->findParameter(param.name) >= 0)
            throw LoadError(where + ": parameter '" + param.name + "' twice");
        c->parameters.push_back(std::move(param));
    }

    const Json clips = j.value("clips", Json::object());
    if (!clips.is_object()) throw LoadError(where + ": \"clips\" must map names to clips");
    // Gives the index of a clip, loading it the first time it is asked for. If two states name
    // "walk", the second finds it in clipNames and shares the index and the clip. An entry of
    // "clips" that no state names is never loaded.
    auto clipIndex = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < c->clipNames.size(); ++i)
            if (c->clipNames[i] == name) return int(i);
        std::shared_ptr<AnimationClip> clip;
        // An entry of "clips" wins over reading the name as a file, even if the name ends in .json
        // or holds a '#'.
        if (clips.contains(name)) {
            clip = clipFromBody(clips[name], where + " clip '" + name + "'");
        } else if (name.ends_with(".json") || name.find('#') != std::string::npos) {
            clip = loadClipFile(name);
        } else {
            throw LoadError(where + ": no clip named '" + name + "'");
        }
        // Both lists grow together, and only once the clip has loaded, so clipNames[i] always
        // names clips[i].
        c->clipNames.push_back(name);
        c->clips.push_back(std::move(clip));
        return int(c->clips.size() - 1);
    };

    const Json states = j.value("states", Json::array());
    // Refusing an empty list also keeps defaultState valid when the file does not give one, since
    // it then stays 0, the first state.
    if (!states.is_array() || states.empty())
        throw LoadError(where + ": \"states\" must be a non-empty list");
    for (const auto& s : states) {
        AnimatorState state;
        state.name = text(s, "name", where + " state");
        if (c->findState(state.name) >= 0) throw LoadError(where + ": state '" + state.name + "' twice");
        // A missing or null clip leaves the index at -1, a state that holds the pose.
        if (s.contains("clip") && !s["clip"].is_null())
            state.clip = clipIndex(text(s, "clip", where + " state " + state.name));
        state.speed = number(s, "speed", 1, where + " state " + state.name);
        c->states.push_back(std::move(state));
    }
    if (j.contains("defaultState")) {
        std::string name = text(j, "defaultState", where);
        c->defaultState = c->findState(name);
        if (c->defaultState < 0) throw LoadError(where + ": no state '" + name + "' for \"defaultState\"");
    }

    // Collected apart so that transitions from any state can be put first while each group keeps
    // its file order. Idle -> Walk, any -> Dead, Walk -> Idle in the file becomes any -> Dead,
    // Idle -> Walk, Walk -> Idle.
    std::vector<AnimatorTransition> fromAny, fromStates;
    for (const auto& t : j.value("transitions", Json::array())) {
        AnimatorTransition tr;
        std::string from = text(t, "from", where + " transition");
        std::string to = text(t, "to", where + " transition");
        std::string at = where + " transition " + from + " -> " + to;
        // The word "any" is taken as the wildcard before the states are searched, so a state of
        // that name cannot be given as a source.
        tr.from = from == "any" ? AnimatorTransition::kAnyState : c->findState(from);
        tr.to = c->findState(to);
        // The index alone cannot tell an unknown state from the wildcard, as both are -1, hence
        // the test on the name.
        if (from != "any" && tr.from < 0) throw LoadError(at + ": no state '" + from + "'");
        if (tr.to < 0) throw LoadError(at + ": no state '" + to + "'");
        // A negative duration is raised to 0, which leaves no cross-fade.
        tr.duration = std::max(0.0f, number(t, "duration", 0, at));
        tr.exitTime = number(t, "exitTime", -1, at);
        tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
        for (const auto& cond : t.value("conditions", Json::array())) {
            AnimatorCondition k;
            std::string param = text(cond, "param", at);
            k.parameter = c->findParameter(param);
            if (k.parameter < 0) throw LoadError(at + ": no parameter '" + param + "'");
            auto type = c->parameters[k.parameter].type;
            bool flag = type == AnimatorParameter::Type::Bool || type == AnimatorParameter::Type::Trigger;
            // The default op follows the parameter's type: {"param": "Death"} on a trigger means
            // it is set, and {"param": "Speed", "value": 0.1} on a float means Speed greater than
            // 0.1.
            std::string op = cond.value("op", flag ? "true" : "greater");
            if (op == "true")
                k.op = AnimatorCondition::Op::If;
            else if (op == "false")
                k.op = AnimatorCondition::Op::IfNot;
            else if (op == "greater")
                k.op = AnimatorCondition::Op::Greater;
            else if (op == "less")
                k.op = AnimatorCondition::Op::Less;
            else if (op == "equals")
                k.op = AnimatorCondition::Op::Equals;
            else if (op == "notEquals")
                k.op = AnimatorCondition::Op::NotEquals;
            else
                throw LoadError(at + ": unknown condition op '" + op + "'");
            // These two checks keep op and type matched: bools and triggers get only If or IfNot,
            // floats and ints only the comparisons.
            if (flag && k.op != AnimatorCondition::Op::If && k.op != AnimatorCondition::Op::IfNot)
                throw LoadError(at + ": '" + param + "' is a bool or trigger: use \"true\" or \"false\"");
            if (!flag && (k.op == AnimatorCondition::Op::If || k.op == AnimatorCondition::Op::IfNot))
                throw LoadError(at + ": '" + param +
                                "' is a number: compare it with greater, less or equals");
            // Without a "value" a number is compared with 0.
            k.threshold = number(cond, "value", 0, at);
            tr.conditions.push_back(k);
        }
        (tr.from == AnimatorTransition::kAnyState ? fromAny : fromStates).push_back(std::move(tr));
    }
    c->transitions = std::move(fromAny);
    c->transitions.insert(c->transitions.end(), fromStates.begin(), fromStates.end());
    return c;
}

} // namespace eng

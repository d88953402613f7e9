#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/assets.h"

namespace eng {

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Op { If, IfNot, Greater, Less, Equals, NotEquals };
    int parameter = 0;
    Op op = Op::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions; // all must hold
    float duration = 0;                        // cross-fade, seconds
    float exitTime = -1;                       // in clip lengths since the state began; < 0: none
    bool canTransitionToSelf = false;          // for transitions from any state
};

struct AnimatorState {
    std::string name;
    int clip = -1; // into AnimatorController::clips; -1 holds the pose
    float speed = 1;
};

// The state machine of an animator, from a JSON file under the assets folder (anim/<name>.json):
//   { "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Death", "type": "trigger"} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speed": 1} ],
//     "transitions": [
//       {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": "greater", "value": 0.1}],
//        "duration": 0.2},
//       {"from": "any", "to": "Dead", "conditions": [{"param": "Death"}]} ],
//     "clips": { "idle": { ...AnimationClip... }, "walk": "anim/clips/walk.json",
//                "run": "models/man.glb#Run", "die": {"source": "models/man.glb#Die", "loop": false} } }
// A state's "clip" names an entry of "clips", or directly a clip file ("anim/clips/walk.json") or
// a model's clip ("models/man.glb#Walk": the animation named Walk in that file; it loops unless
// "clips" says otherwise).
// Condition ops: "true" / "false" (bools; triggers are "true"), "greater", "less", "equals", "notEquals".
// A trigger that lets a transition through is used up by it.
class AnimatorController final : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // those from any state first, then in file order
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<std::string> clipNames;
    int defaultState = 0;

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;

    // Throws LoadError naming `where` and the fault.
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& j, const std::string& where);
};

} // namespace eng

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/registration.h"

namespace eng::ui {

// A method wired in a scene: called by name on the first component of the target object that has
// it, with zero or one argument. A call without an argument of its own passes the event's value
// (a slider's new value).
//   { "target": "#hud", "method": "AddCoins", "argument": 5 }
struct PersistentCall {
    SN_RECORD(PersistentCall)
    Ref<GameObject> target;
    std::string method;
    MethodArg argument;
};

// The listeners of a button's click or a slider's change: calls wired in the scene, then listeners
// added in code.
class UiEvent {
public:
    std::vector<PersistentCall> calls;

    int addListener(std::function<void(const MethodArg&)> listener);
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners();
    void invoke(const MethodArg& value = {});

private:
    std::vector<std::pair<int, std::function<void(const MethodArg&)>>> listeners_;
    int nextId_ = 1;
};

// Calls a method by name on the first component of the object that has it; GameObject's own
// "SetActive" (bool) is understood too. Logs an error naming the object when nothing has it.
bool callOnObject(GameObject& target, const std::string& method, const MethodArg& argument);

} // namespace eng::ui

namespace eng {

template <> struct FieldTraits<MethodArg> {
    static void load(const Json& j, MethodArg& v, LoadContext& ctx);
};

template <> struct FieldTraits<ui::UiEvent> {
    static void load(const Json& j, ui::UiEvent& v, LoadContext& ctx) {
        FieldTraits<std::vector<ui::PersistentCall>>::load(j, v.calls, ctx);
    }
    static void remap(ui::UiEvent& v, const RefRemap& map) {
        FieldTraits<std::vector<ui::PersistentCall>>::remap(v.calls, map);
    }
};

} // namespace eng

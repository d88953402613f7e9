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
    void invoke(const MethodArg& value = {});

private:
    std::vector<std::pair<int, std::function<void(const MethodArg&)>>> listeners_;
    int nextId_ = 1;
};

// Calls a method by name on the first component of the object that has it; GameObject's own
// "SetActive" (bool) is understood too. Logs an error naming the object when nothing has it.
bool callOnObject(GameObject& target, const std::string& method, const MethodArg& argument);
// Whether callOnObject could find the method on that object.
bool hasMethod(const GameObject& target, std::string_view method);
// Whether a call's own argument (none passes the event's value) suits that method.
bool argumentFits(const GameObject& target, std::string_view method, const MethodArg& argument);

} // namespace eng::ui

namespace eng {

template <> struct FieldTraits<MethodArg> {
    static void load(const Json& j, MethodArg& v, LoadContext& ctx);
};

template <> struct FieldTraits<ui::UiEvent> {
    // A call to a method that no component of its target has is a load error.
    static void load(const Json& j, ui::UiEvent& v, LoadContext& ctx) {
        FieldTraits<std::vector<ui::PersistentCall>>::load(j, v.calls, ctx);
        ui::UiEvent* event = &v;
        ctx.defer([event, &ctx] { // after the targets are resolved
            for (const ui::PersistentCall& call : event->calls)
                if (GameObject* target = call.target.get()) {
                    if (!ui::hasMethod(*target, call.method))
                        ctx.fail("no component of '" + target->name + "' has a method " + call.method);
                    if (!ui::argumentFits(*target, call.method, call.argument))
                        ctx.fail("the argument of " + target->name + "." + call.method +
                                 " does not fit the method");
                }
        });
    }
    static void remap(ui::UiEvent& v, const RefRemap& map) {
        FieldTraits<std::vector<ui::PersistentCall>>::remap(v.calls, map);
    }
};

} // namespace eng

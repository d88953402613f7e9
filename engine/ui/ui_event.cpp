/*
 * Loads and runs UI events: each event first calls the methods wired in the scene, by name, then
 * the listeners added in code. invoke() resolves each wired call's target and hands it to
 * callOnObject(), which finds the method, converts the argument and calls it. hasMethod() and
 * argumentFits() make the same lookup without calling, so that a scene's wiring can be checked at
 * load.
 */
#include "engine/ui/ui_event.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_reading.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace eng {

// The JSON type picks the alternative. Integers are tested first because is_number() is true for
// them too: 5 loads as an int, 5.0 as a float. Null leaves the argument empty, and invoke() then
// passes the event's value instead.
void FieldTraits<MethodArg>::load(const Json& j, MethodArg& v, LoadContext& ctx) {
    if (j.is_null())
        v = std::monostate{};
    else if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer())
        v = static_cast<int>(
            loadNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true, ctx));
    else if (j.is_number())
        v = static_cast<float>(
            loadNumber(j, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), false, ctx));
    else if (j.is_string())
        v = j.get<std::string>();
    else
        ctx.fail("expected a number, true or false, or a string, got " + describeJson(j));
}

} // namespace eng

namespace eng::ui {

SN_REGISTER_RECORD(PersistentCall) {
    r.field("target", &PersistentCall::target);
    r.field("method", &PersistentCall::method);
    r.field("argument", &PersistentCall::argument);
}

int UiEvent::addListener(std::function<void(const MethodArg&)> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

// Wrapped so that both kinds of listener share one list and one sequence of ids.
int UiEvent::addListener(std::function<void()> listener) {
    return addListener([l = std::move(listener)](const MethodArg&) { l(); });
}

void UiEvent::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void UiEvent::invoke(const MethodArg& value) {
    for (const PersistentCall& call : calls) {
        GameObject* target = call.target.get();
        // A missing target skips only this call; the later ones still run.
        if (!target) {
            Log::warning("A UI event's target for " + call.method + " is missing.");
            continue;
        }
        // The call's own argument wins: one wired with 5 passes 5 whatever the slider's value is.
        callOnObject(*target, call.method,
                     std::holds_alternative<std::monostate>(call.argument) ? value : call.argument);
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i].second(value);
}

bool hasMethod(const GameObject& target, std::string_view method) {
    if (method == "SetActive") return true;
    for (auto& c : target.components())
        if (c->classInfo().findMethod(method)) return true;
    return false;
}

bool argumentFits(const GameObject& target, std::string_view method, const MethodArg& argument) {
    if (std::holds_alternative<std::monostate>(argument)) return true;
    MethodArg converted;
    for (auto& c : target.components())
        if (const MethodInfo* m = c->classInfo().findMethod(method))
            return m->arg == ArgKind::None || convertMethodArg(argument, m->arg, converted);
    // An unknown method passes here, since hasMethod() already reports it.
    return method != "SetActive" || convertMethodArg(argument, ArgKind::Bool, converted);
}

bool callOnObject(GameObject& target, const std::string& method, const MethodArg& argument) {
    for (auto& c : target.components()) {
        // A component about to be destroyed is passed over, so a later one with the same method
        // can take the call.
        if (c->destroyRequested()) continue;
        if (const MethodInfo* m = c->classInfo().findMethod(method)) {
            MethodArg converted;
            // A method without an argument ignores the event's value.
            const MethodArg& arg = m->arg == ArgKind::None ? MethodArg{} : argument;
            if (!convertMethodArg(arg, m->arg, converted)) {
                Log::error("UI call " + target.name + "." + method + ": the argument does not fit.");
                return false;
            }
            m->call(c.get(), converted);
            return true;
        }
    }
    // Reached only when no component took the call, so a component's own SetActive comes before
    // the object's.
    if (method == "SetActive") {
        MethodArg on;
        if (convertMethodArg(argument, ArgKind::Bool, on)) {
            target.setActive(std::get<bool>(on));
            return true;
        }
    }
    Log::error("UI call: no component of " + target.name + " has a method " + method + ".");
    return false;
}

} // namespace eng::ui

/*
 * Builds a ClassInfo for each registered class and adds it to the TypeRegistry before main() runs.
 * A macro defines staticClass(), a static bool whose initialiser starts the registration, and the
 * header of a function whose body the user writes in braces. That body receives a ClassBuilder
 * `r`, whose field() and method() wrap member pointers in functions taking void*, so loaders and
 * callers need not know the class. The builder itself is empty: everything goes into the one
 * ClassInfo that info() holds per class.
 */
#pragma once

// Registering a class's fields and methods, in its .cpp:
//
//   SN_REGISTER_COMPONENT(Door, eng::Component) {
//       r.field("openAngle", &Door::openAngle);
//       r.method("Toggle", &Door::Toggle);
//   }
//
// and for a data record (a struct with SN_RECORD(T) in its body):
//
//   SN_REGISTER_RECORD(TaskObjective) { r.field("text", &TaskObjective::text); }
//
// A number field may declare the values it takes, checked on load: r.field("copies", &Pool::copies,
// eng::FieldRange{1, 32}).

#include <cstdio>
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/reflection.h"

// Only declares staticClass(); SN_REGISTER_RECORD in a .cpp defines it. The semicolon is already
// included.
#define SN_RECORD(T) static const ::eng::ClassInfo& staticClass();

#define SN_CAT_(a, b) a##b
#define SN_CAT(a, b) SN_CAT_(a, b)

// `T` is also turned into text for the registered name, and unqualifiedName() strips its
// namespace. The names built from __LINE__ allow several registrations in one .cpp, each on its
// own line.
#define SN_REGISTER_COMPONENT(T, Base)                                                                       \
    const ::eng::ClassInfo& T::staticClass() {                                                               \
        return ::eng::ClassBuilder<T>::info();                                                               \
    }                                                                                                        \
    static void SN_CAT(snReflect_, __LINE__)(::eng::ClassBuilder<T> & r);                                    \
    [[maybe_unused]] static const bool SN_CAT(snRegistered_, __LINE__) =                                     \
        ::eng::ClassBuilder<T>::registerComponent<Base>(#T, &SN_CAT(snReflect_, __LINE__));                  \
    static void SN_CAT(snReflect_, __LINE__)([[maybe_unused]] ::eng::ClassBuilder<T> & r)

// Records get neither a base nor a `create` function, so a field search covers just the record's
// own fields.
#define SN_REGISTER_RECORD(T)                                                                                \
    const ::eng::ClassInfo& T::staticClass() {                                                               \
        return ::eng::ClassBuilder<T>::info();                                                               \
    }                                                                                                        \
    static void SN_CAT(snReflect_, __LINE__)(::eng::ClassBuilder<T> & r);                                    \
    [[maybe_unused]] static const bool SN_CAT(snRegistered_, __LINE__) =                                     \
        ::eng::ClassBuilder<T>::registerRecord(#T, &SN_CAT(snReflect_, __LINE__));                           \
    static void SN_CAT(snReflect_, __LINE__)([[maybe_unused]] ::eng::ClassBuilder<T> & r)

// Names of an enumeration's values, for files: SN_REGISTER_ENUM(KeyCode, {{"Space", int(KeyCode::Space)},
// ...})
#define SN_REGISTER_ENUM(E, ...)                                                                             \
    [[maybe_unused]] static const bool SN_CAT(snEnum_, __LINE__) =                                           \
        (::eng::EnumNames::add(typeid(E), __VA_ARGS__), true);

namespace eng {

// The smallest and largest value a number field takes from a file.
struct FieldRange {
    // Both ends are allowed: FieldRange{1, 32} takes 1 and 32.
    double min;
    double max;
};

// The class name without its namespace: "Quillstep::PlayerController" -> "PlayerController".
std::string unqualifiedName(const char* name);

template <class C> class ClassBuilder {
public:
    // Fields and methods receive the object as void*: a Component* for components (so that
    // classes with several bases are adjusted correctly), the record's own address otherwise.
    static C* self(void* o) {
        // A void* may only be cast back to the type it was made from. If the Component part starts
        // 16 bytes into C, the second cast moves the pointer back by 16; a direct cast to C* would
        // miss that.
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(o));
        else
            return static_cast<C*>(o);
    }
    static const C* self(const void* o) { return self(const_cast<void*>(o)); }

    static ClassInfo& info() {
        // Made on first use and never moved, so its address can be handed out before the class is
        // registered; until then its lists are empty.
        static ClassInfo i;
        return i;
    }

    // A hook the class names as Component's own is inherited, not overridden. One it overrides
    // where it cannot be named from here (privately) counts as overridden.
    static unsigned frameHooksOf() {
        using Hook = void (Component::*)();
        unsigned hooks = 0;
        // The type of &C::onFixedUpdate names the class that declares it: Component when
        // inherited, C or a base in between when overridden. A failed or inaccessible lookup
        // leaves the requirement unmet, which sets the bit.
        if (!requires { requires std::is_same_v<decltype(&C::onFixedUpdate), Hook>; })
            hooks |= kFixedUpdateHook;
        if (!requires { requires std::is_same_v<decltype(&C::onUpdate), Hook>; }) hooks |= kUpdateHook;
        if (!requires { requires std::is_same_v<decltype(&C::onLateUpdate), Hook>; })
            hooks |= kLateUpdateHook;
        // A class overriding only onUpdate gives 2; one with onLateUpdate as well gives 2 | 4 = 6.
        return hooks;
    }

    template <class Base> static bool registerComponent(const char* name, void (*reflect)(ClassBuilder&)) {
        ClassInfo& i = info();
        i.name = unqualifiedName(name);
        // A class registered with itself as Base is the root. Linking it to itself would make
        // findField() loop forever on an unknown name. The base is reached through a function,
        // called later, so the order in which .cpp files initialise does not matter.
        if constexpr (!std::is_same_v<Base, C>) i.base = [] { return &Base::staticClass(); };
        // Abstract classes, and those without a default constructor, keep an empty `create`: they
        // can serve as bases but cannot be made by name.
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            i.create = []() -> Component* { return new C(); };
        i.frameHooks = frameHooksOf();
        ClassBuilder b;
        reflect(b);
        // Comes last: add() files the class under `name`, and by now its fields and methods are
        // complete.
        TypeRegistry::add(&i);
        // The value only gives the macro's static bool something to be initialised with.
        return true;
    }

    static bool registerRecord(const char* name, void (*reflect)(ClassBuilder&)) {
        ClassInfo& i = info();
        i.name = unqualifiedName(name);
        ClassBuilder b;
        reflect(b);
        TypeRegistry::add(&i);
        return true;
    }

    template <class F> ClassBuilder& field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.load = [member](void* o, const Json& j, LoadContext& ctx) { loadField(j, self(o)->*member, ctx); };
        // Plain assignment: references to objects are copied as they are and need `remap`
        // afterwards.
        f.copy = [member](void* d, const void* s) { self(d)->*member = self(s)->*member; };
        if constexpr (HasRemap<F>::value)
            f.remap = [member](void* o, const RefRemap& m) { FieldTraits<F>::remap(self(o)->*member, m); };
        f.asset = AssetFieldType<F>::get();
        info().fields.push_back(std::move(f));
        return *this;
    }

    template <class F> ClassBuilder& field(const char* name, F C::*member, FieldRange range) {
        // bool counts as arithmetic in C++, so it has to be excluded by name.
        static_assert(std::is_arithmetic_v<F> && !std::is_same_v<F, bool>, "a range is for number fields");
        field(name, member);
        // field() has just appended the entry, so back() is this field. Only its `load` is
        // replaced; copy, remap and asset stay.
        info().fields.back().load = [member, range](void* o, const Json& j, LoadContext& ctx) {
            // Loads into a local first, so that a value out of range leaves the object's member
            // unchanged.
            F value{};
            loadField(j, value, ctx);
            if (!(static_cast<double>(value) >= range.min && static_cast<double>(value) <= range.max)) {
                char text[96];
                std::snprintf(text, sizeof text, "%g is out of range (from %g to %g)",
                              static_cast<double>(value), range.min, range.max);
                ctx.fail(text);
            }
            self(o)->*member = value;
        };
        return *this;
    }

    ClassBuilder& method(const char* name, void (C::*fn)()) {
        info().methods.push_back(
            {name, ArgKind::None, [fn](void* o, const MethodArg&) { (self(o)->*fn)(); }});
        return *this;
    }
    // Chosen for methods with one parameter. Decay makes `const std::string&` count as
    // std::string.
    template <class A> ClassBuilder& method(const char* name, void (C::*fn)(A)) {
        using V = std::decay_t<A>;
        MethodInfo m;
        m.name = name;
        // Every other type is labelled String, but std::get<V> below compiles only for types
        // MethodArg holds, so a double parameter is a compile error.
        if constexpr (std::is_same_v<V, int>)
            m.arg = ArgKind::Int;
        else if constexpr (std::is_same_v<V, float>)
            m.arg = ArgKind::Float;
        else if constexpr (std::is_same_v<V, bool>)
            m.arg = ArgKind::Bool;
        else
            m.arg = ArgKind::String;
        // std::get throws when the argument holds another type, so callers convert it with
        // convertMethodArg() to the kind in `arg` first.
        m.call = [fn](void* o, const MethodArg& a) {
            if constexpr (std::is_same_v<V, std::string>)
                (self(o)->*fn)(std::get<std::string>(a));
            else
                (self(o)->*fn)(std::get<V>(a));
        };
        info().methods.push_back(std::move(m));
        return *this;
    }
};

} // namespace eng

#pragma once

// How each field type is read from scene and data files, copied, and remapped when a template is
// copied. Add a specialisation of FieldTraits for a new field type.
//
// Every component's .cpp includes this through registration.h, so the JSON library stays out of it:
// the templates here only route a value to the loaders of reflection.cpp, which read the JSON once
// for each kind of field (a number, a name, a string, a list, ...).

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/reflection.h"
#include "engine/math/rotation.h"
#include "engine/math/types.h"

namespace eng {

class Prefabs; // engine/core/prefabs.h

template <class T, class Enable = void> struct FieldTraits; // load(json, T&, ctx); remap(T&, remap) optional

// ---- names of enumerations, for files that spell values by name --------------------------------
class EnumNames {
public:
    static void add(const std::type_info& type, std::vector<std::pair<std::string, int>> names);
    // The value of a name, or false if the enumeration has no such name.
    static bool lookup(const std::type_info& type, std::string_view name, int& value);
    static std::string nameOf(const std::type_info& type, int value);
    // Whether the enumeration has a name for the value (false for one with no names registered).
    static bool hasValue(const std::type_info& type, int value);
};

// Numbers are range-checked against the field's type: a whole-number field takes only whole
// numbers it can hold (3 or 3.0, not 2.5 or 1e20), a float field only numbers a float can hold.
double loadNumber(const Json& j, double min, double max, bool whole, LoadContext& ctx);
bool loadBool(const Json& j, LoadContext& ctx);
// The value of an enumeration field, written by name or as a number the enumeration has a name for.
int loadEnumValue(const Json& j, const std::type_info& type, LoadContext& ctx);
// A text naming something (an object, an asset): false for null, a load error unless a string.
// `expected` describes the text for the message: "an asset path".
bool loadOptionalText(const Json& j, std::string& text, const char* expected, LoadContext& ctx);
// The length of a list, a load error unless the value is one; and its elements.
std::size_t loadListSize(const Json& j, LoadContext& ctx);
const Json& listElement(const Json& list, std::size_t i);

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            v = loadBool(j, ctx);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= 4, "64-bit integer fields would lose precision through a double");
            v = static_cast<T>(loadNumber(j, static_cast<double>(std::numeric_limits<T>::min()),
                                          static_cast<double>(std::numeric_limits<T>::max()), true, ctx));
        } else {
            v = static_cast<T>(loadNumber(j, -static_cast<double>(std::numeric_limits<T>::max()),
                                          static_cast<double>(std::numeric_limits<T>::max()), false, ctx));
        }
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& ctx) {
        v = static_cast<T>(loadEnumValue(j, typeid(T), ctx));
    }
};

template <> struct FieldTraits<std::string> {
    static void load(const Json& j, std::string& v, LoadContext& ctx);
};

void loadFloats(const Json& j, float* out, int n, LoadContext& ctx);

template <> struct FieldTraits<Vec2> {
    static void load(const Json& j, Vec2& v, LoadContext& ctx) { loadFloats(j, &v.x, 2, ctx); }
};
template <> struct FieldTraits<Vec3> {
    static void load(const Json& j, Vec3& v, LoadContext& ctx) { loadFloats(j, &v.x, 3, ctx); }
};
template <> struct FieldTraits<Vec4> {
    static void load(const Json& j, Vec4& v, LoadContext& ctx) { loadFloats(j, &v.x, 4, ctx); }
};
// Rotations are written as Euler angles in degrees.
template <> struct FieldTraits<Quat> {
    static void load(const Json& j, Quat& v, LoadContext& ctx) {
        Vec3 e;
        loadFloats(j, &e.x, 3, ctx);
        v = math::fromEuler(e);
    }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldTraits<Color> { static void load(const Json& j, Color& v, LoadContext& ctx); };

// ---- references to objects and components ------------------------------------------------------
// Written "#id" or "#id/Child/Path" for an object of the same file, or "prefab:path.json" for a
// template. A component reference names the object; the first component of the field's type on
// it is taken.
GameObject* resolveObjectRef(const std::string& text,
                             const std::function<GameObject*(std::string_view)>& find, LoadContext& ctx);

template <class T> struct FieldTraits<Ref<T>> {
    static void load(const Json& j, Ref<T>& v, LoadContext& ctx) {
        std::string text;
        if (!loadOptionalText(j, text, "a reference \"#id\"", ctx)) {
            v = nullptr;
            return;
        }
        auto find = ctx.findObject;
        Ref<T>* slot = &v;
        ctx.defer([slot, text, find, &ctx] {
            GameObject* o = resolveObjectRef(text, find, ctx);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = o;
            } else {
                T* c = o->getComponent<T>();
                if (!c)
                    ctx.fail("'" + text + "' has no component of the field's type " + T::staticClass().name);
                *slot = c;
            }
        });
    }
    static void remap(Ref<T>& v, const RefRemap& map) {
        if (T* p = v.get()) v = static_cast<T*>(map(p));
    }
};

// ---- assets ------------------------------------------------------------------------------------
template <class T> struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void load(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        std::string path;
        if (!loadOptionalText(j, path, "an asset path", ctx)) {
            v.reset();
            return;
        }
        try {
            v = Assets::load<T>(path);
        } catch (const LoadError& e) {
            ctx.fail(e.what());
        }
    }
};

// The type of asset a field of type T names (an asset, or a list of them), or null.
template <class T> struct AssetFieldType {
    static const std::type_info* get() { return nullptr; }
};
template <class T>
requires std::is_base_of_v<Asset, T>
struct AssetFieldType<std::shared_ptr<T>> {
    static const std::type_info* get() { return &typeid(T); }
};
template <class T> struct AssetFieldType<std::vector<T>> : AssetFieldType<T> {};

// ---- lists -------------------------------------------------------------------------------------
template <class T> struct HasRemap {
    template <class U>
    static auto test(int)
        -> decltype(FieldTraits<U>::remap(std::declval<U&>(), std::declval<const RefRemap&>()),
                    std::true_type{});
    template <class> static std::false_type test(...);
    static constexpr bool value = decltype(test<T>(0))::value;
};

template <class T> struct FieldTraits<std::vector<T>> {
    static void load(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        const std::size_t n = loadListSize(j, ctx);
        v.clear();
        v.resize(n); // sized once: deferred references keep element addresses
        for (std::size_t i = 0; i < n; ++i)
            FieldTraits<T>::load(listElement(j, i), v[i], ctx);
    }
    static void remap(std::vector<T>& v, const RefRemap& map) {
        if constexpr (HasRemap<T>::value)
            for (auto& e : v)
                FieldTraits<T>::remap(e, map);
    }
};

// ---- data records (structs declaring SN_RECORD) -----------------------------------------------
template <class T>
concept Record = requires {
    { T::staticClass() } -> std::same_as<const ClassInfo&>;
}
&&!std::is_base_of_v<Component, T>;

void loadRecordFields(const ClassInfo& info, void* object, const Json& j, LoadContext& ctx);
void remapRecordFields(const ClassInfo& info, void* object, const RefRemap& map);

template <Record T> struct FieldTraits<T> {
    static void load(const Json& j, T& v, LoadContext& ctx) {
        loadRecordFields(T::staticClass(), &v, j, ctx);
    }
    static void remap(T& v, const RefRemap& map) { remapRecordFields(T::staticClass(), &v, map); }
};

// If the value is a string "data:path.json", reads that data file under the assets folder and
// loads the value from it with `load`; false for any other value.
using ErasedLoad = void (*)(const Json& j, void* value, LoadContext& ctx);
bool loadFromDataFile(const Json& j, void* value, ErasedLoad load, LoadContext& ctx);

// Loads any field value; a string "data:path.json" in place of a non-text value is read from that
// data file.
template <class T> void loadField(const Json& j, T& v, LoadContext& ctx) {
    if constexpr (!std::is_same_v<T, std::string>) {
        ErasedLoad load = [](const Json& data, void* value, LoadContext& c) {
            FieldTraits<T>::load(data, *static_cast<T*>(value), c);
        };
        if (loadFromDataFile(j, &v, load, ctx)) return;
    }
    FieldTraits<T>::load(j, v, ctx);
}

} // namespace eng

#include "engine/core/layers.h"

namespace eng {
// Layer masks: a list of layer names, or the bits as a number.
template <> struct FieldTraits<LayerMask> {
    static void load(const Json& j, LayerMask& v, LoadContext& ctx);
};
} // namespace eng

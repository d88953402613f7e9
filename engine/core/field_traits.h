#pragma once

// How each field type is read from scene and data files, copied, and remapped when a template is
// copied. Add a specialisation of FieldTraits for a new field type.

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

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
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.fail("expected true or false, got " + j.dump());
            v = j.get<bool>();
        } else {
            if (!j.is_number()) ctx.fail("expected a number, got " + j.dump());
            v = j.get<T>();
        }
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<int>());
        } else if (j.is_string()) {
            int value = 0;
            if (!EnumNames::lookup(typeid(T), j.get<std::string>(), value))
                ctx.fail("unknown value '" + j.get<std::string>() + "'");
            v = static_cast<T>(value);
        } else {
            ctx.fail("expected a name or a number, got " + j.dump());
        }
    }
};

template <> struct FieldTraits<std::string> {
    static void load(const Json& j, std::string& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) ctx.fail("expected a string, got " + j.dump());
        v = j.get<std::string>();
    }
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
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.fail("expected a reference \"#id\", got " + j.dump());
        std::string text = j.get<std::string>();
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
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected an asset path, got " + j.dump());
        try {
            v = Assets::load<T>(j.get<std::string>());
        } catch (const LoadError& e) {
            ctx.fail(e.what());
        }
    }
};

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
        if (!j.is_array()) ctx.fail("expected a list, got " + j.dump());
        v.clear();
        v.resize(j.size()); // sized once: deferred references keep element addresses
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldTraits<T>::load(j[i], v[i], ctx);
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

// Loads any field value; a string "data:path.json" in place of a non-text value is read from that
// data file under the assets folder.
template <class T> void loadField(const Json& j, T& v, LoadContext& ctx) {
    if constexpr (!std::is_same_v<T, std::string>) {
        if (j.is_string() && j.get_ref<const std::string&>().starts_with("data:")) {
            std::string name = j.get<std::string>().substr(5);
            Json data;
            try {
                data = Json::parse(Assets::readText(name));
            } catch (const Json::exception& e) {
                ctx.fail("data file '" + name + "': " + Assets::describeJsonError(e));
            } catch (const LoadError& e) {
                ctx.fail(e.what());
            }
            std::string file = ctx.file;
            ctx.file = name;
            FieldTraits<T>::load(data, v, ctx);
            ctx.file = file;
            return;
        }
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

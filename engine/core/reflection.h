#pragma once

// Run-time type information for components and data records: fields by name (for scene and
// data files, and for copying templates) and public methods by name (for delayed calls, UI
// controls and events wired in scene files).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Component;
class Object;
class LoadContext;

using Json = nlohmann::json;

// The one argument a method called by name may take.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

// Maps objects of a template to the matching objects of its copy.
using RefRemap = std::function<Object*(Object*)>;

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load; // throws LoadError
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void* object, const RefRemap& remap)> remap; // empty for fields holding no refs
    // The type of asset the field names (an asset, or a list of them), null for any other field: a
    // scene read ahead makes its assets before the scene loads.
    const std::type_info* asset = nullptr;
};

enum class ArgKind { None, Int, Float, Bool, String };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* object, const MethodArg& arg)> call;
};

// The every-frame hooks of a component, as bits.
enum FrameHooks : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

struct ClassInfo {
    std::string name;
    const ClassInfo* (*base)() = nullptr;
    std::function<Component*()> create; // set for component classes
    // Which of the every-frame hooks a component class overrides (bits of FrameHooks), so that the
    // world calls each only where it does something. All, until the class is registered.
    unsigned frameHooks = ~0u;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view field) const;
    const MethodInfo* findMethod(std::string_view method) const;
    // Every field of this class and its bases, bases first.
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class TypeRegistry {
public:
    static void add(ClassInfo* info);
    static const ClassInfo* find(std::string_view name);
};

// Converts a method argument to the kind a method takes; false if it cannot.
bool convertMethodArg(const MethodArg& in, ArgKind kind, MethodArg& out);

} // namespace eng

/*
 * Keeps the run-time tables of classes and enumerations and turns JSON values into C++ ones.
 * Registration fills the tables; later loadRecordFields() walks a JSON object, finds the FieldInfo
 * for each key along the class's base chain and calls its load, which may come back here for
 * numbers, enumerations, colours or references. The LoadContext passed along holds the current
 * file and field path. The loaders rely on ctx.fail() throwing: the code after it assumes the
 * check has passed.
 */
#include "engine/core/reflection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/json_reading.h"
#include "engine/core/prefabs.h"
#include "engine/core/registration.h"

namespace eng {

// Searches from the class itself towards its root, so a field hides one of the same name in a
// base. The result points into the `fields` vector and holds only until another field is added
// there.
const FieldInfo* ClassInfo::findField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base ? c->base() : nullptr)
        for (const FieldInfo& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base ? c->base() : nullptr)
        for (const MethodInfo& m : c->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// Recurses to the root before calling `fn`. A name declared at two levels is visited twice,
// whereas findField() gives only the most derived one.
void ClassInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base()->forEachField(fn);
    for (const FieldInfo& f : fields)
        fn(f);
}

namespace {
// A function-local static is built on first use. Registrations run while other .cpp files' statics
// are still being initialised, when a plain global map might not exist yet.
std::map<std::string, ClassInfo*, std::less<>>& classes() {
    static std::map<std::string, ClassInfo*, std::less<>> m;
    return m;
}
} // namespace

// Keeps the pointer, not a copy, so `info` must live as long as the registry. Adding the same
// ClassInfo twice does nothing. Thrown during static initialisation, the error ends the program
// before main() starts.
void TypeRegistry::add(ClassInfo* info) {
    auto [at, added] = classes().try_emplace(info->name, info);
    // Scene files name classes without their namespace: a second class of that name would take
    // the first one's place in every scene.
    if (!added && at->second != info) throw std::logic_error("a second class is registered as " + info->name);
}

const ClassInfo* TypeRegistry::find(std::string_view name) {
    auto& m = classes();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// When it returns false, `out` keeps its old value.
bool convertMethodArg(const MethodArg& in, ArgKind kind, MethodArg& out) {
    switch (kind) {
    case ArgKind::None:
        // A method without a parameter accepts whatever was passed and drops it.
        out = std::monostate{};
        return true;
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&in)) return out = *i, true;
        // Only a float with no fraction becomes an int: 3.0 gives 3, while 2.5 is refused rather
        // than rounded.
        if (auto* f = std::get_if<float>(&in); f && std::floor(*f) == *f)
            return out = static_cast<int>(*f), true;
        return false;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&in)) return out = *f, true;
        if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
        return false;
    case ArgKind::Bool:
        // Numbers do not stand in for true and false: an int 1 is refused.
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        return false;
    case ArgKind::String:
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    }
    // Reached only when `kind` holds a value outside the enumeration.
    return false;
}

std::string unqualifiedName(const char* name) {
    std::string_view n(name);
    auto pos = n.rfind("::");
    return std::string(pos == std::string_view::npos ? n : n.substr(pos + 2));
}

// ---- enumerations ------------------------------------------------------------------------------
namespace {
std::map<std::type_index, std::vector<std::pair<std::string, int>>>& enums() {
    static std::map<std::type_index, std::vector<std::pair<std::string, int>>> m;
    return m;
}
} // namespace

// A second call for the same type replaces its names instead of adding to them.
void EnumNames::add(const std::type_info& type, std::vector<std::pair<std::string, int>> names) {
    enums()[type] = std::move(names);
}

bool EnumNames::lookup(const std::type_info& type, std::string_view name, int& value) {
    auto it = enums().find(type);
    if (it == enums().end()) return false;
    for (auto& [n, v] : it->second)
        if (n == name) return value = v, true;
    return false;
}

// With two names for one value, the one listed first wins. An unknown type or value comes back as
// its digits, such as "7".
std::string EnumNames::nameOf(const std::type_info& type, int value) {
    auto it = enums().find(type);
    if (it != enums().end())
        for (auto& [n, v] : it->second)
            if (v == value) return n;
    return std::to_string(value);
}

bool EnumNames::hasValue(const std::type_info& type, int value) {
    auto it = enums().find(type);
    if (it == enums().end()) return false;
    for (auto& [n, v] : it->second)
        if (v == value) return true;
    return false;
}

// ---- value types -------------------------------------------------------------------------------
double loadNumber(const Json& j, double min, double max, bool whole, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number, got " + describeJson(j));
    double v = 0;
    // Unsigned and signed integers are read through their own 64-bit types, so that a value above
    // the signed maximum does not turn negative on its way to double.
    if (j.is_number_unsigned())
        v = static_cast<double>(j.get<std::uint64_t>());
    else if (j.is_number_integer())
        v = static_cast<double>(j.get<std::int64_t>());
    else
        v = j.get<double>();
    if (whole && std::floor(v) != v) ctx.fail("expected a whole number, got " + describeJson(j));
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(v >= min && v <= max)) {
        char range[96];
        std::snprintf(range, sizeof range, whole ? "from %.0f to %.0f" : "from %g to %g", min, max);
        ctx.fail("the number " + describeJson(j) + " is out of range (" + range + ")");
    }
    return v;
}

bool loadBool(const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, got " + describeJson(j));
    return j.get<bool>();
}

int loadEnumValue(const Json& j, const std::type_info& type, LoadContext& ctx) {
    int value = 0;
    if (j.is_string()) {
        if (!EnumNames::lookup(type, j.get_ref<const std::string&>(), value))
            ctx.fail("unknown value " + describeJson(j));
    } else if (j.is_number()) {
        // The int limits passed here make the cast safe from overflow.
        value = static_cast<int>(
            loadNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true, ctx));
        // Only listed values pass, so flags cannot be combined: with 1 and 2 registered, 3 is
        // refused.
        if (!EnumNames::hasValue(type, value)) ctx.fail("no value of the enumeration is " + describeJson(j));
    } else {
        ctx.fail("expected a name or a number, got " + describeJson(j));
    }
    return value;
}

void FieldTraits<std::string>::load(const Json& j, std::string& v, LoadContext& ctx) {
    // Null means an empty string here, while loadOptionalText() reports it by returning false and
    // leaves its text alone.
    if (j.is_null()) {
        v.clear();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a string, got " + describeJson(j));
    v = j.get<std::string>();
}

bool loadOptionalText(const Json& j, std::string& text, const char* expected, LoadContext& ctx) {
    if (j.is_null()) return false;
    if (!j.is_string()) ctx.fail(std::string("expected ") + expected + ", got " + describeJson(j));
    text = j.get<std::string>();
    return true;
}

std::size_t loadListSize(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list, got " + describeJson(j));
    return j.size();
}

// Indexing a const list does not check bounds: `i` must be below the size loadListSize() returned.
const Json& listElement(const Json& list, std::size_t i) {
    return list[i];
}

// Lets a value live in a file of its own: "data:items.json" loads items.json into `value`. False
// means `j` is no such reference and the caller must read it itself. `value` must point to the
// type that `load` expects.
bool loadFromDataFile(const Json& j, void* value, ErasedLoad load, LoadContext& ctx) {
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("data:")) return false;
    std::string name = j.get<std::string>().substr(5);
    Json data;
    try {
        data = parseDataJson(Assets::readText(name), "data file '" + name + "'");
    } catch (const LoadError& e) {
        // Failing again through `ctx` ties a missing or malformed file to the field that named it.
        ctx.fail(e.what());
    }
    std::string file = ctx.file;
    // While the nested load runs, the context names the data file, so that its errors point there
    // and not at the file holding the reference.
    ctx.file = name;
    load(data, value, ctx);
    ctx.file = file;
    return true;
}

// `out` must have room for `n` floats. The limits refuse numbers a float cannot hold, such as
// 1e39.
void loadFloats(const Json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.fail("expected a list of " + std::to_string(n) + " numbers, got " + describeJson(j));
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<float>(loadNumber(j[i], -std::numeric_limits<float>::max(),
                                               std::numeric_limits<float>::max(), false, ctx));
}

void FieldTraits<Color>::load(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                unsigned long bits = std::stoul(s.substr(1), nullptr, 16);
                // Six digits get an opaque alpha appended, so both forms unpack alike: "#ff8000"
                // becomes ff8000ff, giving red 1, green 128/255, blue 0 and alpha 1.
                if (s.size() == 7) bits = (bits << 8) | 0xff;
                v = Color{((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f,
                          ((bits >> 8) & 0xff) / 255.0f, (bits & 0xff) / 255.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        ctx.fail("expected a colour \"#rrggbb\", got " + describeJson(j));
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.fail("expected a colour [r, g, b, a], got " + describeJson(j));
    // Alpha starts at 1 and keeps that value when the list has only three numbers.
    float c[4] = {1, 1, 1, 1};
    loadFloats(j.size() == 3 ? Json::array({j[0], j[1], j[2]}) : j, c, static_cast<int>(j.size()), ctx);
    v = Color{c[0], c[1], c[2], c[3]};
}

GameObject* resolveObjectRef(const std::string& text,
                             const std::function<GameObject*(std::string_view)>& find, LoadContext& ctx) {
    GameObject* o = nullptr;
    if (text.starts_with("#")) {
        // Without a `find` function, "#id" references cannot be resolved and end in the "names no
        // object" failure below.
        if (find) o = find(std::string_view(text).substr(1));
    } else if (text.starts_with("prefab:")) {
        try {
            o = Prefabs::load(text.substr(7));
        } catch (const LoadError& e) {
            ctx.fail(e.what());
        }
    } else {
        ctx.fail("a reference is \"#id\" or \"prefab:path\", got '" + text + "'");
    }
    if (!o) ctx.fail("reference '" + text + "' names no object");
    return o;
}

// Only the keys present in `j` are loaded; the other fields keep the values `object` already has.
void loadRecordFields(const ClassInfo& info, void* object, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected a " + info.name + " record, got " + describeJson(j));
    std::string outer = ctx.field;
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = info.findField(key);
        // Extends the path before the key is checked, so that an unknown key is named too. Inside
        // "reward", the key "count" gives "reward.count".
        ctx.field = outer.empty() ? key : outer + "." + key;
        if (!f) ctx.fail("unknown field of " + info.name);
        f->load(object, value, ctx);
    }
    ctx.field = outer;
}

// Runs after the fields were copied from a template, when references in the copy still lead to the
// template's objects. Fields without references have an empty `remap`, and calling an empty
// std::function would throw.
void remapRecordFields(const ClassInfo& info, void* object, const RefRemap& map) {
    info.forEachField([&](const FieldInfo& f) {
        if (f.remap) f.remap(object, map);
    });
}

} // namespace eng

namespace eng {
void FieldTraits<LayerMask>::load(const Json& j, LayerMask& v, LoadContext& ctx) {
    if (j.is_number()) {
        // The upper limit is 2^32 - 1, all 32 bits set.
        v.bits = static_cast<std::uint32_t>(loadNumber(j, 0, 4294967295.0, true, ctx));
        return;
    }
    if (!j.is_array()) ctx.fail("expected a list of layer names, got " + describeJson(j));
    // Clears the mask first, so the list replaces the old layers and an empty list selects none.
    v.bits = 0;
    for (auto& n : j) {
        int layer = n.is_string() ? Layers::nameToLayer(n.get<std::string>()) : -1;
        if (layer < 0) ctx.fail("unknown layer " + describeJson(n));
        // Layers 0 and 3 give 1 | 8 = 9; a name listed twice changes nothing.
        v.bits |= 1u << layer;
    }
}
} // namespace eng

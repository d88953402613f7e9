/*
 * Builds trees of game objects from JSON documents, for scenes and for templates.
 * SceneFile::load() takes its document from a cache that readAhead() may have filled on a worker
 * thread, while Prefabs::load() parses a template once and keeps its tree. Both end in a Parser,
 * which reads an object, then its components, then its children, and notes the place it has
 * reached in a LoadContext so that a failure can name it. Ids go into an IdScope as the objects
 * are made, and runDeferred() comes last, when the scope is full.
 */
#include "engine/core/scene_file.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/field_traits.h"
#include "engine/core/file_cache.h"
#include "engine/core/json_reading.h"
#include "engine/core/layers.h"
#include "engine/core/load_context.h"
#include "engine/core/prefabs.h"
#include "engine/math/rotation.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Object ids of one file (a scene, or one use of a template inside it).
struct IdScope {
    // Does not own the objects: the trees do, and the pointers hold while a tree grows because its
    // elements are unique_ptrs.
    std::map<std::string, GameObject*, std::less<>> ids;

    // "door/Hinge/Handle" is cut at the first slash: "door" is looked up as an id, and
    // "Hinge/Handle" is searched for below that object. Without a slash the whole text is the id.
    // An unknown id or path gives null. A leading "#" is not stripped here, so it must be gone
    // already.
    GameObject* find(std::string_view ref) const {
        auto slash = ref.find('/');
        auto it = ids.find(ref.substr(0, slash));
        if (it == ids.end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        Transform* t = it->second->transform()->find(ref.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
};

// With an `outer` context, a file that cannot be read is reported at the place that names it;
// without one, the LoadError goes to the caller unchanged.
Json readJson(std::string_view path, const LoadContext* outer) {
    try {
        return parseDataJson(Assets::readText(path), path);
    } catch (const LoadError& e) {
        if (outer) outer->fail(e.what());
        throw;
    }
}

// Far deeper than any scene's hierarchy (a handful of levels), counted across templates.
constexpr int kMaxObjectDepth = 64;

// Any type error that slips past the loader's own checks is still a load error at the place where
// it happened, never an escape of the JSON library's own exception.
template <class F> auto guarded(LoadContext& ctx, F&& body) {
    try {
        return body();
    } catch (const Json::exception& e) {
        // The places in `ctx` are put back by plain statements, which an exception skips, so it
        // still names the innermost object and field here.
        ctx.fail(std::string("the value has the wrong type: ") + e.what());
    }
}

// Reads one document, with every template used inside it. A failure leaves depth_ and inProgress_
// as they stood, so each parse makes a Parser of its own. The code after a ctx_.fail() counts on
// it not returning.
class Parser {
public:
    explicit Parser(LoadContext& ctx) : ctx_(ctx) {}

    // Parses one object and its children into `tree`; returns the object.
    GameObject* object(const Json& spec, const std::shared_ptr<IdScope>& scope, Transform* parent,
                       ObjectTree& tree) {
        if (!spec.is_object()) ctx_.fail("an object must be a JSON object, got " + describeJson(spec));
        // Levels 0 to 63 pass. A template's root counts as one level below the object that uses
        // it: a top-level object is at 0, its child at 1, and if that child has a "prefab", the
        // template's root is read at 2.
        if (depth_ >= kMaxObjectDepth)
            ctx_.fail("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");

        static const std::set<std::string, std::less<>> keys = {"id",    "name",       "prefab",   "active",
                                                                "tag",   "layer",      "position", "rotation",
                                                                "scale", "components", "children", "comment"};
        std::string savedObject = ctx_.object;
        // Until the object has a name of its own, errors name where it stands.
        ctx_.object =
            savedObject.empty() ? "(an object at the top level)" : "(a child of '" + savedObject + "')";
        ctx_.component.clear();
        ctx_.field.clear();
        auto requireText = [&](const char* key) {
            if (spec.contains(key) && !spec[key].is_string())
                ctx_.fail(std::string("\"") + key + "\" must be text, got " + describeJson(spec[key]));
        };
        requireText("id");
        // Set before "name" is checked, so that an error about the name can already give the id.
        if (spec.contains("id")) ctx_.object = spec["id"].get<std::string>();
        requireText("name");
        std::string id = spec.value("id", std::string());
        std::string label = spec.value("name", id.empty() ? std::string("GameObject") : id);
        ctx_.object = label;
        ctx_.component.clear();
        ctx_.field.clear();
        for (auto& [k, v] : spec.items())
            if (!keys.count(k)) ctx_.fail("unknown key '" + k + "'");

        GameObject* o = nullptr;
        bool fromTemplate = spec.contains("prefab");
        if (fromTemplate) {
            if (!spec["prefab"].is_string()) ctx_.fail("\"prefab\" must be a path");
            o = instanceOf(spec["prefab"].get<std::string>(), parent, tree);
            // An object with an id but no "name" keeps the name its template gave it; the label
            // then serves error messages only.
            if (spec.contains("name")) o->name = label;
        } else {
            auto owned = std::make_unique<GameObject>(label);
            o = owned.get();
            if (parent) o->transform()->setParent(parent, false);
            // An object goes into the tree before its children, so the first element is the root.
            // instanceOf() and Prefabs::load() rely on that.
            tree.push_back(std::move(owned));
        }
        // The id belongs to the file that uses the template, not to the template's own scope, so a
        // scene can refer to the instance's root. It is entered before the components and children
        // are read, which makes a repeat further down an error too.
        if (!id.empty()) {
            if (scope->ids.count(id)) ctx_.fail("the id '" + id + "' is used twice");
            scope->ids[id] = o;
        }

        if (spec.contains("active")) {
            if (!spec["active"].is_boolean()) ctx_.fail("\"active\" must be true or false");
            o->setActive(spec["active"].get<bool>());
        }
        if (spec.contains("tag")) {
            if (!spec["tag"].is_string()) ctx_.fail("\"tag\" must be text");
            o->tag = spec["tag"].get<std::string>();
        }
        if (spec.contains("layer")) {
            const Json& l = spec["layer"];
            // Anything but text or a whole number becomes -1 and fails the range check below. The
            // check is made in 64 bits, before the cast to int: 4294967297 is refused instead of
            // wrapping to layer 1.
            std::int64_t layer = l.is_string() ? Layers::nameToLayer(l.get<std::string>())
                                               : (l.is_number_integer() ? l.get<std::int64_t>() : -1);
            if (layer < 0 || layer >= Layers::kCount) ctx_.fail("unknown layer " + describeJson(l));
            o->setLayer(static_cast<int>(layer));
        }
        Transform* t = o->transform();
        if (spec.contains("position")) {
            Vec3 p;
            // Writes three floats starting at x, so Vec3 has to keep x, y and z side by side in
            // that order. The same holds for rotation and scale.
            loadFloats(spec["position"], &p.x, 3, ctx_);
            t->setLocalPosition(p);
        }
        if (spec.contains("rotation")) {
            Vec3 e;
            loadFloats(spec["rotation"], &e.x, 3, ctx_);
            t->setLocalRotation(math::fromEuler(e));
        }
        if (spec.contains("scale")) {
            Vec3 s;
            loadFloats(spec["scale"], &s.x, 3, ctx_);
            t->setLocalScale(s);
        }

        // Set only now because reading a template above points the context at other scopes. The
        // function shares ownership of the scope, so a copy of it still finds its ids after the
        // parser has moved on.
        ctx_.findObject = [scope](std::string_view ref) { return scope->find(ref); };
        if (spec.contains("components")) {
            const Json& list = spec["components"];
            if (!list.is_array()) ctx_.fail("\"components\" must be a list");
            for (const Json& c : list)
                component(c, o, fromTemplate);
        }
        if (spec.contains("children")) {
            const Json& list = spec["children"];
            if (!list.is_array()) ctx_.fail("\"children\" must be a list");
            for (const Json& c : list) {
                ++depth_;
                object(c, scope, t, tree);
                --depth_;
                ctx_.object = label;
                ctx_.findObject = [scope](std::string_view ref) { return scope->find(ref); };
            }
        }
        ctx_.object = savedObject;
        ctx_.component.clear();
        return o;
    }

private:
    // Finds or adds the component an entry speaks of, then loads its fields into it.
    void component(const Json& spec, GameObject* o, bool fromTemplate) {
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
            ctx_.fail("a component needs a \"type\", got " + describeJson(spec));
        std::string type = spec["type"].get<std::string>();
        ctx_.component = type;
        ctx_.field.clear();
        for (auto& [k, v] : spec.items())
            if (k != "type" && k != "fields" && k != "enabled" && k != "comment")
                ctx_.fail("unknown key '" + k + "'");
        const ClassInfo* info = TypeRegistry::find(type);
        if (!info) ctx_.fail("unknown component type");
        Component* c = nullptr;
        // An object has its Transform from the start, so this entry sets fields on it and never
        // adds one.
        if (type == "Transform") {
            c = o->transform();
        } else if (fromTemplate) {
            // Takes the first component of exactly this type; a derived type does not match. Two
            // "DoorInteractable" entries on a template instance therefore both set the same
            // component, while on a plain object they add two.
            for (auto& existing : o->components())
                if (&existing->classInfo() == info) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            if (!info->create) ctx_.fail("the component type cannot be added (it is abstract)");
            c = o->addComponent(*info);
        }
        if (spec.contains("enabled")) {
            if (!spec["enabled"].is_boolean()) ctx_.fail("\"enabled\" must be true or false");
            c->setEnabled(spec["enabled"].get<bool>());
        }
        if (spec.contains("fields")) {
            const Json& fields = spec["fields"];
            if (!fields.is_object()) ctx_.fail("\"fields\" must be an object");
            // The JSON library keeps an object's keys sorted, so fields load in alphabetical
            // order, whatever order the file has them in.
            for (auto& [name, value] : fields.items()) {
                ctx_.field = name;
                const FieldInfo* f = info->findField(name);
                if (!f) ctx_.fail("unknown field");
                f->load(c, value, ctx_);
            }
        }
        ctx_.field.clear();
        ctx_.component.clear();
    }

    // Builds one use of a template straight into the caller's tree, under `parent`. Each use has
    // its own IdScope, so two doors from one file do not clash over the ids inside it.
    GameObject* instanceOf(const std::string& path, Transform* parent, ObjectTree& tree) {
        // Holds the templates open from here up to the document's top. If a.json uses b.json and
        // b.json uses a.json, the set is {a, b} when a.json is asked for again, and the load
        // fails. Using one template twice side by side is fine, as its path is erased after each
        // use.
        if (inProgress_.count(path)) ctx_.fail("the template '" + path + "' contains itself");
        Json doc = readJson(path, &ctx_);
        inProgress_.insert(path);
        // From here errors name the template's file; the caller's place is put back once the
        // template is read.
        std::string savedFile = ctx_.file;
        std::string savedObject = ctx_.object;
        auto savedFind = ctx_.findObject;
        ctx_.file = path;
        auto scope = std::make_shared<IdScope>();
        // The template's root will land at this index: with three objects already in the tree it
        // is tree[3], and its children follow.
        std::size_t first = tree.size();
        ++depth_;
        object(doc, scope, parent, tree);
        --depth_;
        GameObject* root = tree[first].get();
        ctx_.file = savedFile;
        ctx_.object = savedObject;
        ctx_.findObject = savedFind;
        inProgress_.erase(path);
        return root;
    }

    LoadContext& ctx_;
    std::set<std::string, std::less<>> inProgress_;
    int depth_ = 0; // of the object being read, below the file's top level
};

void checkFormat(const Json& doc, LoadContext& ctx) {
    if (!doc.is_object()) ctx.fail("the file must hold a JSON object");
    // A document without a "format" is accepted; only one that gives something other than 1 is
    // refused.
    if (doc.contains("format") && doc["format"] != 1)
        ctx.fail("unsupported format " + describeJson(doc["format"]));
}

std::vector<ObjectTree> parseScene(const Json& doc, LoadContext& ctx) {
    checkFormat(doc, ctx);
    for (auto& [k, v] : doc.items())
        if (k != "format" && k != "objects" && k != "name" && k != "comment")
            ctx.fail("unknown key '" + k + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.fail("a scene needs an \"objects\" list");
    Parser parser(ctx);
    // One scope for all top-level objects: their ids must differ, and they can refer to each other
    // although each gets a tree of its own.
    auto scope = std::make_shared<IdScope>();
    std::vector<ObjectTree> trees;
    for (const Json& spec : doc["objects"]) {
        ObjectTree tree;
        parser.object(spec, scope, nullptr, tree);
        trees.push_back(std::move(tree));
    }
    // Has to wait for the last object, since a component may refer to an id that stands further
    // down in the file.
    ctx.runDeferred();
    return trees;
}
} // namespace

namespace {
// Scene documents read ahead, each kept until its load asks for it.
FileCache<Json>& sceneDocuments() {
    static FileCache<Json> cache(0, 4);
    return cache;
}
} // namespace

std::vector<ObjectTree> SceneFile::load(std::string_view path) {
    bool readHere = false;
    // The key is the resolved path, the same one readAhead() uses, so a document read ahead is
    // found here and the lambda does not run.
    const std::shared_ptr<const Json> doc = sceneDocuments().get(Assets::resolve(path), [&] {
        readHere = true;
        return readJson(path, nullptr);
    });
    // The slow reads start on other threads while this one parses; a document read ahead started
    // them when it was read.
    if (readHere) AssetPrefetch::forDocument(*doc);
    return parse(*doc, std::string(path));
}

void SceneFile::readAhead(std::string_view path, AssetPrefetch::Done done) {
    AssetPrefetch::ahead(
        [name = std::string(path)] {
            return sceneDocuments().readAhead(Assets::resolve(name), [&] { return readJson(name, nullptr); });
        },
        std::move(done));
}

std::vector<ObjectTree> SceneFile::parse(const Json& doc, const std::string& fileName) {
    LoadContext ctx;
    ctx.file = fileName;
    return guarded(ctx, [&] { return parseScene(doc, ctx); });
}

// The document's object is the root and comes first in the returned tree. Its ids stay private to
// this parse.
ObjectTree SceneFile::parseTemplate(const Json& doc, const std::string& fileName) {
    LoadContext ctx;
    ctx.file = fileName;
    return guarded(ctx, [&] {
        checkFormat(doc, ctx);
        Parser parser(ctx);
        auto scope = std::make_shared<IdScope>();
        ObjectTree tree;
        parser.object(doc, scope, nullptr, tree);
        ctx.runDeferred();
        return tree;
    });
}

// ---- templates ---------------------------------------------------------------------------------
namespace {
// `trees` owns the templates' objects. `loading` holds the names whose load() has not finished,
// which catches a nested load() of the same name; the Parser's own set sees only "prefab" keys
// within one document.
struct PrefabCache {
    std::map<std::string, ObjectTree, std::less<>> trees;
    std::set<std::string, std::less<>> loading;
};
PrefabCache& prefabCache() {
    static PrefabCache c;
    return c;
}
} // namespace

// The returned root stays owned by the cache and is valid until clear(). Later calls with the same
// name give the same object.
GameObject* Prefabs::load(std::string_view name) {
    auto& cache = prefabCache();
    if (auto it = cache.trees.find(name); it != cache.trees.end()) return it->second[0].get();
    if (cache.loading.count(name)) throw LoadError("template '" + std::string(name) + "' refers to itself");
    cache.loading.insert(std::string(name));
    try {
        ObjectTree tree = SceneFile::parseTemplate(readJson(name, nullptr), std::string(name));
        cache.loading.erase(cache.loading.find(name));
        GameObject* root = tree[0].get();
        cache.trees.emplace(std::string(name), std::move(tree));
        return root;
    } catch (...) {
        // A failed parse caches nothing, and taking the name off lets the next call read the file
        // again instead of reporting a self-reference.
        cache.loading.erase(cache.loading.find(name));
        throw;
    }
}

// Destroys the cached objects, so roots handed out by load() must not be used afterwards.
void Prefabs::clear() {
    prefabCache().trees.clear();
}

} // namespace eng

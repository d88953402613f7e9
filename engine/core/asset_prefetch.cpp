#include "engine/core/asset_prefetch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_reading.h"
#include "engine/core/reflection.h"

namespace eng {

namespace {

struct Kind {
    std::string extension;
    AssetPrefetch::Prefetcher prefetcher;
};

struct State {
    std::mutex mutex;
    std::vector<Kind> kinds;
    std::vector<std::thread> workers;
};

State& state() {
    static State s;
    return s;
}

// The kind a file is of, by its name's ending; -1 for none.
int kindOf(const std::vector<Kind>& kinds, std::string_view file) {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (file.size() > kinds[i].extension.size() && file.ends_with(kinds[i].extension)) return int(i);
    return -1;
}

// An asset a component names, by the type its field loads.
struct TypedName {
    std::type_index type;
    std::string name;
};

// Every string of a document, and of the prefabs it names (each read once, their own prefabs too,
// down to a depth no real scene nests to: the files are untrusted). With `typed`, also the assets
// each component names, by its fields' types.
class NameScan {
public:
    NameScan(const std::vector<Kind>& kinds, bool typed) : kinds_(kinds), typed_(typed) {}

    void document(const Json& doc, int depth = 0) {
        if (doc.is_string()) return name(doc.get_ref<const std::string&>(), depth);
        if (doc.is_object()) {
            if (const auto t = doc.find("prefab"); t != doc.end() && t->is_string()) {
                // An object made from a template: what the template names is the scene's too.
                const std::string& file = t->get_ref<const std::string&>();
                if (!file.starts_with("prefab:")) prefab(file, depth);
            }
            if (typed_) component(doc);
        }
        if (doc.is_object() || doc.is_array())
            for (const Json& item : doc)
                document(item, depth);
    }

    std::vector<std::pair<int, std::string>> found; // kind, file
    std::vector<std::vector<TypedName>> components;

private:
    static constexpr int kMaxPrefabDepth = 16;

    void prefab(const std::string& file, int depth) {
        if (depth >= kMaxPrefabDepth || !prefabs_.insert(file).second) return;
        try {
            document(parseDataJson(Assets::readText(file), file), depth + 1);
        } catch (const std::exception&) {
            // The prefab's own load reports it.
        }
    }

    void name(const std::string& text, int depth) {
        if (text.starts_with("prefab:")) return prefab(text.substr(7), depth);
        const std::string file(Assets::fileOf(text));
        if (const int k = kindOf(kinds_, file); k >= 0 && files_.insert(file).second)
            found.emplace_back(k, file);
    }

    // A component entry, { "type": ..., "fields": { ... } }: the assets its fields name.
    void component(const Json& entry) {
        const auto type = entry.find("type");
        const auto fields = entry.find("fields");
        if (type == entry.end() || !type->is_string() || fields == entry.end() || !fields->is_object())
            return;
        const ClassInfo* info = TypeRegistry::find(type->get_ref<const std::string&>());
        if (!info) return;
        std::vector<TypedName> names;
        for (const auto& [key, value] : fields->items()) {
            const FieldInfo* field = info->findField(key);
            if (!field || !field->asset) continue;
            const auto add = [&](const Json& v) {
                if (v.is_string()) names.push_back({*field->asset, v.get<std::string>()});
            };
            if (value.is_array())
                for (const Json& v : value)
                    add(v);
            else
                add(value);
        }
        if (!names.empty()) components.push_back(std::move(names));
    }

    const std::vector<Kind>& kinds_;
    const bool typed_;
    std::set<std::string> prefabs_, files_;
};

// The files of one document, shared by a few workers while the loading thread reads the scene,
// and the assets its components name (to make, for a scene read ahead).
struct Work {
    std::vector<Kind> kinds;
    std::vector<std::pair<int, std::string>> files;
    std::vector<std::vector<TypedName>> components;
    std::atomic<std::size_t> next = 0;

    std::size_t workers() const {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        return std::min<std::size_t>({cores - 1, 4, files.size()});
    }
    void run() {
        for (std::size_t n; (n = next++) < files.size();) {
            const auto& [kind, file] = files[n];
            try {
                kinds[std::size_t(kind)].prefetcher(file);
            } catch (...) {
                // The load that asks for the file reports what is wrong with it.
            }
        }
    }
};

// Null when the document names nothing to read (no file of a kind with a prefetcher and, with
// `typed`, no asset of a component).
std::shared_ptr<Work> workFor(const Json& doc, bool typed) {
    State& s = state();
    std::vector<Kind> kinds;
    {
        std::lock_guard lock(s.mutex);
        kinds = s.kinds;
    }
    if (kinds.empty() && !typed) return nullptr;
    NameScan scan(kinds, typed);
    scan.document(doc);
    if (scan.found.empty() && scan.components.empty()) return nullptr;
    auto work = std::make_shared<Work>();
    work->kinds = std::move(kinds);
    work->files = std::move(scan.found);
    work->components = std::move(scan.components);
    return work;
}

// The assets of each component, made after the files they come from were read.
SceneAhead make(const Work& work) {
    SceneAhead made;
    for (const std::vector<TypedName>& names : work.components) {
        std::vector<std::shared_ptr<Asset>> assets;
        for (const TypedName& n : names)
            if (std::shared_ptr<Asset> asset = Assets::makeAhead(n.type, n.name))
                assets.push_back(std::move(asset));
        if (!assets.empty()) made.components.push_back(std::move(assets));
    }
    return made;
}

} // namespace

void AssetPrefetch::registerKind(std::string extension, Prefetcher prefetcher) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (Kind& k : s.kinds)
        if (k.extension == extension) {
            k.prefetcher = std::move(prefetcher);
            return;
        }
    s.kinds.push_back({std::move(extension), std::move(prefetcher)});
}

void AssetPrefetch::forDocument(const Json& doc) {
    wait();
    const std::shared_ptr<Work> work = workFor(doc, false);
    if (!work) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < work->workers(); ++i)
        s.workers.emplace_back([work] { work->run(); });
}

void AssetPrefetch::ahead(DocumentRead read, Done done) {
    // No wait for an earlier prefetch here: this returns at once, and the caches the prefetchers
    // read into never read a file twice. The next forDocument() or wait() joins this one.
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.workers.emplace_back([read = std::move(read), done = std::move(done)] {
        std::shared_ptr<const Json> doc;
        std::shared_ptr<Work> work;
        try {
            doc = read();
            if (doc) work = workFor(*doc, true);
        } catch (...) {
            return;
        }
        if (!doc) return;
        SceneAhead made;
        if (work) {
            std::vector<std::thread> helpers;
            for (std::size_t i = 1; i < work->workers(); ++i)
                helpers.emplace_back([work] { work->run(); });
            work->run();
            for (std::thread& t : helpers)
                t.join();
            made = make(*work);
        }
        made.doc = std::move(doc);
        if (done) done(made);
    });
}

void AssetPrefetch::wait() {
    State& s = state();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(s.mutex);
        workers.swap(s.workers);
    }
    for (std::thread& t : workers)
        t.join();
}

} // namespace eng

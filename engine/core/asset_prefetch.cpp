#include "engine/core/asset_prefetch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_reading.h"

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

// Every string of a document, and of the prefabs it names (each read once, their own prefabs too,
// down to a depth no real scene nests to: the files are untrusted).
class NameScan {
public:
    explicit NameScan(const std::vector<Kind>& kinds) : kinds_(kinds) {}

    void document(const Json& doc, int depth = 0) {
        if (doc.is_string()) return name(doc.get_ref<const std::string&>(), depth);
        if (doc.is_object())
            if (const auto t = doc.find("prefab"); t != doc.end() && t->is_string()) {
                // An object made from a template: what the template names is the scene's too.
                const std::string& file = t->get_ref<const std::string&>();
                if (!file.starts_with("prefab:")) prefab(file, depth);
            }
        if (doc.is_object() || doc.is_array())
            for (const Json& item : doc)
                document(item, depth);
    }

    std::vector<std::pair<int, std::string>> found; // kind, file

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

    const std::vector<Kind>& kinds_;
    std::set<std::string> prefabs_, files_;
};

// The files of one document, shared by a few workers while the loading thread reads the scene.
struct Work {
    std::vector<Kind> kinds;
    std::vector<std::pair<int, std::string>> files;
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

// Null when the document names no file of a kind with a prefetcher.
std::shared_ptr<Work> workFor(const Json& doc) {
    State& s = state();
    std::vector<Kind> kinds;
    {
        std::lock_guard lock(s.mutex);
        kinds = s.kinds;
    }
    if (kinds.empty()) return nullptr;
    NameScan scan(kinds);
    scan.document(doc);
    if (scan.found.empty()) return nullptr;
    auto work = std::make_shared<Work>();
    work->kinds = std::move(kinds);
    work->files = std::move(scan.found);
    return work;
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
    const std::shared_ptr<Work> work = workFor(doc);
    if (!work) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < work->workers(); ++i)
        s.workers.emplace_back([work] { work->run(); });
}

void AssetPrefetch::ahead(DocumentRead read) {
    // No wait for an earlier prefetch here: this returns at once, and the caches the prefetchers
    // read into never read a file twice. The next forDocument() or wait() joins this one.
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.workers.emplace_back([read = std::move(read)] {
        std::shared_ptr<Work> work;
        try {
            if (const std::shared_ptr<const Json> doc = read()) work = workFor(*doc);
        } catch (...) {
            return;
        }
        if (!work) return;
        std::vector<std::thread> helpers;
        for (std::size_t i = 1; i < work->workers(); ++i)
            helpers.emplace_back([work] { work->run(); });
        work->run();
        for (std::thread& t : helpers)
            t.join();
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

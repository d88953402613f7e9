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
        if (doc.is_object() || doc.is_array())
            for (const Json& item : doc)
                document(item, depth);
    }

    std::vector<std::pair<int, std::string>> found; // kind, file

private:
    static constexpr int kMaxPrefabDepth = 16;

    void name(const std::string& text, int depth) {
        if (text.starts_with("prefab:")) {
            const std::string prefab = text.substr(7);
            if (depth >= kMaxPrefabDepth || !prefabs_.insert(prefab).second) return;
            try {
                document(parseDataJson(Assets::readText(prefab), prefab), depth + 1);
            } catch (const std::exception&) {
                // The prefab's own load reports it.
            }
            return;
        }
        const std::string file(Assets::fileOf(text));
        if (const int k = kindOf(kinds_, file); k >= 0 && files_.insert(file).second)
            found.emplace_back(k, file);
    }

    const std::vector<Kind>& kinds_;
    std::set<std::string> prefabs_, files_;
};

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
    State& s = state();
    std::vector<Kind> kinds;
    {
        std::lock_guard lock(s.mutex);
        kinds = s.kinds;
    }
    if (kinds.empty()) return;
    NameScan scan(kinds);
    scan.document(doc);
    if (scan.found.empty()) return;

    // A few workers share the list while the loading thread reads the scene.
    struct Work {
        std::vector<Kind> kinds;
        std::vector<std::pair<int, std::string>> files;
        std::atomic<std::size_t> next = 0;
    };
    auto work = std::make_shared<Work>();
    work->kinds = std::move(kinds);
    work->files = std::move(scan.found);
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({cores - 1, 4, work->files.size()});
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < workers; ++i)
        s.workers.emplace_back([work] {
            for (std::size_t n; (n = work->next++) < work->files.size();) {
                const auto& [kind, file] = work->files[n];
                try {
                    work->kinds[std::size_t(kind)].prefetcher(file);
                } catch (...) {
                    // The load that asks for the file reports what is wrong with it.
                }
            }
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

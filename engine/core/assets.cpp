#include "engine/core/assets.h"

#include <fstream>
#include <sstream>

#include "engine/core/load_context.h"

namespace eng {

namespace {
struct AssetState {
    std::filesystem::path root = "assets";
    std::map<std::type_index, Assets::AnyLoader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
AssetState& state() {
    static AssetState s;
    return s;
}
} // namespace

void Assets::setRoot(std::filesystem::path root) {
    state().root = std::move(root);
    clearCache();
}

const std::filesystem::path& Assets::root() {
    return state().root;
}

void Assets::registerAny(std::type_index type, AnyLoader loader) {
    state().loaders[type] = std::move(loader);
}

std::shared_ptr<Asset> Assets::loadAny(std::type_index type, std::string_view name) {
    auto& s = state();
    auto key = std::make_pair(type, std::string(name));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end())
        throw LoadError("asset '" + std::string(name) + "': no loader for its type " + type.name());
    std::filesystem::path file = isBuiltin(name) ? std::filesystem::path() : resolve(name);
    if (!isBuiltin(name) && !std::filesystem::exists(file))
        throw LoadError("asset '" + std::string(name) + "': file not found");
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second(file, name);
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        throw LoadError("asset '" + std::string(name) + "': " + e.what());
    }
    if (!asset) throw LoadError("asset '" + std::string(name) + "': could not be loaded");
    asset->name = std::string(name);
    s.cache.emplace(std::move(key), asset);
    return asset;
}

void Assets::clearCache() {
    state().cache.clear();
}

std::string Assets::readText(std::string_view name) {
    std::ifstream in(resolve(name), std::ios::binary);
    if (!in) throw LoadError("asset '" + std::string(name) + "': file not found");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace eng

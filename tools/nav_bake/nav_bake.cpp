// nav_bake --assets DIR --scene NAME
//
// Loads a scene headless, bakes its navigation mesh from its walkable geometry and writes it to
// the file its NavMeshSurface's `bakedFile` names under the assets folder, so the game loads it
// at start instead of baking. Exit status 0 when written, 1 when the mesh cannot be baked or
// written, 2 for a bad command line, 3 when the scene cannot be loaded.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr, "usage: nav_bake --assets DIR --scene NAME\n");
    return 2;
}

// The output stays inside the assets folder, as every reference a scene makes must.
bool insideAssets(const std::string& name) {
    const fs::path normal = fs::path(name).lexically_normal();
    return !name.empty() && !fs::path(name).has_root_path() && !normal.empty() && *normal.begin() != "..";
}

} // namespace

int main(int argc, char** argv) {
    std::string assets, scene;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--assets")
            assets = argv[++i];
        else if (arg == "--scene")
            scene = argv[++i];
        else
            return usage();
    }
    if (assets.empty() || scene.empty()) return usage();

    eng::Log::setEchoToStderr(true);
    eng::AudioSystem::setBackend(eng::AudioBackend::Silent);
    eng::EngineConfig config;
    config.assetsDir = assets;
    config.headless = true;
    eng::Engine engine(config);
    if (!engine.scenes().loadNow(scene)) return 3;

    const auto* surface = engine.world().findObjectOfType<eng::NavMeshSurface>();
    if (!surface || surface->bakedFile.empty() || !insideAssets(surface->bakedFile)) {
        std::fprintf(stderr,
                     "nav_bake: scene '%s' has no NavMeshSurface with a bakedFile inside the assets folder\n",
                     scene.c_str());
        return 1;
    }
    eng::NavSystem* nav = eng::system<eng::NavSystem>();
    if (!nav || !nav->bakeFromScene()) return 1;
    const fs::path out = fs::path(assets) / surface->bakedFile;
    std::error_code error;
    fs::create_directories(out.parent_path(), error);
    if (!nav->mesh().save(out)) {
        std::fprintf(stderr, "nav_bake: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return 0;
}

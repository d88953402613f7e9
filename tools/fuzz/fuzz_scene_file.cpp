// A scene file as the game reads it: from the assets folder, through the JSON parser and the
// scene loader. Every failure must be a LoadError.

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/scene_file.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine();
    fuzz::write(fuzz::assets() / "scenes/fuzz.json", data, size);
    try {
        auto trees = eng::SceneFile::load("scenes/fuzz.json");
    } catch (const eng::LoadError&) {
    }
    eng::Assets::clearCache();
    return 0;
}

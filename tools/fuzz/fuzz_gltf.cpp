// A glTF model, text (.gltf) or binary (.glb, when the input starts with its magic), loaded as a
// mesh through the assets folder; a buffer file beside it can be named by its URI.

#include <cstring>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/render/mesh.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine();
    static const bool buffer = [] {
        const std::uint8_t bytes[64] = {0, 0, 0, 0, 0, 0, 0x80, 0x3f};
        fuzz::write(fuzz::assets() / "models/buffer.bin", bytes, sizeof bytes);
        return true;
    }();
    (void)buffer;
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::string name = binary ? "models/fuzz.glb" : "models/fuzz.gltf";
    fuzz::write(fuzz::assets() / name, data, size);
    try {
        auto mesh = eng::Assets::load<eng::Mesh>(name);
    } catch (const eng::LoadError&) {
    }
    eng::Assets::clearCache();
    return 0;
}

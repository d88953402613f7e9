// A baked navigation mesh file: checked, and when it passes, queried as the agents query it.

#include <span>
#include <string>

#include "engine/nav/nav_mesh.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::NavMesh mesh;
    std::string error;
    if (!mesh.load(std::span<const unsigned char>(data, size), error)) return 0;
    const eng::Vec3 reach(2, 4, 2);
    eng::Vec3 p;
    for (const eng::Vec3& at : {eng::Vec3(0, 0, 0), eng::Vec3(1, 0, 1), eng::Vec3(-3, 1, 2)})
        (void)mesh.nearest(at, reach, p);
    (void)mesh.connected({-3, 0, -3}, {3, 0, 3}, reach);
    return 0;
}

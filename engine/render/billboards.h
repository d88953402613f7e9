#pragma once

#include <span>
#include <vector>

#include "engine/math/types.h"

namespace eng {

struct Billboard {
    Vec3 position; // world
    float size;    // world units across
    Color color;
};

// Anything that has particles to draw (a particle system) hands them to the renderer through
// this: each frame the renderer asks every registered source for its billboards and draws them as
// camera-facing soft round sprites, blended additively or by alpha.
class BillboardSource {
public:
    enum class BlendMode { Alpha, Additive };

    virtual ~BillboardSource() { unregisterSource(); }
    virtual std::span<const Billboard> billboards() const = 0;
    virtual BlendMode billboardBlend() const { return BlendMode::Additive; }
    // The layer of the source's object, for cameras' culling masks.
    virtual int billboardLayer() const { return 0; }

    static const std::vector<BillboardSource*>& sources();

protected:
    void registerSource();
    void unregisterSource();
};

} // namespace eng

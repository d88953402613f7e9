#pragma once

#include <span>
#include <vector>

#include "engine/math/types.h"

namespace eng {

class Texture;

struct Billboard {
    Vec3 position; // world
    float size;    // world units across
    Color color;
    float rotation = 0; // degrees about the view axis
};

// Anything that has particles to draw (a particle system, a cloud of motes) hands them to the
// renderer through this: each frame the renderer asks every registered source for its billboards
// and draws them as camera-facing sprites, one batch a source, blended additively or by alpha, in
// the order the sources last registered.
class BillboardSource {
public:
    enum class BlendMode { Alpha, Additive };

    virtual ~BillboardSource() { unregisterSource(); }
    virtual std::span<const Billboard> billboards() const = 0;
    virtual BlendMode billboardBlend() const { return BlendMode::Additive; }
    // The image drawn on each billboard; null draws a soft round dot.
    virtual Texture* billboardTexture() const { return nullptr; }
    // The layer of the source's object, for cameras' culling masks.
    virtual int billboardLayer() const { return 0; }

    static const std::vector<BillboardSource*>& sources();

protected:
    // Registering again draws the source after every other. One registered while it has nothing
    // to show (a particle system asleep in its scene) has its way of drawing prepared before it
    // wakes (Renderer::drawBillboards).
    void registerSource();
    void unregisterSource();

private:
    friend class Renderer;
    unsigned preparedIn_ = 0; // the GL context its way of drawing was last prepared in
};

} // namespace eng

#pragma once

#include <vector>

#include "engine/math/types.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"

namespace eng {

// The lights as the shaders take them: u_lightPos (w: 0 directional, 1 point, 2 spot),
// u_lightDir (w: cosine of the half cone), u_lightColor (rgb times intensity, w: range).
struct LightBlock {
    int count = 0;
    Vec4 position[Light::kMaxLights];
    Vec4 direction[Light::kMaxLights];
    Vec4 color[Light::kMaxLights];
};

// The frame's lights (the first Light::kMaxLights enabled ones), and for each thing drawn the
// ones that reach it: a point or spot light adds nothing beyond its range, nor a spot light
// outside its cone, so a mesh is lit by fewer lights and its pixels loop over fewer.
class SceneLights {
public:
    // Reads the enabled lights; call once a frame.
    void gather();
    const LightBlock& all() const { return all_; }
    // The lights whose range and cone meet a box in world space, in the order of all().
    void reaching(const Bounds& world, LightBlock& out) const;

    // The most of these lights (enabled or not, standing where they are) that can reach a box
    // this long across (its diagonal) wherever the box goes, at most Light::kMaxLights.
    static int mostReaching(const std::vector<Light*>& lights, float diagonal);

private:
    LightBlock all_;
};

} // namespace eng

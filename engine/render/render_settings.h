#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace eng {

// A scene's lighting environment: ambient light, fog and the sky material. One per scene; the
// first enabled one is the active scene's.
class RenderSettings : public Component {
public:
    SN_COMPONENT(RenderSettings)

    Color ambientLight{0.08f, 0.08f, 0.12f, 1};
    bool fog = false;
    Color fogColor{0.05f, 0.05f, 0.08f, 1};
    float fogDensity = 0.02f; // exponential squared
    std::shared_ptr<Material> skybox;

    ~RenderSettings() override;
    void onEnable() override;
    void onDisable() override;

    // The active scene's settings, or null when it has none (no sky, default ambient, no fog).
    static RenderSettings* active();
    // The active scene's sky material, or null. Its float parameters may be set by name, such as
    // "_Rotation" (degrees about the vertical).
    static Material* skyboxMaterial();
};

} // namespace eng

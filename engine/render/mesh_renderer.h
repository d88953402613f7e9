#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

// Draws a mesh at its object's pose with a material. Scene fields: "mesh" ("builtin:box", ...)
// and "material" (a materials/*.json asset).
class MeshRenderer : public Component {
public:
    SN_COMPONENT(MeshRenderer)

    std::shared_ptr<Mesh> mesh;
    // Shared with every renderer that names the same asset.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own copy of the material, made on first use, so that changing it leaves
    // other renderers alone.
    Material* material();

    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool ownsMaterial_ = false;
};

} // namespace eng

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/math/types.h"
#include "engine/render/skin.h"

namespace eng {

// An axis-aligned box, min to max.
struct Bounds {
    Vec3 min{0}, max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this one carried by a transform (position, rotation, scale).
    Bounds transformed(const Mat4& model) const;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangles with normals and texture coordinates. Primitives are made in code; scene files name
// them "builtin:box", "builtin:sphere", "builtin:cylinder", "builtin:capsule", "builtin:plane" and
// "builtin:quad". Uploaded to the GPU on first draw.
class Mesh : public Asset {
public:
    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // A skinned model's: per vertex, its joints and weights (empty for a rigid mesh), and the skin
    // they index.
    std::vector<SkinWeights> skinWeights;
    std::shared_ptr<const Skin> skin;

    // Call after changing the vertices or indices of a mesh that was drawn or measured.
    void markDirty() { dirty_ = boundsDirty_ = true; }
    // The box around the vertices, in the mesh's own space.
    const Bounds& bounds();
    // Binds the vertex array, uploading first if needed; false without a context.
    bool bind();
    void draw();

    // A unit cube centred on the origin.
    static std::shared_ptr<Mesh> box();
    // Diameter 1.
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
    // Diameter 1, height 2, like the capsule.
    static std::shared_ptr<Mesh> cylinder(int segments = 24);
    static std::shared_ptr<Mesh> capsule(int segments = 24, int rings = 8);
    // 10 x 10 in the XZ plane, facing up.
    static std::shared_ptr<Mesh> plane();
    // 1 x 1 in the XY plane, facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> quad();
    // One of the names above without "builtin:", or null.
    static std::shared_ptr<Mesh> primitive(std::string_view name);

private:
    void release();
    void uploadSkinWeights();
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, skinVbo_ = 0;
    unsigned generation_ = 0;
    bool dirty_ = true;
    bool boundsDirty_ = true;
    Bounds bounds_;
};

} // namespace eng

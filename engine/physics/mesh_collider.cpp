/*
 * Turns a triangle list into a static Bullet collision shape. makeShape checks the mesh, copies it
 * into flat buffers and wraps them in an index array. The returned shape points at that array and
 * the array at the buffers, so these members must outlive the shape.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace eng {

SN_REGISTER_COMPONENT(MeshCollider, eng::Collider) {
    r.field("vertices", &MeshCollider::vertices);
    r.field("triangles", &MeshCollider::triangles);
}

MeshCollider::~MeshCollider() {
    // The shape refers to the mesh arrays; it must go first.
    releaseShape();
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape() const {
    bool valid = !triangles.empty() && triangles.size() % 3 == 0;
    // Indices run from 0 to vertices.size() - 1: with four vertices, a single 4 or -1 rejects the
    // whole mesh.
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) valid = false;
    if (!valid) {
        Log::error(
            "MeshCollider on '" + (gameObject() ? gameObject()->name : std::string()) +
            "': the mesh needs triangles of three indices into its vertices; it collides with nothing.");
        return std::make_unique<btEmptyShape>();
    }
    bulletVertices_.clear();
    for (Vec3 v : vertices)
        bulletVertices_.insert(bulletVertices_.end(), {v.x, v.y, v.z});
    bulletIndices_ = triangles;
    // Six indices give two triangles; the strides are three ints and three floats.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(bulletIndices_.size() / 3), bulletIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices.size()), bulletVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

void MeshCollider::appendTriangles(std::vector<Vec3>& out, std::vector<int>& indices) const {
    // Both checks come before the first push_back, so a bad mesh leaves the caller's lists
    // untouched.
    if (triangles.size() % 3 != 0) return;
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) return;
    // Indices shift past what out already holds: with 8 vertices there, index 2 becomes 10.
    int base = static_cast<int>(out.size());
    for (Vec3 v : vertices)
        out.push_back(toWorld(v));
    for (int i : triangles)
        indices.push_back(base + i);
}

} // namespace eng

/*
 * Builds the primitive meshes, uploads vertex, index and skin data to GL and measures bounds. The
 * flat shapes are put together from addQuad(), the round ones from rings given to addRevolution(),
 * with addCap() closing the cylinder. Data stays in the CPU vectors until draw() calls bind(),
 * which creates the GL objects when they are missing and refills them when dirty_ is set. The
 * loader registered at the end sends glTF names to loadGltfMesh() and built-in names to
 * primitive().
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <numbers>

#include <glm/common.hpp>

#include "engine/core/asset_prefetch.h"
#include "engine/core/load_context.h"
#include "engine/render/gl.h"
#include "engine/render/gltf_access.h"
#include "engine/render/gltf_loader.h"

namespace eng {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// The quad is counter-clockwise seen from its normal only when right x up points along it: for +Z,
// (1, 0, 0) x (0, 1, 0) = (0, 0, 1). Each quad has four vertices of its own, so adjoining faces
// keep separate normals.
void addQuad(Mesh& m, Vec3 origin, Vec3 right, Vec3 up, Vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + right, normal, {1, 0}});
    m.vertices.push_back({origin + right + up, normal, {1, 1}});
    m.vertices.push_back({origin + up, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rings of a surface of revolution around Y: radius and height per ring, with normals.
struct Ring {
    float radius, y;
    Vec2 normal; // (outward, up)
    float v;
};

// Rings must run from bottom to top, or the winding turns inside out. Each ring has segments + 1
// vertices: the last lies on the first but has u = 1, so the texture does not run backwards across
// the seam. With 24 segments the stride is 25. segments is a divisor and must be at least 1.
void addRevolution(Mesh& m, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vec3 dir{std::sin(a), 0, std::cos(a)};
            m.vertices.push_back({dir * r.radius + Vec3(0, r.y, 0),
                                  Vec3(dir.x * r.normal.x, r.normal.y, dir.z * r.normal.x),
                                  {float(s) / segments, r.v}});
        }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            std::uint32_t a = base + i * stride + s, b = a + stride;
            // Counter-clockwise seen from outside; none at a pole, where a ring shrinks to a point.
            if (rings[i].radius > 1e-5f) m.indices.insert(m.indices.end(), {a, a + 1, b});
            // A computed pole radius is not exactly 0 (the sine of pi comes out near -9e-8 in
            // floats), hence the threshold.
            if (rings[i + 1].radius > 1e-5f) m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
        }
}

// The rim has its own vertices because its normal points along Y while the side's points outward.
// Angles run from +Z towards +X, so centre, a, a + 1 faces up and the swapped order faces down.
void addCap(Mesh& m, float y, float radius, bool up, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius},
                              n,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        std::uint32_t a = centre + 1 + s;
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
        else
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
}
} // namespace

Mesh::~Mesh() {
    release();
}

void Mesh::release() {
    // Names from another generation are only forgotten: the current context may have given the
    // same numbers to other objects, which a delete would destroy.
    if (vao_ && generation_ == gl::generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
        if (skinVbo_) glDeleteBuffers(1, &skinVbo_);
    }
    vao_ = vbo_ = ebo_ = skinVbo_ = 0;
}

bool Mesh::bind() {
    if (!gl::hasContext()) return false;
    if (vao_ && generation_ != gl::generation()) vao_ = vbo_ = ebo_ = skinVbo_ = 0;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        generation_ = gl::generation();
        // Bound before the rest because it records the element buffer binding and, at each pointer
        // call, the buffer then bound to GL_ARRAY_BUFFER.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
        // The new buffers are empty, so the data is sent even if an earlier context already had
        // it.
        dirty_ = true;
    }
    glBindVertexArray(vao_);
    if (dirty_) {
        // The GL_ARRAY_BUFFER binding is not part of the vertex array, so it is set again here;
        // the element buffer came back with vao_.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(),
                     GL_STATIC_DRAW);
        if (skinWeights.size() == vertices.size() && !skinWeights.empty()) uploadSkinWeights();
        dirty_ = false;
    }
    return true;
}

// Joints at attribute 4 (integers), weights at 5.
void Mesh::uploadSkinWeights() {
    // Needs vao_ bound, as bind() leaves it, since the attribute setup is recorded there. Later
    // uploads only refill the buffer; after a context change bind() has zeroed skinVbo_, so the
    // setup runs again for the new vertex array.
    if (!skinVbo_) {
        glGenBuffers(1, &skinVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, skinVbo_);
        glEnableVertexAttribArray(4);
        glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, sizeof(SkinWeights),
                               (void*)offsetof(SkinWeights, joints));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinWeights),
                              (void*)offsetof(SkinWeights, weights));
    }
    glBindBuffer(GL_ARRAY_BUFFER, skinVbo_);
    glBufferData(GL_ARRAY_BUFFER, skinWeights.size() * sizeof(SkinWeights), skinWeights.data(),
                 GL_STATIC_DRAW);
}

Bounds Bounds::transformed(const Mat4& model) const {
    // Each world axis of the box spans the absolute values of the matrix's rows times the extents.
    const Vec3 c = Vec3(model * Vec4(center(), 1)), e = extents();
    // A cube with extents 0.5 turned 45 degrees about Y gets half.x = 0.707 * 0.5 + 0.707 * 0.5 =
    // 0.707. The result encloses the turned box, so it can be looser than a box around the turned
    // vertices.
    Vec3 half{0};
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(Vec3(model[axis])) * e[axis];
    return {c - half, c + half};
}

const Bounds& Mesh::bounds() {
    if (boundsDirty_) {
        bounds_ = {};
        // Starts from a real vertex, or a mesh spanning x = 5 to 7 would measure 0 to 7. An empty
        // mesh keeps a zero box at the origin.
        if (!vertices.empty()) bounds_ = {vertices[0].position, vertices[0].position};
        for (const Vertex& v : vertices) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
        boundsDirty_ = false;
    }
    return bounds_;
}

void Mesh::draw() {
    if (!bind()) return;
    // The count comes from the CPU vector, so indices added without markDirty() would be read past
    // the end of the uploaded buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
}

std::shared_ptr<Mesh> Mesh::box() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    addQuad(*m, {-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0}, {0, 0, 1});   // +Z
    addQuad(*m, {h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0}, {0, 0, -1}); // -Z
    addQuad(*m, {h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0}, {1, 0, 0});   // +X
    addQuad(*m, {-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0}, {-1, 0, 0}); // -X
    addQuad(*m, {-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h}, {0, 1, 0});   // +Y
    addQuad(*m, {-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h}, {0, -1, 0}); // -Y
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<Ring> rs;
    for (int i = 0; i <= rings; ++i) {
        // With 16 rings, i = 8 gives a = pi / 2: radius 0.5, y = 0, v = 0.5.
        float a = kPi * i / rings; // from the bottom pole to the top
        float s = std::sin(a), c = -std::cos(a);
        rs.push_back({0.5f * s, 0.5f * c, {s, c}, float(i) / rings});
    }
    addRevolution(*m, rs, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    addRevolution(*m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
    addCap(*m, 1, 0.5f, true, segments);
    addCap(*m, -1, 0.5f, false, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::capsule(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<Ring> rs;
    // Bottom hemisphere centred at y = -0.5, then the top one at y = 0.5; radius 0.5.
    for (int i = 0; i <= rings; ++i) {
        float a = 0.5f * kPi * i / rings;
        float s = std::sin(a), c = -std::cos(a);
        rs.push_back({0.5f * s, -0.5f + 0.5f * c, {s, c}, 0.25f * i / rings});
    }
    // Both halves include their equator, so 8 rings make 18 in all, and the band between the two
    // equators is the straight side, y = -0.5 to 0.5 and v = 0.25 to 0.75.
    for (int i = 0; i <= rings; ++i) {
        float a = 0.5f * kPi + 0.5f * kPi * i / rings;
        float s = std::sin(a), c = -std::cos(a);
        rs.push_back({0.5f * s, 0.5f + 0.5f * c, {s, c}, 0.75f + 0.25f * i / rings});
    }
    addRevolution(*m, rs, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::plane() {
    auto m = std::make_shared<Mesh>();
    addQuad(*m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
    return m;
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = std::make_shared<Mesh>();
    addQuad(*m, {0.5f, -0.5f, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

std::shared_ptr<Mesh> Mesh::primitive(std::string_view name) {
    if (name == "box" || name == "cube") return box();
    if (name == "sphere") return sphere();
    if (name == "cylinder") return cylinder();
    if (name == "capsule") return capsule();
    if (name == "plane") return plane();
    if (name == "quad") return quad();
    return nullptr;
}

namespace {
const bool registered = [] {
    Assets::registerLoader<Mesh>(
        [](const std::filesystem::path& file, std::string_view name) -> std::shared_ptr<Mesh> {
            const std::string_view model = Assets::fileOf(name);
            if (model.ends_with(".gltf") || model.ends_with(".glb")) return loadGltfMesh(file, name);
            if (!Assets::isBuiltin(name))
                throw LoadError(
                    "mesh '" + std::string(name) +
                    "': a mesh is a glTF model (.gltf, .glb) or a built-in primitive (builtin:box, "
                    "sphere, cylinder, capsule, plane, quad)");
            // "builtin:" is 8 characters long, so "builtin:box" leaves "box".
            auto m = Mesh::primitive(name.substr(8));
            if (!m) throw LoadError("mesh '" + std::string(name) + "': no such built-in primitive");
            return m;
        },
        LoaderThreads::Any);
    // A scene's models are parsed, and their clips built, on worker threads while the scene
    // itself is read.
    AssetPrefetch::registerKind(".glb", [](const std::string& file) {
        const auto path = Assets::resolve(file);
        if (const auto model = gltf::readModelAhead(path, file)) gltf::readClipsAhead(path, file, *model);
    });
    return true;
}();
} // namespace

} // namespace eng

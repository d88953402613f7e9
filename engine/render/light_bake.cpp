#include "engine/render/light_bake.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"

namespace eng {

namespace {
constexpr int kMaxSplitDepth = 14;

bool isLocal(const LightBlock& lights, int i) {
    return int(lights.position[i].w + 0.5f) != int(Light::Type::Directional);
}

// A light's colour times its fall-off (range, distance and a spot light's cone) at a point, and the
// direction to it; the part of the shader's light loop that does not depend on the surface.
Vec3 reach(const LightBlock& lights, int i, Vec3 at, Vec3& toLight) {
    const int type = int(lights.position[i].w + 0.5f);
    if (type == int(Light::Type::Directional)) {
        toLight = -Vec3(lights.direction[i]);
        return Vec3(lights.color[i]);
    }
    const Vec3 d = Vec3(lights.position[i]) - at;
    const float dist = glm::length(d);
    toLight = d / std::max(dist, 1e-4f);
    const float x = std::clamp(dist / lights.color[i].w, 0.0f, 1.0f);
    float attenuation = (1 - x * x) * (1 - x * x) / (1 + dist * dist * 0.25f);
    if (type == int(Light::Type::Spot)) {
        const float edge = lights.direction[i].w;
        const float top = edge + (1 - edge) * 0.25f;
        const float t = std::clamp((glm::dot(-toLight, Vec3(lights.direction[i])) - edge) / (top - edge), 0.0f, 1.0f);
        attenuation *= t * t * (3 - 2 * t);
    }
    return Vec3(lights.color[i]) * attenuation;
}

float luminance(Vec3 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// How much light an edge may get wrong between its ends before it is halved, as a share of the light
// there (an eye sees a change against the brightness around it, and the dimmest light counts as
// kDimLight): a light's fall-off and turn across the edge are checked at its middle against what the
// ends would blend to. Only the positions count, not the normals, so faces that meet at the edge
// split it alike.
constexpr float kLightError = 0.1f;
constexpr float kDimLight = 0.08f;

bool needsSplitOrdered(const LightBlock& lights, float maxEdge, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    if (glm::dot(ab, ab) <= maxEdge * maxEdge) return false;
    const Vec3 mid = (a + b) * 0.5f;
    for (int i = 0; i < lights.count; ++i) {
        if (!isLocal(lights, i)) continue;
        Vec3 la, lb, lm;
        const float ea = luminance(reach(lights, i, a, la)), eb = luminance(reach(lights, i, b, lb));
        const float em = luminance(reach(lights, i, mid, lm));
        // The fall-off's bend, and the light's turn, which a surface facing it sees as a change of slant.
        const float blended = (ea + eb) * 0.5f;
        const float turn = 1 - glm::dot(la, lb);
        const float allowed = kLightError * (std::max(em, blended) + kDimLight);
        if (std::abs(em - blended) > allowed || std::max(em, blended) * turn > allowed) return true;
    }
    return false;
}

// The same answer whichever way round the edge is given, to the last bit.
bool needsSplit(const LightBlock& lights, float maxEdge, Vec3 a, Vec3 b) {
    if (std::lexicographical_compare(&b.x, &b.x + 3, &a.x, &a.x + 3)) std::swap(a, b);
    return needsSplitOrdered(lights, maxEdge, a, b);
}

// A corner while splitting: the vertex as drawn (in the mesh's space) and where it is in the world.
struct Corner {
    BakedVertex v;
    Vec3 world, worldNormal;
};

Vec3 halfway(Vec3 a, Vec3 b) {
    return (a + b) * 0.5f;
}
Vec3 halfwayNormal(Vec3 a, Vec3 b) {
    const Vec3 n = a + b;
    return glm::dot(n, n) > 0 ? glm::normalize(n) : a;
}

Corner midpoint(const Corner& a, const Corner& b) {
    Corner m{};
    m.v.position = halfway(a.v.position, b.v.position);
    m.v.normal = halfwayNormal(a.v.normal, b.v.normal);
    m.v.uv = (a.v.uv + b.v.uv) * 0.5f;
    m.world = halfway(a.world, b.world);
    m.worldNormal = halfwayNormal(a.worldNormal, b.worldNormal);
    return m;
}

void light(Corner& c, const LightBlock& lights);

void split(const Corner& p0, const Corner& p1, const Corner& p2, const LightBlock& lights, float maxEdge, int depth,
           std::vector<BakedVertex>& out) {
    const Corner* v[3] = {&p0, &p1, &p2};
    int longest = -1;
    float longestSq = 0;
    if (depth < kMaxSplitDepth)
        for (int e = 0; e < 3; ++e) {
            const Vec3 a = v[e]->world, b = v[(e + 1) % 3]->world;
            const float lengthSq = glm::dot(b - a, b - a);
            if (lengthSq > longestSq && needsSplit(lights, maxEdge, a, b)) {
                longest = e;
                longestSq = lengthSq;
            }
        }
    if (longest < 0) {
        for (const Corner* c : v) {
            Corner lit = *c;
            light(lit, lights);
            out.push_back(lit.v);
        }
        return;
    }
    // Halve that edge and join its middle to the opposite corner; the winding is kept.
    const Corner& a = *v[longest];
    const Corner& b = *v[(longest + 1) % 3];
    const Corner& c = *v[(longest + 2) % 3];
    const Corner m = midpoint(a, b);
    split(a, m, c, lights, maxEdge, depth + 1, out);
    split(m, b, c, lights, maxEdge, depth + 1, out);
}

// The lit shader's light loop, at a vertex: the diffuse sum, and for the highlight one direction and
// colour, those of the lights there weighted steeply by their brightness, so that where one light
// outshines the rest the highlight is its own (as the shader gives it, also from a light behind the
// surface) and a faint one does not pull it away.
void light(Corner& c, const LightBlock& lights) {
    BakedVertex& v = c.v;
    const Vec3 n = c.worldNormal;
    v.diffuse = v.direction = v.specular = Vec3(0);
    float weights = 0;
    for (int i = 0; i < lights.count; ++i) {
        Vec3 l;
        const Vec3 colour = reach(lights, i, c.world, l);
        v.diffuse += colour * std::max(glm::dot(n, l), 0.0f);
        const float brightness = luminance(colour);
        const float weight = brightness * brightness * brightness * brightness;
        v.specular += colour * weight;
        v.direction += l * weight;
        weights += weight;
    }
    if (weights > 0) v.specular /= weights;
    if (glm::dot(v.direction, v.direction) > 1e-20f) v.direction = glm::normalize(v.direction);
}

bool sameLights(const LightBlock& a, const LightBlock& b) {
    if (a.count != b.count) return false;
    const std::size_t bytes = std::size_t(a.count) * sizeof(Vec4);
    return std::memcmp(a.position, b.position, bytes) == 0 && std::memcmp(a.direction, b.direction, bytes) == 0 &&
           std::memcmp(a.color, b.color, bytes) == 0;
}
} // namespace

void bakeLighting(const Mesh& mesh, const Mat4& model, const LightBlock& lights, float maxEdge,
                  std::vector<BakedVertex>& out) {
    out.clear();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    auto corner = [&](std::uint32_t index) {
        Corner c{};
        if (index >= mesh.vertices.size()) return c;
        const Vertex& src = mesh.vertices[index];
        c.v.position = src.position;
        c.v.normal = src.normal;
        c.v.uv = src.uv;
        c.world = Vec3(model * Vec4(src.position, 1));
        const Vec3 n = normalMatrix * src.normal;
        c.worldNormal = glm::dot(n, n) > 0 ? glm::normalize(n) : n;
        return c;
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        split(corner(mesh.indices[i]), corner(mesh.indices[i + 1]), corner(mesh.indices[i + 2]), lights, maxEdge, 0,
              out);
}

LightBake::~LightBake() {
    release();
}

void LightBake::release() {
    if (vao_ && generation_ == gl::generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
    }
    vao_ = vbo_ = 0;
}

bool LightBake::current(const Mesh* mesh, const Mat4& model, const LightBlock& lights) {
    const std::size_t meshVertices = mesh ? mesh->vertices.size() : 0;
    if (mesh == mesh_ && meshVertices == meshVertices_ && model == model_ && sameLights(lights, lights_)) {
        if (!valid_) ++stillDraws_;
        return valid_;
    }
    mesh_ = mesh;
    meshVertices_ = meshVertices;
    model_ = model;
    lights_.count = lights.count;
    std::copy_n(lights.position, lights.count, lights_.position);
    std::copy_n(lights.direction, lights.count, lights_.direction);
    std::copy_n(lights.color, lights.count, lights_.color);
    stillDraws_ = 0;
    valid_ = false;
    return false;
}

void LightBake::bake(const Mesh& mesh) {
    bakeLighting(mesh, model_, lights_, kMaxEdge, vertices_);
    valid_ = true;
    uploaded_ = false;
}

bool LightBake::draw() {
    if (!gl::hasContext() || !valid_) return false;
    if (vao_ && generation_ != gl::generation()) vao_ = vbo_ = 0, uploaded_ = false;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        generation_ = gl::generation();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        auto attribute = [](unsigned location, int size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BakedVertex), (void*)offset);
        };
        attribute(0, 3, offsetof(BakedVertex, position));
        attribute(1, 3, offsetof(BakedVertex, normal));
        attribute(2, 2, offsetof(BakedVertex, uv));
        attribute(3, 3, offsetof(BakedVertex, diffuse));
        attribute(6, 3, offsetof(BakedVertex, direction));
        attribute(7, 3, offsetof(BakedVertex, specular));
        uploaded_ = false;
    }
    glBindVertexArray(vao_);
    if (!uploaded_) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(BakedVertex), vertices_.data(), GL_STATIC_DRAW);
        uploaded_ = true;
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    return true;
}

} // namespace eng

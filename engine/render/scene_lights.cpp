#include "engine/render/scene_lights.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/live_list.h"

namespace eng {

namespace {
Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Whether a sphere meets a cone of a half angle (given by its cosine) opening from apex along dir
// up to range. The sphere's centre is tested against the cone grown by the radius.
bool sphereMeetsCone(Vec3 centre, float radius, Vec3 apex, Vec3 dir, float cosHalf, float range) {
    if (cosHalf <= 0) return true; // a half angle of 90 degrees or more: the range alone decides
    const Vec3 v = centre - apex;
    const float along = glm::dot(v, dir);
    if (along > range + radius || along < -radius) return false;
    const float sinHalf = std::sqrt(std::max(0.0f, 1 - cosHalf * cosHalf));
    const float across = std::sqrt(std::max(0.0f, glm::dot(v, v) - along * along));
    return cosHalf * across - along * sinHalf <= radius;
}
// The box around a cone cut off at range (and around the range's sphere about the apex).
Bounds coneBounds(Vec3 apex, Vec3 dir, float cosHalf, float range) {
    Bounds sphere{apex - Vec3(range), apex + Vec3(range)};
    if (cosHalf <= 0) return sphere;
    const float capRadius = range * std::sqrt(std::max(0.0f, 1 - cosHalf * cosHalf)) / cosHalf;
    const Vec3 cap = apex + dir * range;
    const Vec3 e = capRadius * glm::sqrt(glm::max(Vec3(0), Vec3(1) - dir * dir));
    Bounds cone{glm::min(apex, cap - e), glm::max(apex, cap + e)};
    return {glm::max(cone.min, sphere.min), glm::min(cone.max, sphere.max)};
}

bool overlap(const Bounds& a, const Bounds& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}
} // namespace

void SceneLights::gather() {
    all_.count = 0;
    for (Light* l : LiveList<Light>::all()) {
        if (all_.count == Light::kMaxLights) break;
        if (!l->isActiveAndEnabled()) continue;
        Transform* t = l->transform();
        int i = all_.count++;
        float cosHalf = std::cos(0.5f * l->spotAngle * kDeg2Rad);
        all_.position[i] = Vec4(t->position(), float(int(l->type)));
        all_.direction[i] = Vec4(t->forward(), cosHalf);
        all_.color[i] = Vec4(rgb(l->color) * l->intensity, std::max(l->range, 0.001f));
    }
}

void SceneLights::reaching(const Bounds& world, LightBlock& out) const {
    out.count = 0;
    for (int i = 0; i < all_.count; ++i) {
        const int type = int(all_.position[i].w + 0.5f);
        if (type != int(Light::Type::Directional)) {
            const Vec3 at = Vec3(all_.position[i]);
            const float range = all_.color[i].w;
            const Vec3 nearest = glm::clamp(at, world.min, world.max);
            const Vec3 gap = nearest - at;
            if (glm::dot(gap, gap) >= range * range) continue;
            if (type == int(Light::Type::Spot)) {
                // Two quick tests that each only ever keep too much: the box's sphere against the
                // cone (tight for compact things), the cone's box against the box (for long ones).
                const Vec3 dir = Vec3(all_.direction[i]);
                const float cosHalf = all_.direction[i].w;
                if (!sphereMeetsCone(world.center(), glm::length(world.extents()), at, dir, cosHalf, range))
                    continue;
                if (!overlap(coneBounds(at, dir, cosHalf, range), world)) continue;
            }
        }
        const int j = out.count++;
        out.position[j] = all_.position[i];
        out.direction[j] = all_.direction[i];
        out.color[j] = all_.color[i];
    }
}

int SceneLights::mostReaching(const std::vector<Light*>& lights, float diagonal) {
    // Every directional light reaches it. A point or spot light reaches it only within its range
    // (a spot light's cone lies inside that sphere), and a box that two such spheres both meet
    // has a point in each, so their centres are at most both ranges and the diagonal apart: the
    // most that reach it at once are, for some light a that does, a and those near enough to a.
    int directional = 0, most = 0;
    for (Light* a : lights) {
        if (a->type == Light::Type::Directional) {
            ++directional;
            continue;
        }
        const Vec3 at = a->transform()->position();
        int near = 0;
        for (Light* b : lights) {
            if (b->type == Light::Type::Directional) continue;
            const float reach = std::max(a->range, 0.001f) + std::max(b->range, 0.001f) + diagonal;
            const Vec3 gap = b->transform()->position() - at;
            if (glm::dot(gap, gap) <= reach * reach) ++near; // a itself among them
        }
        most = std::max(most, near);
    }
    return std::min(directional + most, Light::kMaxLights);
}

} // namespace eng

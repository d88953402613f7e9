/*
 * Turns an image into textured triangles for the UI batch. populate() sets the texture and colour,
 * then emits a full quad, a quad cut along one axis, or a fan around the centre whose outer points
 * come from edgePoint(). Each vertex takes its uv from its place in the whole rectangle, so a
 * partial fill crops the sprite instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/registration.h"

namespace eng::ui {

SN_REGISTER_ENUM(Image::Type, {{"Simple", 0}, {"Filled", 1}})
SN_REGISTER_ENUM(Image::FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}})

SN_REGISTER_COMPONENT(Image, Graphic) {
    r.field("sprite", &Image::sprite);
    r.field("type", &Image::type);
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin);
    r.field("fillAmount", &Image::fillAmount);
    r.field("fillClockwise", &Image::fillClockwise);
    r.method("set_fillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

namespace {
// Where a ray from the centre at this angle (radians, 0 = +x, counter-clockwise) leaves the rect.
Vec2 edgePoint(const Rect& r, float angle) {
    Vec2 c = r.center(), d{std::cos(angle), std::sin(angle)};
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // The nearer side wins: in a 200 by 100 rectangle at 45 degrees tx is about 141 and ty about
    // 71, so the ray leaves through the top. A ray parallel to a side gets a huge distance instead
    // of a division by zero.
    float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}
} // namespace

void Image::populate(UiBatch& batch, const Rect& r) {
    batch.setTexture(sprite.get());
    const Color c = drawColor();
    // Sprites are stored from the top row down; uv v = 0 is their bottom row.
    auto uvOf = [&](Vec2 p) {
        return Vec2(r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1 - (p.y - r.y) / r.height : 0);
    };
    auto vert = [&](Vec2 p) { return UiVertex{p, uvOf(p), c}; };
    // Clamped again because fillAmount is a public field and can be set without setFillAmount().
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == Type::Simple || fill >= 1.0f) {
        Vec2 lo = r.min(), hi = r.max();
        batch.quad(vert(lo), vert({hi.x, lo.y}), vert(hi), vert({lo.x, hi.y}));
        return;
    }
    if (fill <= 0) return;
    Vec2 lo = r.min(), hi = r.max();
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1)
            lo.x = hi.x - r.width * fill;
        else
            hi.x = lo.x + r.width * fill;
        batch.quad(vert(lo), vert({hi.x, lo.y}), vert(hi), vert({lo.x, hi.y}));
        break;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            lo.y = hi.y - r.height * fill;
        else
            hi.y = lo.y + r.height * fill;
        batch.quad(vert(lo), vert({hi.x, lo.y}), vert(hi), vert({lo.x, hi.y}));
        break;
    case FillMethod::Radial360: {
        constexpr float kPi = std::numbers::pi_v<float>;
        // Origins go bottom, right, top, left: -90, 0, 90, 180 degrees.
        const float origin = -0.5f * kPi + 0.5f * kPi * float(((fillOrigin % 4) + 4) % 4);
        // Angles grow counter-clockwise, so clockwise is a negative sweep: a quarter fill from the
        // bottom (-90 degrees) ends at -180, the left side.
        const float sweep = 2 * kPi * fill * (fillClockwise ? -1.0f : 1.0f);
        // The step count follows the fill to keep slices near 5.6 degrees: 0.5 gives 32 steps,
        // while small fills still get 4.
        const int steps = std::max(4, int(64 * fill));
        Vec2 centre = r.center();
        Vec2 prev = edgePoint(r, origin);
        for (int i = 1; i <= steps; ++i) {
            Vec2 next = edgePoint(r, origin + sweep * float(i) / steps);
            batch.triangle(vert(centre), vert(prev), vert(next));
            prev = next;
        }
        break;
    }
    }
}

} // namespace eng::ui

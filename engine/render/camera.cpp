/*
 * Keeps enabled cameras in a shared live list and turns a camera's pose and lens into matrices and
 * screen positions. Pixel size comes from the target texture if there is one, otherwise from the
 * viewport's share of the screen; aspect, the projection and worldToScreenPoint all build on it.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/render/image_effect.h"
#include "engine/render/live_list.h"
#include "engine/render/screen.h"

namespace eng {

SN_REGISTER_ENUM(Camera::ClearFlags, {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}})

SN_REGISTER_COMPONENT(Camera, Component) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("rect", &Camera::rect);
    r.field("depth", &Camera::depth);
    r.field("clearFlags", &Camera::clearFlags);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("cullingMask", &Camera::cullingMask);
}

// Removes the camera here as well as in onDisable, so the list keeps no pointer to a destroyed
// one.
Camera::~Camera() {
    LiveList<Camera>::remove(this);
}
void Camera::onEnable() {
    LiveList<Camera>::add(this);
}
void Camera::onDisable() {
    LiveList<Camera>::remove(this);
}

Camera* Camera::main() {
    for (Camera* c : LiveList<Camera>::all())
        if (c->isActiveAndEnabled() && c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return LiveList<Camera>::all();
}

int Camera::pixelWidth() const {
    if (target_) return target_->width();
    // Rounds to the nearest pixel, and keeps at least 1 so that aspect never divides by zero.
    return std::max(1, int(rect.z * Screen::width() + 0.5f));
}

int Camera::pixelHeight() const {
    if (target_) return target_->height();
    return std::max(1, int(rect.w * Screen::height() + 0.5f));
}

float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Mat4 Camera::viewMatrix() const {
    Transform* t = transform();
    return math::viewMatrix(t->position(), t->rotation());
}

Mat4 Camera::projectionMatrix() const {
    return math::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w != 0 ? clip.w : 1e-6f;
    // Maps -1..1 onto the viewport, then adds its offset: the centre of a right half on a
    // 1000-pixel screen is 0.5 * 500 + 500 = 750. A target texture has no offset.
    float x = (clip.x / w * 0.5f + 0.5f) * pixelWidth() + (target_ ? 0 : rect.x * Screen::width());
    float y = (clip.y / w * 0.5f + 0.5f) * pixelHeight() + (target_ ? 0 : rect.y * Screen::height());
    return {x, y, view.z};
}

// Each call refills the same vector, so a list obtained earlier changes with it.
const std::vector<ImageEffect*>& Camera::imageEffects() {
    effects_.clear();
    for (auto& c : gameObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get());
            e && e->isActiveAndEnabled() && !e->destroyRequested())
            effects_.push_back(e);
    return effects_;
}

} // namespace eng

/*
 * Keeps the local pose as the stored truth and derives the world pose from it on demand. Setters
 * write local values and call markDirty, which pushes the dirty flag down the subtree; getters
 * call refresh, which first brings the ancestors up to date and then combines the parent's world
 * pose with the local one. World setters convert into the parent's space before they store.
 * setParent changes the links on both sides and can restore the old world pose afterwards.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/math/rotation.h"

namespace eng {

SN_REGISTER_COMPONENT(Transform, Component) {}

void Transform::markDirty() {
    if (dirty_) return; // a dirty node's descendants are dirty already
    dirty_ = true;
    // Counts changes from clean to dirty, not single moves: several moves without a refresh
    // between them raise it once.
    ++changeCount_;
    if (watched_) {
        watched_ = false;
        if (moveHook_) moveHook_(*this);
    }
    for (Transform* c : children_)
        c->markDirty();
}

// The parent is refreshed first, so a clean node has only clean ancestors; the early return in
// markDirty depends on that.
void Transform::refresh() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->refresh();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        // Scale, then rotate, then move: under an unrotated parent at x 10 with scale 2, local x 1
        // lands at 12.
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vec3 Transform::localEulerAngles() const {
    return math::toEuler(localRotation_);
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}
void Transform::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(math::fromEuler(degrees));
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}
Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}
Vec3 Transform::eulerAngles() const {
    return math::toEuler(rotation());
}

void Transform::setPosition(Vec3 p) {
    if (parent_) {
        Vec3 s = parent_->lossyScale();
        Vec3 local = glm::inverse(parent_->rotation()) * (p - parent_->position());
        // Undoes the formula in refresh. On an axis the parent scales to zero, every local value
        // lands in the same place, so 0 is stored instead of dividing.
        localPosition_ =
            Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
    } else {
        localPosition_ = p;
    }
    markDirty();
}

void Transform::setRotation(Quat q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markDirty();
}

void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(math::fromEuler(degrees));
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}
Vec3 Transform::transformDirection(Vec3 local) const {
    return rotation() * local;
}
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    refresh();
    Vec3 l = glm::inverse(worldRotation_) * (world - worldPosition_);
    const Vec3& s = worldScale_;
    return Vec3(s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0);
}
Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    Quat r = math::fromEuler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

// Removes only the parent's link and keeps the order of the siblings; the child's parent_ is left
// for the caller to deal with.
void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
    // The world pose has to be read before the links change, because refresh works through
    // parent_.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markDirty();
    dirty_ = true;
    if (keepWorldPose) {
        setPosition(p);
        setRotation(r);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 3 under a parent of scale 2 becomes local 1.5; where the parent's scale
            // is zero the world value is stored as it is.
            localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                               ps.z != 0 ? s.z / ps.z : s.z);
        } else {
            localScale_ = s;
        }
        markDirty();
    }
    GameObject* go = gameObject();
    if (go) {
        GameObject* po = parent_ ? parent_->gameObject() : nullptr;
        go->refreshActive(po ? po->activeInHierarchy() : true);
    }
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: if it lacks the next part
        // of the path, the result is null even when a sibling of the same name has it.
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which setParent relies on to refuse cycles.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

} // namespace eng

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

// Position, rotation and scale of an object, relative to its parent. World values are derived
// lazily and cached until the object or one of its ancestors moves. Scale composes per axis
// (no shear), which is what scene content uses.
class Transform final : public Component {
public:
    SN_COMPONENT(Transform)

    enum class Space { Self, World };

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees);
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 inverseTransformDirection(Vec3 world) const;

    void rotate(Vec3 eulerDegrees, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    // Re-parents; by default the world pose is kept.
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of names, "Hands/Right"; null if missing.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* other) const;

    // Goes up whenever the world pose of this transform may have changed (it or an ancestor
    // moved) since the count was last read. Systems that mirror poses (physics, navigation)
    // compare it to skip unmoved objects.
    std::uint32_t changeCount() const {
        refresh(); // a clean transform notices the next change of itself or an ancestor
        return changeCount_;
    }

    // A system that mirrors poses (physics) hears of moves without polling every transform: once
    // watched, the next change of this transform or an ancestor calls the hook once with it; the
    // system watches it again after it has caught up. One hook for the whole engine.
    using MoveHook = void (*)(Transform& moved);
    static void setMoveHook(MoveHook hook) { moveHook_ = hook; }
    void watchNextMove() {
        refresh(); // a clean transform is sure to hear its next change
        watched_ = true;
    }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void refresh() const;
    void detachChild(Transform* child);

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    std::uint32_t changeCount_ = 0;
    static inline MoveHook moveHook_ = nullptr;
    bool watched_ = false;
    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
};

} // namespace eng

/*
 * Holds the components of one object and answers searches by type over the object, its descendants
 * or its ancestors. The tree itself is kept by the transforms, so each search steps from transform
 * to object and back. Whether an object is active is stored rather than worked out on each query,
 * which means changes to the tree or the flags have to go through refreshActive().
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class World;

// An object of a scene: a name, an active flag, a layer, a tag, a transform and components.
// Objects live in a World (they get life-cycle calls) or stand detached as templates.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    // Set by the constructor and owned through components_, so callers must not delete it.
    Transform* transform() const { return transform_; }

    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    bool compareTag(std::string_view t) const { return tag == t; }

    template <class T> T* getComponent() const {
        // The cast also matches classes derived from T. The first match in the list wins, and a
        // component marked for destruction is passed over though it is still there.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, which lets getComponentsInChildren() gather a whole
    // tree in one list.
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    }
    // This object first, then its descendants depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object in a world hides its whole subtree; a detached one is searched
        // whatever its flags.
        if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && world_) return;
        getComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject()->getComponentsInChildren(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T> T* getComponentInParent() const {
        // Active flags play no part here: inactive ancestors are searched too.
        for (const GameObject* o = this; o; o = o->parentObject())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    template <class T> T* addComponent() { return static_cast<T*>(addComponent(T::staticClass())); }
    Component* addComponent(const ClassInfo& type);
    // Includes components whose destruction was requested, which the getters above leave out.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;
    World* world() const { return world_; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

private:
    friend class World;
    friend class Transform;

    // Recomputes activeInHierarchy below this object and runs enable or disable hooks.
    void refreshActive(bool parentActive);
    // Can be called repeatedly: flags in the component keep onCreate to one run and stop onEnable
    // repeating while it is already enabled.
    void startLife(Component* c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Null while detached; flags then still change, but no hooks run.
    World* world_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    // The own flag combined with the parent's state, stored so that reading it needs no walk up
    // the tree.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool survivesSceneLoad_ = false;
};

} // namespace eng

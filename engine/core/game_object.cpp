/*
 * Carries activity changes down the object tree and turns them into component hooks. setActive()
 * changes the object's own flag, refreshActive() combines it with the parent's state, and
 * startLife() brings single components up, from there or from addComponent(). Hooks run only for
 * objects in a world and may change the same object again, so state is set before each call and
 * tested after it.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    // This raw pointer stays good when the vector grows, because only the owning pointers move.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are owned elsewhere (the world or the template's tree); only unlink them.
    for (Transform* c : transform_->children_)
        c->parent_ = nullptr;
    if (transform_->parent_) transform_->parent_->detachChild(transform_);
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_)
        c->onLayerChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GameObject* p = parentObject();
    // Under an inactive parent only the object's own flag changes, and no hook runs.
    refreshActive(p ? p->activeInHierarchy() : true);
}

void GameObject::startLife(Component* c) {
    if (c->destroyRequested_) return;
    if (!c->created_) {
        // Set before the hook, so a hook that leads back here does not run onCreate twice.
        c->created_ = true;
        c->onCreate();
    }
    // Tested after onCreate, which may itself have disabled the component, deactivated the object
    // or asked for destruction.
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->destroyRequested_) {
        c->enabledCalled_ = true;
        c->onEnable();
        if (!c->started_) world_->pendingStart_.push_back(c);
    }
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this value, so an unchanged one ends the
    // walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (world_) {
        // Indexed: a hook may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now) {
                startLife(c);
            } else {
                world_->scheduler().stopAll(c);
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->onDisable();
                }
            }
            if (activeInHierarchy_ != now) return; // a hook changed the state again; it has run the rest
        }
    }
    // Children follow after this object's own hooks, so a parent's components are enabled before
    // those below it.
    for (std::size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->gameObject()->refreshActive(activeInHierarchy_);
}

Component* GameObject::addComponent(const ClassInfo& type) {
    if (!type.create) {
        Log::error("Cannot add a component of type '" + type.name + "': it is abstract or not a component.");
        return nullptr;
    }
    std::unique_ptr<Component> c(type.create());
    c->owner_ = this;
    Component* raw = c.get();
    raw->destroyRequested_ = destroyRequested_; // added to an object on its way out: goes with it
    components_.push_back(std::move(c));
    if (world_) {
        // Registered before its first hook runs. On an inactive object the hooks wait until
        // refreshActive() turns it on.
        world_->registerComponent(raw);
        if (activeInHierarchy_) startLife(raw);
    }
    return raw;
}

} // namespace eng

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

class Scheduler;

// A tree of objects outside any world, root first. Templates are held this way.
using ObjectTree = std::vector<std::unique_ptr<GameObject>>;

// The live objects of the running game and their life cycle. The world owns every object in it;
// parents only link to their children. Destruction is deferred to the end of the frame.
class World {
public:
    explicit World(Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new, active, empty object in the world.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A copy of a template (or of a live object) with all its components and field values;
    // references inside the template point into the copy.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);

    // Takes ownership of detached object trees. Their creation and enable hooks run for every
    // object of the batch only after all of them are in the world.
    void adopt(std::vector<ObjectTree> trees);
    GameObject* adopt(ObjectTree tree);

    // Destroys at the end of the frame (an object with its children and components). Asking again,
    // or for a child or a component of something already asked for, changes nothing.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // The object (moved to the root if it has a parent) survives scene loads.
    void keepAcrossScenes(GameObject* object);

    // Frame phases, called by the engine in this order.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void flushDestroyed();
    // Destroys every object that does not survive scene loads, at once.
    void clearScene();
    void broadcastFocus(bool focused);

    GameObject* find(std::string_view name) const; // an active object by name
    template <class T> T* findObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->destroyRequested() && c->gameObject()->activeInHierarchy())
                return t;
        return nullptr;
    }
    std::vector<GameObject*> roots() const;
    std::size_t objectCount() const { return objects_.size(); }
    Scheduler& scheduler() { return scheduler_; }

    // Deep copy, detached from any world (templates, and the body of instantiate).
    static ObjectTree clone(const GameObject& original);

private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component* c);
    void markDestroyed(GameObject* object);
    // Runs a component's disable and destroy hooks, once.
    void finish(Component* c);
    void finishTree(GameObject* o);

    Scheduler& scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // every live component, in creation order
    // The components whose class overrides each every-frame hook (fixed update, update, late
    // update), in creation order: a frame visits only those.
    std::vector<Component*> hooked_[3];
    void addComponentEntry(Component* c);
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    bool componentsRemoved_ = false;
};

} // namespace eng

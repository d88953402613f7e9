/*
 * Owns the live objects and takes them from creation to destruction. New trees are built detached,
 * by createObject or clone, and enter through adopt, which registers and loads their components
 * and then starts the life of the active ones. The phase methods call hooks on components that are
 * started and enabled. destroy only marks and queues; flushDestroyed runs the last hooks and then
 * frees. The component lists hold plain pointers to what the objects own, so they must be purged
 * before anything is freed.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace eng {

World::World(Scheduler& scheduler) : scheduler_(scheduler) {}

World::~World() {
    for (GameObject* r : roots())
        markDestroyed(r);
    flushDestroyed();
}

GameObject* World::createObject(std::string name, Transform* parent) {
    ObjectTree tree;
    tree.push_back(std::make_unique<GameObject>(std::move(name)));
    // The local pose is kept, so the new object sits at its parent's origin. Linking before adopt
    // lets adopt see whether the parent is active.
    if (parent) tree[0]->transform()->setParent(parent, false);
    return adopt(std::move(tree));
}

namespace {
// One inactive ancestor makes the whole subtree inactive, whatever the objects' own flags say. The
// setter is passed in because this free function can't reach the private field that World can.
void recomputeActive(GameObject* o, bool parentActive, void (*set)(GameObject*, bool)) {
    set(o, parentActive && o->activeSelf());
    for (Transform* c : o->transform()->children())
        recomputeActive(c->gameObject(), o->activeInHierarchy(), set);
}
} // namespace

// Works in two passes: the first copies objects and records each original with its copy, the
// second redirects references. They can't be merged, since a field may refer to an object that is
// copied later.
ObjectTree World::clone(const GameObject& original) {
    ObjectTree tree;
    std::unordered_map<const Object*, Object*> map;

    auto copyObject = [&](auto& self, const GameObject& src, Transform* parent) -> void {
        auto dst = std::make_unique<GameObject>(src.name);
        GameObject* d = dst.get();
        d->tag = src.tag;
        d->layer_ = src.layer_;
        d->activeSelf_ = src.activeSelf_;
        Transform* st = src.transform();
        d->transform()->setLocalPosition(st->localPosition());
        d->transform()->setLocalRotation(st->localRotation());
        d->transform()->setLocalScale(st->localScale());
        map[&src] = d;
        map[st] = d->transform();
        for (auto& sc : src.components()) {
            // The new object already has its Transform, whose pose was copied above, so only the
            // other components are built here.
            if (sc.get() == st || sc->destroyRequested()) continue;
            const ClassInfo& info = sc->classInfo();
            if (!info.create) continue;
            std::unique_ptr<Component> c(info.create());
            c->owner_ = d;
            c->enabled_ = sc->enabled_;
            info.forEachField([&](const FieldInfo& f) { f.copy(c.get(), sc.get()); });
            map[sc.get()] = c.get();
            d->components_.push_back(std::move(c));
        }
        if (parent) d->transform()->setParent(parent, false);
        // Added before its children are visited, so the root is always at index 0, where the
        // callers look for it.
        tree.push_back(std::move(dst));
        for (Transform* child : st->children())
            self(self, *child->gameObject(), d->transform());
    };
    copyObject(copyObject, original, nullptr);

    RefRemap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        // A reference to something outside the copied tree is not in the map and keeps pointing at
        // the original target.
        return it == map.end() ? o : it->second;
    };
    for (auto& o : tree)
        for (auto& c : o->components_)
            c->classInfo().forEachField([&](const FieldInfo& f) {
                if (f.remap) f.remap(c.get(), remap);
            });
    // The root is treated as if its parent were active; adopt works this out again once the real
    // parent is known.
    recomputeActive(tree[0].get(), true, [](GameObject* o, bool a) { o->activeInHierarchy_ = a; });
    return tree;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    ObjectTree tree = clone(original);
    if (parent) tree[0]->transform()->setParent(parent, false);
    return adopt(std::move(tree));
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    ObjectTree tree = clone(original);
    Transform* t = tree[0]->transform();
    if (parent) t->setParent(parent, false);
    // Position and rotation are in world space, so the parent has to be set first for them to be
    // converted. All of it precedes adopt, so load hooks already see the final pose.
    t->setPosition(position);
    t->setRotation(rotation);
    return adopt(std::move(tree));
}

GameObject* World::adopt(ObjectTree tree) {
    // Taken before the move: only the owning pointers change hands, the objects stay where they
    // are. An empty tree gives null.
    GameObject* root = tree.empty() ? nullptr : tree[0].get();
    std::vector<ObjectTree> trees;
    trees.push_back(std::move(tree));
    adopt(std::move(trees));
    return root;
}

void World::adopt(std::vector<ObjectTree> trees) {
    SN_ASSERT_MAIN_THREAD("World::adopt");
    std::vector<GameObject*> added;
    for (auto& tree : trees) {
        if (tree.empty()) continue;
        GameObject* root = tree[0].get();
        Transform* p = root->transform()->parent();
        bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
        const bool parentDying = p && p->gameObject()->destroyRequested_;
        recomputeActive(root, parentActive, [](GameObject* o, bool a) { o->activeInHierarchy_ = a; });
        for (auto& o : tree) {
            SN_ASSERT(o->world_ == nullptr, "an object belongs to one world, which owns it");
            o->world_ = this;
            for (auto& c : o->components_) {
                addComponentEntry(c.get());
                // Runs for inactive objects too, and while later objects of the batch are still
                // outside the world.
                c->onLoad();
            }
            added.push_back(o.get());
            objects_.push_back(std::move(o));
        }
        // A tree placed under a dying parent dies with it and never starts its life. This has to
        // follow the loop, because destroy ignores an object whose world_ is not yet set.
        if (parentDying) destroy(root);
    }
    // Life begins only now that every object of the batch exists.
    for (GameObject* o : added) {
        // A hook that ran earlier in the batch may have deactivated or destroyed this object.
        if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            o->startLife(o->components_[i].get());
    }
}

void World::registerComponent(Component* c) {
    addComponentEntry(c);
}

void World::addComponentEntry(Component* c) {
    components_.push_back(c);
    const unsigned hooks = c->classInfo().frameHooks;
    // Bit 0 stands for fixed update, bit 1 for update and bit 2 for late update: a mask of 5
    // enters the component in lists 0 and 2.
    for (int phase = 0; phase < 3; ++phase)
        if (hooks & (1u << phase)) hooked_[phase].push_back(c);
}

void World::markDestroyed(GameObject* object) {
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    for (auto& c : object->components_)
        c->destroyRequested_ = true;
    for (Transform* child : object->transform()->children())
        markDestroyed(child->gameObject());
}

void World::destroy(GameObject* object) {
    SN_ASSERT_MAIN_THREAD("World::destroy");
    if (!object || object->world_ != this || object->destroyRequested_) return;
    markDestroyed(object);
    // The whole subtree is marked at once, but only its top is queued, since finishTree walks down
    // from there.
    destroyObjects_.push_back(object);
}

void World::destroy(Component* component) {
    SN_ASSERT_MAIN_THREAD("World::destroy");
    if (!component || component->destroyRequested_) return;
    // An object can't exist without its Transform, so destroying that destroys the object.
    if (component == component->gameObject()->transform()) {
        destroy(component->gameObject());
        return;
    }
    component->destroyRequested_ = true;
    destroyComponents_.push_back(component);
}

void World::keepAcrossScenes(GameObject* object) {
    if (!object) return;
    // clearScene tests the flag on roots only, so a child would be destroyed along with its
    // parent.
    if (object->transform()->parent()) {
        Log::warning("An object kept across scene loads must be at the root: '" + object->name +
                     "' is moved there.");
        object->transform()->setParent(nullptr, true);
    }
    object->survivesSceneLoad_ = true;
}

void World::runStarts() {
    // The size is read again on each turn, so a component queued by an onStart hook is started in
    // this same call.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
        c->started_ = true;
        c->onStart();
    }
    // Skipped entries are dropped as well; such a component needs a new entry to be started later.
    pendingStart_.clear();
}

// The count is fixed up front, so components added by a hook wait for the next run of the phase.
// Indexing stays valid if the list grows and moves, but the list must not shrink meanwhile:
// destroyed components are skipped here and removed in flushDestroyed.
#define SN_RUN_PHASE(phase, call)                                                                            \
    const std::vector<Component*>& list = hooked_[phase];                                                    \
    const std::size_t n = list.size();                                                                       \
    for (std::size_t i = 0; i < n; ++i) {                                                                    \
        Component* c = list[i];                                                                              \
        if (c->started_ && c->enabledCalled_ && !c->destroyRequested_) c->call();                            \
    }

void World::runFixedUpdate() {
    SN_RUN_PHASE(0, onFixedUpdate)
}
void World::runUpdate() {
    SN_RUN_PHASE(1, onUpdate)
}
void World::runLateUpdate() {
    SN_RUN_PHASE(2, onLateUpdate)
}
#undef SN_RUN_PHASE

void World::broadcastFocus(bool focused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->enabledCalled_ && !c->destroyRequested_) c->onApplicationFocus(focused);
    }
}

void World::finish(Component* c) {
    if (c->finished_) return;
    // Each flag is changed before its hook runs, so a hook that leads back here can't run twice.
    // An enabled component gets onDisable before onDestroy.
    c->finished_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
    if (c->created_) c->onDestroy();
}

void World::finishTree(GameObject* o) {
    // Indexed: a hook may add components or children, which are marked for destruction too.
    for (std::size_t i = 0; i < o->components_.size(); ++i)
        finish(o->components_[i].get());
    const auto& children = o->transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i)
        finishTree(children[i]->gameObject());
}

void World::flushDestroyed() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    // First every hook, including those of objects that hooks destroy meanwhile (the queues grow
    // while they are walked); only then is anything freed, so no hook meets a freed object.
    std::size_t nextObject = 0, nextComponent = 0;
    // The outer loop is needed because a component's hook may queue another object after the
    // object queue has been emptied.
    while (nextObject < destroyObjects_.size() || nextComponent < destroyComponents_.size()) {
        while (nextObject < destroyObjects_.size())
            finishTree(destroyObjects_[nextObject++]);
        while (nextComponent < destroyComponents_.size())
            finish(destroyComponents_[nextComponent++]);
    }
    // Comes after the hooks, which may still start routines or delayed calls, and before any owner
    // is freed.
    scheduler_.dropDestroyedOwners();

    // The tests read the components themselves, so these lists have to be purged while the
    // components still exist.
    std::erase_if(components_, [](Component* c) { return c->destroyRequested_; });
    for (auto& list : hooked_)
        std::erase_if(list, [](Component* c) { return c->destroyRequested_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyRequested_; });
    for (Component* c : destroyComponents_) {
        if (c->owner_->destroyRequested_) continue; // goes with its object
        auto& list = c->owner_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Only a surviving parent needs its link removed; inside a dying tree both ends go together.
    for (GameObject* o : destroyObjects_)
        if (Transform* parent = o->transform()->parent(); parent && !parent->gameObject()->destroyRequested_)
            parent->detachChild(o->transform());
    // objects_ is a flat list, so this frees the marked descendants as well as the queued tops.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested_; });
    // Cleared, not released: the next frame that destroys something reuses the room.
    destroyObjects_.clear();
    destroyComponents_.clear();
}

void World::clearScene() {
    // roots returns a separate list, so queuing objects does not disturb the walk.
    for (GameObject* r : roots())
        if (!r->survivesSceneLoad_) destroy(r);
    flushDestroyed();
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->destroyRequested_) out.push_back(o.get());
    return out;
}

// Among several objects of the same name, the one that entered the world first is returned; null
// if none is active.
GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->activeInHierarchy_ && !o->destroyRequested_) return o.get();
    return nullptr;
}

} // namespace eng

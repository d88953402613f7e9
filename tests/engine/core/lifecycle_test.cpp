/*
 * Follows components from creation to destruction by having their hooks append "label.event" to
 * one shared list, which the tests compare with the expected order. Scenes, templates and direct
 * calls put the objects in the world, and frame() or step() moves it on: starts, updates and the
 * freeing of destroyed objects happen there. Small component classes each bring one behaviour,
 * such as surviving a scene load or destroying another object from a hook. The list and the
 * survivor's static reference outlive a test, so the fixture resets both.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefabs.h"
#include "engine/core/registration.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

// One list for all components, so it also records the order between objects.
std::vector<std::string> g_events;

class Recorder : public eng::Component {
public:
    SN_COMPONENT(Recorder)
    std::string label = "r";
    // Counted and not logged, so the last entry of g_events stays a lifecycle event however many
    // frames run.
    int updates = 0;
    void onCreate() override { g_events.push_back(label + ".create"); }
    void onEnable() override { g_events.push_back(label + ".enable"); }
    void onStart() override { g_events.push_back(label + ".start"); }
    void onUpdate() override { ++updates; }
    void onDisable() override { g_events.push_back(label + ".disable"); }
    void onDestroy() override { g_events.push_back(label + ".destroy"); }
};
SN_REGISTER_COMPONENT(Recorder, eng::Component) {
    // Registered by name so that scene and template data can set it. The scene test sees
    // "a.create", so the label is in place before onCreate runs.
    r.field("label", &Recorder::label);
}

// Has no hooks at all: it serves to check references inside a copied template, and as a component
// with nothing to run each frame.
class Linker : public eng::Component {
public:
    SN_COMPONENT(Linker)
    eng::Ref<eng::Transform> target;
};
SN_REGISTER_COMPONENT(Linker, eng::Component) {
    r.field("target", &Linker::target);
}

// Keeps the first of its kind, like the game's persistent managers.
class Keeper : public eng::Component {
public:
    SN_COMPONENT(Keeper)
    static inline eng::Ref<Keeper> instance;
    void onCreate() override {
        // A second keeper finds the first still alive, asks for its own object to be destroyed and
        // returns before it can take over the instance. After a reload the reference therefore
        // still points at the first one.
        if (instance && instance.get() != this) {
            eng::world().destroy(gameObject());
            return;
        }
        instance = this;
        eng::world().keepAcrossScenes(gameObject());
    }
};
SN_REGISTER_COMPONENT(Keeper, eng::Component) {}

// Destroys another object from its own destroy hook, as pooled and linked game objects do.
class DestroysOnDestroy : public eng::Component {
public:
    SN_COMPONENT(DestroysOnDestroy)
    eng::Ref<eng::GameObject> target;
    void onDestroy() override {
        // Runs while the world is already destroying this object, so destroy() is entered again
        // from inside a destruction. A target that is already gone leaves the reference empty and
        // is skipped.
        if (target) eng::world().destroy(target.get());
    }
};
SN_REGISTER_COMPONENT(DestroysOnDestroy, eng::Component) {}

// Every-frame hooks declared privately, inherited from a class that has them, or not at all.
class PrivateTicker : public eng::Component {
public:
    SN_COMPONENT(PrivateTicker)
    std::string label;

private:
    // The overrides are private, so outside code cannot name them as members of this class; a
    // virtual call through the base still reaches them.
    void onFixedUpdate() override { g_events.push_back(label + ".fixed"); }
    void onUpdate() override { g_events.push_back(label + ".update"); }
    void onLateUpdate() override { g_events.push_back(label + ".late"); }
};
SN_REGISTER_COMPONENT(PrivateTicker, eng::Component) {}

// Adds no hook of its own, so the ones it runs have to be found through its base class.
class InheritedTicker : public PrivateTicker {
public:
    SN_COMPONENT(InheritedTicker)
};
SN_REGISTER_COMPONENT(InheritedTicker, PrivateTicker) {}

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        g_events.clear();
        // The static outlives a test; a keeper left in it could make the next test's first keeper
        // destroy itself.
        Keeper::instance = nullptr;
    }
};

TEST_F(LifecycleTest, SceneObjectsAreAllCreatedBeforeAnyStarts) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.start",
                                                  "b.start"}));
}

TEST_F(LifecycleTest, HiddenObjectIsCreatedWhenFirstShownAndStartsBeforeItsFirstUpdate) {
    auto* o = engine->world().createObject("o");
    // Hidden before the component is added; on an active object, adding it would run onCreate and
    // onEnable at once.
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    frame();
    EXPECT_TRUE(g_events.empty());
    o->setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable"}));
    frame();
    // The start is the last event and the update count is 1, so both happened in this one frame.
    EXPECT_EQ(g_events.back(), "r.start");
    EXPECT_EQ(r->updates, 1);
    o->setActive(false);
    frame();
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(g_events.back(), "r.disable");
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndClearsReferences) {
    auto* o = engine->world().createObject("o");
    eng::Ref<Recorder> ref = o->addComponent<Recorder>();
    frame();
    engine->world().destroy(o);
    EXPECT_TRUE(ref); // still there until the frame ends
    frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_events.back(), "r.destroy");
}

TEST_F(LifecycleTest, TemplateCopyCarriesFieldsAndPointsInsideItself) {
    ASSERT_TRUE(engine->scenes().loadNow("template_user"));
    auto* tmpl = eng::Prefabs::load("prefabs/linked.json");
    ASSERT_NE(tmpl, nullptr);
    auto* copy = engine->world().instantiate(*tmpl);
    auto* link = copy->getComponent<Recorder>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->label, "linked");
    auto* linker = copy->getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // The template's link to its own child must become a link to the copy's child; one that still
    // led into the template would tie all copies to the same object.
    EXPECT_EQ(linker->target.get(), copy->transform()->find("Child"));
    EXPECT_NE(linker->target.get(), tmpl->transform()->find("Child"));
}

TEST_F(LifecycleTest, SurvivorOutlivesSceneLoadAndDuplicateRemovesItself) {
    ASSERT_TRUE(engine->scenes().loadNow("keeper"));
    eng::Ref<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first);
    ASSERT_TRUE(engine->scenes().loadNow("keeper"));
    // The duplicate only asked for its destruction during the load. The frame carries it out, and
    // without it two roots would be counted.
    frame();
    EXPECT_EQ(Keeper::instance.get(), first.get());
    int keepers = 0;
    for (auto* root : engine->world().roots())
        if (root->getComponent<Keeper>()) ++keepers;
    EXPECT_EQ(keepers, 1);
}

// Every order of destruction within one frame: each object's hooks run exactly once, before
// anything is freed, and nothing is left behind.
TEST_F(LifecycleTest, EveryDestructionOrderFinishesEachComponentOnce) {
    using eng::GameObject;
    using eng::World;
    struct Objects {
        GameObject* a;
        GameObject* b;
    };
    struct Case {
        const char* name;
        bool bIsChildOfA;
        // A plain function pointer, so the lambdas below capture nothing and work only on what
        // they are handed.
        void (*destroy)(World&, Objects);
    };
    const Case cases[] = {
        {"a hook destroys another object", false,
         [](World& w, Objects o) {
             o.a->addComponent<DestroysOnDestroy>()->target = o.b;
             w.destroy(o.a);
         }},
        {"a hook destroys a child of its own object", true,
         [](World& w, Objects o) {
             o.a->addComponent<DestroysOnDestroy>()->target = o.b;
             w.destroy(o.a);
         }},
        {"a hook destroys an object already asked for", false,
         [](World& w, Objects o) {
             o.a->addComponent<DestroysOnDestroy>()->target = o.b;
             // b is asked for here and a second time from a's destroy hook.
             w.destroy(o.b);
             w.destroy(o.a);
         }},
        {"child, then parent", true,
         [](World& w, Objects o) {
             w.destroy(o.b);
             w.destroy(o.a);
         }},
        {"parent, then child", true,
         [](World& w, Objects o) {
             w.destroy(o.a);
             w.destroy(o.b);
         }},
        {"component, then its object", false,
         [](World& w, Objects o) {
             w.destroy(o.a->getComponent<Recorder>());
             w.destroy(o.a);
             // b is no child of a in this case, so it needs its own call for its events to appear.
             w.destroy(o.b);
         }},
        {"component of a child, then the parent", true,
         [](World& w, Objects o) {
             // The child's Recorder is asked for by itself and then goes again with its object
             // when the parent takes the child along.
             w.destroy(o.b->getComponent<Recorder>());
             w.destroy(o.a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World& world = engine->world();
        const std::size_t objectsBefore = world.objectCount();
        GameObject* a = world.createObject("a");
        GameObject* b = world.createObject("b", c.bIsChildOfA ? a->transform() : nullptr);
        a->addComponent<Recorder>()->label = "a";
        b->addComponent<Recorder>()->label = "b";
        eng::Ref<GameObject> refA = a, refB = b;
        // Gets both recorders past onStart; clearing the list afterwards leaves only the teardown
        // events to be counted.
        frame();
        g_events.clear();

        c.destroy(world, {a, b});
        frame();

        // A count of 0 would mean a skipped hook, 2 a repeated one.
        for (const char* event : {"a.disable", "a.destroy", "b.disable", "b.destroy"})
            EXPECT_EQ(std::count(g_events.begin(), g_events.end(), event), 1) << event;
        EXPECT_FALSE(refA);
        EXPECT_FALSE(refB);
        EXPECT_EQ(world.objectCount(), objectsBefore);
    }
}

} // namespace

TEST_F(LifecycleTest, EveryFrameHooksRunWhereverDeclaredInCreationOrder) {
    auto add = [&](auto* component, const char* label) { component->label = label; };
    add(engine->world().createObject("a")->addComponent<InheritedTicker>(), "a");
    // Sits between the two tickers in creation order and must leave no trace in the events.
    engine->world().createObject("idle")->addComponent<Linker>();
    add(engine->world().createObject("b")->addComponent<PrivateTicker>(), "b");
    // The fixed step equals the frame length, so one step() holds a single fixed update for each
    // ticker.
    engine->time().setFixedDeltaTime(1.0f / 60);
    engine->step(1.0f / 60);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
    // No bit is set for a class that overrides none of the every-frame hooks.
    EXPECT_EQ(eng::ClassBuilder<Linker>::info().frameHooks, 0u);
}

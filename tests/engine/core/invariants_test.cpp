// The engine's invariants that a caller can break: the main thread owns the world, the scheduler
// and the tweens, and a class name stands for one class.

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

class Waiter : public eng::Component {
public:
    SN_COMPONENT(Waiter)
    void Ring() {}
};
SN_REGISTER_COMPONENT(Waiter, eng::Component) {
    r.method("Ring", &Waiter::Ring);
}

TEST(TypeRegistry, ASecondClassOfARegisteredNameIsRefusedAndTheFirstStays) {
    const eng::ClassInfo* first = eng::TypeRegistry::find("Waiter");
    ASSERT_EQ(first, &Waiter::staticClass());

    static eng::ClassInfo impostor;
    impostor.name = "Waiter";
    EXPECT_THROW(eng::TypeRegistry::add(&impostor), std::logic_error);
    EXPECT_EQ(eng::TypeRegistry::find("Waiter"), first);
    // The same class again is no second class.
    EXPECT_NO_THROW(eng::TypeRegistry::add(const_cast<eng::ClassInfo*>(first)));
}

using MainThreadDeathTest = test::EngineTest;

// Runs fn on a thread of its own and waits for it.
template <class F> void elsewhere(F fn) {
    std::thread(fn).join();
}

TEST_F(MainThreadDeathTest, TheWorldAndAComponentsSchedulingRefuseOtherThreads) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    eng::World& world = engine->world();
    eng::GameObject* o = world.createObject("bell");
    auto* waiter = o->addComponent<Waiter>();
    EXPECT_DEATH(elsewhere([&] { world.createObject("late"); }), "World::adopt runs on the main thread only");
    EXPECT_DEATH(elsewhere([&] { world.destroy(o); }), "World::destroy runs on the main thread only");
    EXPECT_DEATH(elsewhere([&] { waiter->invoke("Ring", 1); }), "Component::invoke runs on the main thread");
    EXPECT_DEATH(elsewhere([&] { waiter->stopAllRoutines(); }),
                 "Component::stopAllRoutines runs on the main");
    // On the main thread the same calls go through.
    waiter->invoke("Ring", 1);
    world.destroy(o);
    frame();
    EXPECT_EQ(world.find("bell"), nullptr);
#endif
}

} // namespace

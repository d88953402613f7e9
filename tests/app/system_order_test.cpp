// The game links every engine module: each registers its system at its own place, once.

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::SystemOrder;
using eng::SystemRegistry;

// Keeps the registry's own order, so one comparison with a list finds a missing system, one
// registered twice and one out of place.
std::vector<SystemOrder> registeredOrder() {
    std::vector<SystemOrder> out;
    for (auto& e : SystemRegistry::entries())
        out.push_back(e.order);
    return out;
}

TEST(SystemOrder, EveryModuleRegistersItsSystemAtItsPlaceAndTheyRunInThatOrder) {
    // The lists are compared whole, so a new engine module has to be entered here at its place.
    const std::vector<SystemOrder> expected = {
        SystemOrder::Window,    SystemOrder::Input,      SystemOrder::Physics,
        SystemOrder::Tweens,    SystemOrder::Navigation, SystemOrder::Animators,
        SystemOrder::Particles, SystemOrder::Audio,      SystemOrder::Ui,
    };
    EXPECT_EQ(registeredOrder(), expected);

    // Each place's factory makes that place's system.
    eng::Log::setEchoToStderr(false);
    // The factories take an engine, so one has to exist before they can be called.
    eng::Engine engine;
    const auto& entries = SystemRegistry::entries();
    // Fatal, since madeAt indexes the entries without a bounds check of its own.
    ASSERT_EQ(entries.size(), expected.size());
    // The place's number is used as the index, which relies on the places being numbered from 0
    // without gaps: Window is entry 0 and Ui is entry 8. The system made lives until the end of
    // the statement that calls this, long enough for the cast to look at it.
    auto madeAt = [&](SystemOrder order) { return entries[std::size_t(order)].factory(engine); };
    EXPECT_TRUE(dynamic_cast<eng::RenderSystem*>(madeAt(SystemOrder::Window).get()));
    EXPECT_TRUE(dynamic_cast<eng::InputSystem*>(madeAt(SystemOrder::Input).get()));
    EXPECT_TRUE(dynamic_cast<eng::PhysicsSystem*>(madeAt(SystemOrder::Physics).get()));
    EXPECT_TRUE(dynamic_cast<eng::TweenSystem*>(madeAt(SystemOrder::Tweens).get()));
    EXPECT_TRUE(dynamic_cast<eng::NavSystem*>(madeAt(SystemOrder::Navigation).get()));
    EXPECT_TRUE(dynamic_cast<eng::AnimSystem*>(madeAt(SystemOrder::Animators).get()));
    EXPECT_TRUE(dynamic_cast<eng::FxSystem*>(madeAt(SystemOrder::Particles).get()));
    EXPECT_TRUE(dynamic_cast<eng::AudioSystem*>(madeAt(SystemOrder::Audio).get()));
    EXPECT_TRUE(dynamic_cast<eng::ui::UiSystem*>(madeAt(SystemOrder::Ui).get()));
}

TEST(SystemOrder, ATakenOrUnknownPlaceIsRefusedAndNothingIsRegistered) {
    const auto before = registeredOrder();
    // Returns no system, because add has to refuse the place before the factory is of use.
    auto factory = [](eng::Engine&) { return std::unique_ptr<eng::EngineSystem>(); };
    for (SystemOrder place :
         {SystemOrder::Tweens, SystemOrder::Navigation, SystemOrder::Count, static_cast<SystemOrder>(200)}) {
        // Names the place in a failure's message, as the loop runs the same check for two taken
        // and two unknown places.
        SCOPED_TRACE(int(place));
        EXPECT_THROW(SystemRegistry::add(place, factory), std::logic_error);
    }
    // The registry is shared by the whole program, so an entry left by a refused add would reach
    // the engines made after this test.
    EXPECT_EQ(registeredOrder(), before);
}

// Whether the system of each module is there, in the one form every caller asks for.
std::vector<bool> systemsPresent() {
    using eng::system;
    // Input and VirtualInput are found through the same lookup as the nine registered systems,
    // which makes eleven answers.
    return {system<eng::RenderSystem>() != nullptr,  system<eng::InputSystem>() != nullptr,
            system<eng::Input>() != nullptr,         system<eng::VirtualInput>() != nullptr,
            system<eng::PhysicsSystem>() != nullptr, system<eng::TweenSystem>() != nullptr,
            system<eng::NavSystem>() != nullptr,     system<eng::AnimSystem>() != nullptr,
            system<eng::FxSystem>() != nullptr,      system<eng::AudioSystem>() != nullptr,
            system<eng::ui::UiSystem>() != nullptr};
}

TEST(SystemLookup, EverySystemIsTheRunningEnginesAndNoneOutlivesIt) {
    eng::Log::setEchoToStderr(false);
    // The length has to equal the number of answers from systemsPresent; vectors of different
    // length are never equal.
    const std::vector<bool> all(11, true), none(11, false);
    {
        eng::Engine engine;
        EXPECT_EQ(systemsPresent(), all);
        // Addresses are compared, so a second object with the same contents would not pass.
        EXPECT_EQ(&eng::system<eng::InputSystem>()->input(), &eng::input());
        EXPECT_EQ(&eng::system<eng::InputSystem>()->virtualInput(), &eng::virtualInput());
    }
    EXPECT_EQ(systemsPresent(), none) << "a system left its slot pointing at freed memory";
    // Code that runs only inside a frame is told plainly when there is no engine.
    EXPECT_THROW(eng::input(), std::logic_error);
    // The two ways of asking differ without an engine: system gives null, which a caller can test,
    // while these accessors throw.
    EXPECT_THROW(eng::virtualInput(), std::logic_error);

    eng::Engine next; // a second engine's systems are found in the same slots
    EXPECT_EQ(systemsPresent(), all);
}

} // namespace

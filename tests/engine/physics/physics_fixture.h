/*
 * Gives physics tests a running engine plus shorthand for scene building: `object` makes a named,
 * placed and layered object, and `box` builds on it by adding a collider. The returned pointers
 * let a test adjust what was built.
 */
#pragma once

// A headless engine with the physics module and helpers that build small scenes in code.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace test {

class PhysicsTest : public EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/physics/data"; }

    eng::GameObject* object(const std::string& name, eng::Vec3 position,
                            const std::string& layer = "Default") {
        eng::GameObject* o = engine->world().createObject(name);
        o->transform()->setPosition(position);
        o->setLayer(eng::Layers::nameToLayer(layer));
        return o;
    }
    // `position` is the centre and `size` the full extent: a floor at y = -0.5 and 1 high has its
    // top at y = 0.
    eng::BoxCollider* box(const std::string& name, eng::Vec3 position, eng::Vec3 size,
                          const std::string& layer = "Default", bool trigger = false) {
        eng::GameObject* o = object(name, position, layer);
        auto* b = o->addComponent<eng::BoxCollider>();
        b->setSize(size);
        b->setTrigger(trigger);
        return b;
    }
};

} // namespace test

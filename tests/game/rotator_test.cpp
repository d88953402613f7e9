/*
 * Spins an object for sixty frames of a sixtieth of a second and checks where its axes end, then
 * sets the time scale to zero and checks that sixty more frames leave the rotation exactly as it
 * was.
 */
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/Major Scripts/Rotator.h"
#include "tests/support/game_fixture.h"

namespace {

using RotatorTest = test::GameTest;

// A quarter turn a second about the object's own vertical axis, tilted here, in game time only.
TEST_F(RotatorTest, SpinsAboutItsOwnAxesInGameTime) {
    eng::GameObject* object = make("Fan");
    object->transform()->setLocalEulerAngles({30, 0, 0});
    const eng::Vec3 up = object->transform()->up();
    // Read before the spin: with up held still, a quarter turn must carry forward onto this old
    // right.
    const eng::Vec3 right = object->transform()->right();
    object->addComponent<Rotator>()->speed = {0, 90, 0};
    for (int i = 0; i < 60; ++i)
        frame(1.0f / 60);
    EXPECT_LT(glm::distance(object->transform()->up(), up), 1e-4f);
    EXPECT_LT(glm::distance(object->transform()->forward(), right), 1e-4f) << "turned right by 90 degrees";

    engine->time().setTimeScale(0);
    const eng::Quat held = object->transform()->rotation();
    for (int i = 0; i < 60; ++i)
        frame(1.0f / 60);
    EXPECT_LT(glm::distance(object->transform()->forward(), right), 1e-4f);
    EXPECT_EQ(object->transform()->rotation(), held);
}

} // namespace

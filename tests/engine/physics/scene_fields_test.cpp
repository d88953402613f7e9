/*
 * Loads scene files by name and checks, through raycasts, stepping and moves, that the values
 * written there reached the colliders, body and controller. A second scene must fail to load and
 * leave a log line that tells which field and object were at fault.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using eng::LayerMask;
using eng::Physics;
using eng::QueryTriggers;
using eng::RaycastHit;

class SceneFieldsTest : public test::PhysicsTest {};

TEST_F(SceneFieldsTest, SceneFilesSetCollidersBodiesAndControllersByFieldName) {
    ASSERT_TRUE(engine->scenes().loadNow("crate_room"));
    RaycastHit hit;
    // The crate's box, 0.5 high and raised by its centre, on the "Interactable" layer.
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit, 20, LayerMask::of({"Interactable"})));
    EXPECT_EQ(hit.collider->gameObject()->name, "crate");
    // The object stands at y = 2; a top at 2.5 with a height of 0.5 puts the box's centre at 2.25,
    // so both size and centre were applied.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    auto* crate = hit.rigidbody();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->mass, 3);
    run(1); // no gravity: it stays
    EXPECT_NEAR(crate->transform()->position().y, 2, 1e-4f);

    // The trigger capsule lies along z: a ray across it at z = 1.2 meets it only with triggers on.
    EXPECT_FALSE(Physics::raycast({3, 5, 1.2f}, {0, -1, 0}, hit, 4.5f, LayerMask{}, QueryTriggers::Ignore));
    // Starting at y = 5, the ray ends at y = 0.5.
    ASSERT_TRUE(Physics::raycast({3, 5, 1.2f}, {0, -1, 0}, hit, 4.5f, LayerMask{}, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "door zone");

    auto* player = engine->world().find("player")->getComponent<eng::CharacterController>();
    EXPECT_EQ(player->height, 1.8f);
    for (int i = 0; i < 30; ++i) {
        frame();
        player->move({0, -0.1f, 0});
    }
    EXPECT_TRUE(player->isGrounded());
    // Half the height of 1.8, as the capsule rests on its lower end.
    EXPECT_NEAR(player->transform()->position().y, 0.9f, 0.03f);
}

TEST_F(SceneFieldsTest, UnknownFieldIsALoadErrorNamingIt) {
    EXPECT_FALSE(engine->scenes().loadNow("bad_field"));
    bool named = false;
    // Both words must stand in the same line.
    for (const auto& line : eng::Log::capture())
        if (line.text.find("sise") != std::string::npos && line.text.find("crate") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
}

} // namespace

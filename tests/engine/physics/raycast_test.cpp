#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using eng::LayerMask;
using eng::Physics;
using eng::QueryTriggers;
using eng::RaycastHit;
using eng::Vec3;

class RaycastTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +z from the origin: a trigger zone, a box on "Interactable", a wall on "Obstacle".
        zone = box("zone", {0, 0, 2}, {2, 2, 1}, "Default", true);
        item = box("item", {0, 0, 4}, {1, 1, 1}, "Interactable");
        wall = box("wall", {0, 0, 8}, {4, 4, 1}, "Obstacle");
    }
    eng::BoxCollider* zone = nullptr;
    eng::BoxCollider* item = nullptr;
    eng::BoxCollider* wall = nullptr;
};

TEST_F(RaycastTest, NearestHitFollowsMaskAndTriggerChoice) {
    struct Case {
        const char* what;
        LayerMask mask;
        QueryTriggers triggers;
        float length;
        const char* expected; // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"both layers, triggers ignored", LayerMask::of({"Interactable", "Obstacle"}), QueryTriggers::Ignore,
         20, "item", 3.5f},
        {"triggers included", LayerMask::of({"Default", "Interactable"}), QueryTriggers::Collide, 20, "zone",
         1.5f},
        {"trigger on a layer outside the mask", LayerMask::of({"Interactable"}), QueryTriggers::Collide, 20,
         "item", 3.5f},
        {"obstacle layer only", LayerMask::of({"Obstacle"}), QueryTriggers::Ignore, 20, "wall", 7.5f},
        {"too short", LayerMask::of({"Interactable", "Obstacle"}), QueryTriggers::Ignore, 3, nullptr, 0},
        {"empty mask", LayerMask{0}, QueryTriggers::Collide, 20, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, c.length, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
}

TEST_F(RaycastTest, LayerInBothMasksIsReportedWithItsLayer) {
    // The game tells obstacles apart by the hit object's layer, even when that layer is also in
    // the interaction mask.
    item->gameObject()->setLayer(eng::Layers::nameToLayer("Obstacle"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, LayerMask::of({"Interactable", "Obstacle"})));
    EXPECT_EQ(hit.collider, item);
    EXPECT_TRUE(LayerMask::of({"Obstacle"}).contains(hit.collider->gameObject()->layer()));
}

TEST_F(RaycastTest, ChangesTakeEffectForTheNextQuery) {
    LayerMask interact = LayerMask::of({"Interactable"});
    RaycastHit hit;
    item->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));
    item->setEnabled(true);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));

    // Moving the layer by name withdraws it from an "Interactable" ray, and back again.
    item->gameObject()->setLayer(eng::Layers::nameToLayer("Default"));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));
    item->gameObject()->setLayer(eng::Layers::nameToLayer("Interactable"));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));

    // A moved object is found where it now is; a hidden one not at all.
    item->transform()->setPosition({0, 0, 6});
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Moved twice between queries, its pose read in between: the last place counts.
    item->transform()->setPosition({0, 0, 3});
    (void)item->transform()->position();
    item->transform()->setPosition({0, 0, 5});
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Carried by a parent that moves (a hand, a tray), query after query.
    auto* holder = engine->world().createObject("holder");
    item->transform()->setParent(holder->transform());
    for (float z : {1.0f, 2.0f}) {
        holder->transform()->setPosition({0, 0, z});
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact)) << z;
        EXPECT_NEAR(hit.distance, 4.5f + z, 1e-3f) << z;
    }
    item->gameObject()->setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20, interact));
}

TEST_F(RaycastTest, ColliderAroundTheOriginIsNotSeen) {
    LayerMask all = LayerMask::of({"Interactable", "Obstacle"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 4.2f}, {0, 0, 1}, hit, 20, all));
    EXPECT_EQ(hit.collider, wall);
    // A sphere and a mesh around the origin are skipped the same way.
    auto* ball = object("ball", {0, 0, 6}, "Interactable")->addComponent<eng::SphereCollider>();
    ball->setRadius(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 6}, {0, 0, 1}, hit, 20, all));
    EXPECT_EQ(hit.collider, wall);
}

TEST_F(RaycastTest, ShapesFollowTheObjectScale) {
    auto surfaceAt = [](Vec3 from, Vec3 dir) {
        RaycastHit hit;
        return Physics::raycast(from, dir, hit, 50, LayerMask::of({"Obstacle"})) ? hit.distance : -1.0f;
    };
    auto* b = box("wide", {20, 0, 0}, {1, 1, 1}, "Obstacle");
    b->transform()->setLocalScale({4, 1, 1});
    EXPECT_NEAR(surfaceAt({10, 0, 0}, {1, 0, 0}), 8, 1e-3f);

    // A sphere keeps its roundness at the largest scale.
    auto* ball = object("ball", {-20, 0, 0}, "Obstacle");
    ball->transform()->setLocalScale({1, 3, 1});
    ball->addComponent<eng::SphereCollider>();
    EXPECT_NEAR(surfaceAt({-10, 0, 0}, {-1, 0, 0}), 8.5f, 1e-3f);

    // A capsule stretches along its axis; its radius takes the larger other scale.
    auto* pill = object("pill", {0, 0, -20}, "Obstacle");
    pill->transform()->setLocalScale({1, 2, 3});
    pill->addComponent<eng::CapsuleCollider>();
    EXPECT_NEAR(surfaceAt({0, 0, -10}, {0, 0, -1}), 8.5f, 0.01f); // Bullet's capsule rays are within a cm
    EXPECT_NEAR(surfaceAt({0, 10, -20}, {0, -1, 0}), 8, 0.01f);
}

TEST_F(RaycastTest, RayAllReturnsEveryColliderOnceForTheCallerToSort) {
    // A closed mesh box: the ray crosses two of its faces but reports the mesh once.
    auto* mesh = object("mesh", {0, 0, 6}, "Obstacle")->addComponent<eng::MeshCollider>();
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Each face anticlockwise seen from outside.
    mesh->setMesh(v, {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});

    std::vector<RaycastHit> hits =
        Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask{}, QueryTriggers::Collide);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"zone", "item", "mesh", "wall"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);

    // Without triggers, into a reused buffer.
    std::vector<RaycastHit> buffer;
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, buffer, 100, LayerMask{}, QueryTriggers::Ignore), 3);
    EXPECT_EQ(buffer.size(), 3u);
}

} // namespace

/*
 * Runs navigation agents inside a whole engine, frame by frame, and checks their path, position
 * and arrival. The main fixture lays out a floor and a wall, bakes the mesh from them and only
 * then adds a walking customer. A fixture built on it swaps the assets folder for a scratch one,
 * to see when a mesh file is loaded and when the scene is baked in its place. The last test loads
 * a scene from disk and reads the warnings that loading leaves in the log.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::NavMeshAgent;
using eng::Vec3;

// The customers' arrival test.
bool arrived(const NavMeshAgent& a) {
    // A pending path is asked about first, since the remaining distance says nothing useful until
    // the path is found.
    if (a.pathPending() || a.remainingDistance() > a.stoppingDistance) return false;
    Vec3 v = a.velocity();
    // An agent that still has its path must also have come nearly to rest: 0.01 is a squared
    // speed, so below 0.1 units a second. Without a path this part passes at once.
    return !a.hasPath() || glm::dot(v, v) < 0.01f;
}

class NavAgentTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/nav/data"; }

    void SetUp() override {
        EngineTest::SetUp();
        // Centred at y -0.5 and 1 high, the floor has its top at y 0, where the agents stand. It
        // reaches from -10 to 10 on x and z, and the wall from -3 to 3 on x.
        solid("floor", {0, -0.5f, 0}, {20, 1, 20});
        solid("wall", {0, 1, 0}, {6, 2, 0.5f}); // across the straight way from z = -4 to z = 4
        // Floor and wall must exist before the bake, and the agent is added after it so that it
        // finds a mesh to stand on.
        ASSERT_TRUE(eng::system<eng::NavSystem>()->bake());
        agent = walker("customer", {0, 0, -4});
    }
    void solid(const char* name, Vec3 at, Vec3 size) {
        auto* o = engine->world().createObject(name);
        o->transform()->setPosition(at);
        o->addComponent<eng::BoxCollider>()->setSize(size);
    }
    NavMeshAgent* walker(const char* name, Vec3 at) {
        auto* o = engine->world().createObject(name);
        o->transform()->setPosition(at);
        auto* a = o->addComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->setSpeed(3);
        return a;
    }
    // Frames until the arrival test holds; the seconds it took, or -1.
    float walkUntilArrived(NavMeshAgent* a, float limit = 15) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            frame();
            // Sampled each frame, because the end position alone cannot tell which way the agent
            // went.
            widest = std::max(widest, std::abs(a->transform()->position().x));
            // Arrival in the very first frame returns 0, so callers that ask for more than 0 also
            // reject an agent that never had to walk.
            if (arrived(*a)) return t;
        }
        return -1;
    }
    NavMeshAgent* agent = nullptr;
    // Largest distance from x = 0 seen by walkUntilArrived. It is not reset between walks, and
    // frames run in other ways do not count.
    float widest = 0;
};

TEST_F(NavAgentTest, WalksAroundTheWallAndPassesTheArrivalTest) {
    ASSERT_TRUE(agent->setDestination({0, 0, 4}));
    // The destination is taken at once but the path is found in the next frame. Until then
    // arrived() must say no, although the agent stands still.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(arrived(*agent));
    frame();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The straight line is 8 long; the way round an end of the wall at x = 3 is about 10.
    EXPECT_GT(agent->remainingDistance(), 8.5f); // longer than the blocked straight line

    float took = walkUntilArrived(agent);
    ASSERT_GT(took, 0);
    EXPECT_GT(widest, 3.3f); // went round an end of the wall
    Vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, 4, 1e-3f);
    // The path outlives the arrival, so it is the speed of zero that lets arrived() pass here.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // It faces the way it walked last (towards +z), and stays put.
    EXPECT_GT(agent->transform()->forward().z, 0.5f);
    run(1);
    EXPECT_NEAR(agent->transform()->position().z, 4, 1e-3f);
}

TEST_F(NavAgentTest, StopsAtItsStoppingDistance) {
    agent->stoppingDistance = 1;
    agent->setDestination({5, 0, -4});
    ASSERT_GT(walkUntilArrived(agent), 0);
    EXPECT_LE(agent->remainingDistance(), 1.0f);
    // The point is 5 away along a clear line, so stopping 1 short of it leaves the agent near x =
    // 4.
    EXPECT_NEAR(agent->transform()->position().x, 4, 0.1f);
}

TEST_F(NavAgentTest, StopKeepsThePathAndReleaseWalksOn) {
    agent->setDestination({0, 0, 4});
    run(1);
    Vec3 moving = agent->velocity();
    EXPECT_GT(glm::length(moving), 1);
    agent->Stop();
    run(1);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
    // Taken after a second of braking, so the next half second must show no drift at all.
    Vec3 held = agent->transform()->position();
    run(0.5f);
    EXPECT_LT(glm::length(agent->transform()->position() - held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    // The agent is at rest but keeps its path and its remaining distance, so a stop is not
    // mistaken for an arrival.
    EXPECT_FALSE(arrived(*agent)); // still far from its point
    agent->Resume();
    EXPECT_GT(walkUntilArrived(agent), 0);
    EXPECT_NEAR(agent->transform()->position().z, 4, 1e-3f);
}

TEST_F(NavAgentTest, WarpPlacesAtOnceWithoutAPath) {
    agent->setDestination({0, 0, 4});
    run(0.5f);
    ASSERT_TRUE(agent->warp({6, 0.3f, 6}));
    EXPECT_LT(glm::length(agent->transform()->position() - Vec3(6, 0, 6)), 1e-3f)
        << "brought down onto the floor";
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(arrived(*agent)); // no path, nothing remaining
    // Running on shows that the old destination is forgotten and does not pull the agent back.
    run(0.5f);
    EXPECT_LT(glm::length(agent->transform()->position() - Vec3(6, 0, 6)), 1e-3f);
    EXPECT_FALSE(agent->warp({0, -50, 0})); // nowhere near the mesh

    // Clearing the path stops a walk.
    agent->setDestination({-6, 0, 6});
    run(0.3f);
    agent->resetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavAgentTest, HiddenAgentDoesNotMove) {
    agent->setDestination({0, 0, 4});
    run(0.5f);
    agent->gameObject()->setActive(false);
    Vec3 parked = agent->transform()->position();
    run(1);
    EXPECT_EQ(agent->transform()->position(), parked);
    // A hidden agent refuses a destination instead of keeping it for later.
    EXPECT_FALSE(agent->setDestination({0, 0, 4}));
    // Showing the object again does not bring back the path it had; the destination has to be set
    // anew.
    agent->gameObject()->setActive(true);
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->setDestination({0, 0, 4}));
    EXPECT_GT(walkUntilArrived(agent), 0);
}

TEST_F(NavAgentTest, MovingTheObjectMovesTheAgentAndKeepsItsDestination) {
    agent->setDestination({0, 0, 4});
    frame();
    // The position is changed from outside in the middle of a walk. The agent must take it over
    // and plan again from there, not drag the object back to its old route.
    agent->transform()->setPosition({-8, 0, 6});
    frame();
    // At speed 3 one frame covers about 0.05 units, so x must still be close to -8.
    EXPECT_LT(agent->transform()->position().x, -7.5f);
    EXPECT_GT(walkUntilArrived(agent), 0);
    EXPECT_NEAR(agent->transform()->position().z, 4, 1e-3f);
}

// A scene ships its baked mesh as a file in its assets folder (a scratch one here).
class NavBakedFileTest : public NavAgentTest {
protected:
    std::string assetsDir() const override { return folder.string(); }
    void SetUp() override {
        // The folder has to be named before NavAgentTest::SetUp runs, as assetsDir() hands it out.
        // The process id keeps test runs side by side apart, and the removal clears what an
        // earlier run may have left.
        folder = std::filesystem::temp_directory_path() / ("nav_baked_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "nav");
        NavAgentTest::SetUp();
        nav = eng::system<eng::NavSystem>();
        // Saved while the wall still stands; the next steps hide the wall and bake again.
        withWall = nav->mesh().serialise();
        // The scene from now on: without the wall, a straight way.
        engine->world().find("wall")->setActive(false);
        ASSERT_TRUE(nav->bakeFromScene());
        withoutWall = nav->mesh().source();
        surface = engine->world().createObject("surface")->addComponent<eng::NavMeshSurface>();
        // Drops what the set-up logged, so that warnings() holds only what a test causes.
        eng::Log::clearCapture();
    }
    void TearDown() override {
        // The engine is taken down before its assets folder is deleted.
        NavAgentTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    void write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // a bake looks for them.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : eng::Log::capture())
            if (line.level == eng::LogLevel::Warning) out.push_back(line.text);
        return out;
    }

    std::filesystem::path folder;
    eng::NavSystem* nav = nullptr;
    eng::NavMeshSurface* surface = nullptr;
    std::vector<unsigned char> withWall;
    // Fingerprint of the scene with the wall hidden. A file counts as up to date when it carries
    // this value, which is stored from byte 8 of the saved mesh.
    std::uint64_t withoutWall = 0;
};

TEST_F(NavBakedFileTest, AMeshBakedFromTheSceneAsItIsIsLoadedInsteadOfBaking) {
    // The mesh with the wall, stamped as baked from the scene without it: only a loaded mesh makes
    // the customer walk round a wall that is gone.
    std::memcpy(withWall.data() + 8, &withoutWall, sizeof withoutWall);
    write(folder / "nav/shop.navmesh", withWall);
    surface->bakedFile = "nav/shop.navmesh";
    ASSERT_TRUE(nav->bake());
    // An empty list means the file was accepted, since each refused file is expected to log a
    // warning.
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    agent->setDestination({0, 0, 4});
    ASSERT_GT(walkUntilArrived(agent), 0);
    EXPECT_GT(widest, 3.3f);
}

TEST_F(NavBakedFileTest, AMissingDamagedOutOfDateOrOutsideFileIsAWarningAndTheSceneIsBakedInstead) {
    write(folder / "nav/old.navmesh", withWall); // baked when the wall stood
    // Ten bytes with a proper start, but fewer than the 24 of the file header.
    write(folder / "nav/damaged.navmesh", {'S', 'N', 'N', 'M', 1, 0, 0, 0, 9, 9});
    // A whole mesh, placed one level above the assets folder, so that it is refused for where it
    // lies and not for a broken content. Two of the cases name it, one by absolute path and one
    // through "..".
    write(folder.parent_path() / "outside.navmesh", withWall);
    std::filesystem::create_directories(folder / "nav/folder.navmesh");
    const std::pair<std::string, std::string> cases[] = {
        {"nav/missing.navmesh", "file not found"},
        {"nav/damaged.navmesh", "too short"},
        {"nav/old.navmesh", "another version of the scene"},
        {"nav/folder.navmesh", "not a regular file"},
        {(folder.parent_path() / "outside.navmesh").string(), "absolute paths are not allowed"},
        {"nav/../../outside.navmesh", "leads out of the assets folder"},
    };
    for (const auto& [name, reason] : cases) {
        // Cleared for each case, as exactly one warning is expected from each bake.
        eng::Log::clearCapture();
        surface->bakedFile = name;
        ASSERT_TRUE(nav->bake()) << name;
        // The fingerprint shows that the mesh now in use was baked from the present scene and not
        // taken from the file.
        EXPECT_EQ(nav->mesh().source(), withoutWall) << name;
        const std::vector<std::string> said = warnings();
        ASSERT_EQ(said.size(), 1u) << name;
        EXPECT_NE(said[0].find(reason), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("baking the scene instead"), std::string::npos) << said[0];
    }
    // This file lies outside the scratch folder, so TearDown does not remove it.
    std::filesystem::remove(folder.parent_path() / "outside.navmesh");
}

// Builds no floor, wall or agent of its own, so all that the test finds comes from the scene file
// and the bake done on loading it.
class NavSceneTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/nav/data"; }
};

TEST_F(NavSceneTest, SceneLoadBakesAndWarnsAboutAgentsThatCannotReachTheirPoints) {
    ASSERT_TRUE(engine->scenes().loadNow("shop_walk"));
    std::vector<std::string> warnings;
    for (const auto& line : eng::Log::capture())
        if (line.level == eng::LogLevel::Warning) warnings.push_back(line.text);
    // The whole list is compared, so a further warning or another order fails too.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Navigation: the agent on 'customer' cannot reach 'roof'.",
                            "Navigation: the agent on 'lost' is not on the navigation mesh.",
                        }));

    // The customer's own collider is not baked as an obstacle: it walks from where it stands.
    auto* customer = engine->world().find("customer")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(customer->isOnNavMesh());
    ASSERT_TRUE(customer->setDestination(engine->world().find("counter")->transform()->position()));
    // The limit of 600 frames keeps the test from hanging if the customer never arrives.
    for (int i = 0; i < 600 && !arrived(*customer); ++i)
        frame();
    EXPECT_TRUE(arrived(*customer));
    EXPECT_NEAR(customer->transform()->position().z, 4.5f, 0.1f);
}

} // namespace

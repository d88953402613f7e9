// The gun in the shift's scene: picked into the hand through the player's pick button, fired
// through the middle of the view at the customer at the counter, and thrown away.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/play/replayer.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GunShooting.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using AIType = ShopAI::AIType;
using State = ShopAI::State;

// Uses the gun, HUD, player and customers of the loaded shift, so the tests follow the same path
// as the game. The helpers put the gun in the hand, bring a customer of a chosen kind to the
// counter and aim at it.
class GunTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(loadOpenShift());
        player = Quillstep::PlayerController::instance;
        hud = UIManager::instance;
        eng::GameObject* gunObject = engine->world().find("Gun");
        // A missing gun becomes null here, so the check below reports it instead of the test
        // crashing.
        gun = gunObject ? gunObject->getComponent<GunShooting>() : nullptr;
        ASSERT_TRUE(player && hud && gun && gun->_rigidbody);
        run(0.5f); // the gun settles on its shelf
    }

    // Offers the gun to the pick button, as aiming at it does, and presses it.
    void pickUp() {
        player->currentPickable = gun;
        player->currentPickableComp = gun->gameObject()->getComponent<eng::Collider>();
        player->PickBtn();
    }

    // Stands the player at the counter and points the view at a point.
    void aimAt(eng::Vec3 target) {
        player->transform()->setPosition({0, 0.95f, 0.6f});
        // The camera moves with the body, so a frame passes before its position is used to work
        // out the direction.
        frame();
        const eng::Vec3 to = target - player->cam->transform()->position();
        player->transform()->setRotation(eng::math::fromEuler({0, eng::math::heading(to), 0}));
        // The body takes the heading and rotationX the pitch, positive downwards: a target 1 lower
        // and 1 away gives atan2(1, 1), 45 degrees down. The frame after it lets the view take up
        // the pitch.
        player->rotationX = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
        frame();
    }
    static eng::Vec3 middleOf(const eng::Collider& c) {
        eng::Vec3 lo, hi;
        c.worldBounds(lo, hi);
        return (lo + hi) * 0.5f;
    }

    ShopAI* customerAtCounter(AIType type) {
        AIShopManager* customers = AIShopManager::Instance;
        // Both lists hold just this type and the pattern starts over, so the next customer to
        // spawn can only be of the kind asked for.
        customers->availableAI = {type};
        customers->remainingAI = {type};
        customers->patternIndex = 0;
        // The customer already spawned is of the first type of the scene's cycle; send it off.
        if (customers->CurrentAI && customers->CurrentAI->aiType != type) {
            customers->ReturnToPool(customers->CurrentAI);
            run(2);
        }
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // After a timeout the pointer may be null, so callers check it before use.
        EXPECT_TRUE(runUntil(
            [&] { return customers->CurrentAI && customers->CurrentAI->state == State::WaitingForTalk; },
            40));
        return customers->CurrentAI;
    }

    int coins() { return engine->prefs().getInt("Cash_Key"); }

    Quillstep::PlayerController* player = nullptr;
    UIManager* hud = nullptr;
    GunShooting* gun = nullptr;
};

// Follows the gun through its whole time in the hand. While held it is kinematic and its collider
// is off; throwing must undo both, or it would hang in the air and could not be aimed at again.
TEST_F(GunTest, PickedIntoTheHandTheHudOffersThrowAndShootThenThrowingGivesTheUseButtonBack) {
    pickUp();
    EXPECT_TRUE(player->handFull);
    EXPECT_EQ(gun->transform()->parent(), player->holdWeaponPoint.get());
    EXPECT_TRUE(gun->_rigidbody->isKinematic);
    EXPECT_FALSE(gun->gameObject()->getComponent<eng::Collider>()->enabled()) << "the aim no longer finds it";
    EXPECT_TRUE(hud->throwBtn->activeSelf());
    EXPECT_TRUE(hud->ShootBtn->activeSelf());
    EXPECT_FALSE(hud->pickBtn->activeSelf());
    EXPECT_FALSE(hud->useBtn->gameObject()->activeSelf());
    EXPECT_TRUE(eng::Log::contains(
        "🔫 Gun picking up! Animating to Position: (-0.07, 0.09, 0.00), Rotation: (0.00, 0.00, 0.00)"));

    // A little longer than the animation, so the gun has reached its place in the hand before its
    // position and rotation are compared.
    run(gun->pickAnimationDuration + 0.1f);
    EXPECT_TRUE(eng::Log::contains("✅ Gun pick animation complete!"));
    EXPECT_LT(glm::length(gun->transform()->localPosition() - gun->gunPosition), 1e-3f);
    EXPECT_LT(eng::math::angleBetween(gun->transform()->localRotation(),
                                      eng::math::fromEuler(gun->gunRotationEuler)),
              0.1f);

    player->ThrowBtn();
    EXPECT_FALSE(player->handFull);
    EXPECT_EQ(gun->transform()->parent(), nullptr);
    EXPECT_FALSE(gun->_rigidbody->isKinematic);
    EXPECT_TRUE(gun->gameObject()->getComponent<eng::Collider>()->enabled());
    EXPECT_FALSE(hud->throwBtn->activeSelf());
    EXPECT_FALSE(hud->ShootBtn->activeSelf());
    EXPECT_TRUE(hud->useBtn->gameObject()->activeSelf());
    // The dot product with the view gives the speed along it. It is read before another frame
    // runs, so gravity has not yet bent the throw.
    const eng::Vec3 along = player->cam->transform()->forward();
    EXPECT_NEAR(glm::dot(gun->_rigidbody->velocity(), along), player->throwForce, 0.5f)
        << "thrown along the view with the player's force";
}

TEST_F(GunTest, AZeroDirectionThrowsAlongTheGunsOwnForwardAxis) {
    pickUp();
    run(gun->pickAnimationDuration);
    // In the hand the gun points along the view; turned aside, the two axes tell apart.
    gun->transform()->setLocalRotation(eng::math::fromEuler({0, 90, 0}));
    const eng::Vec3 forward = gun->transform()->forward();
    // A product near 0 means that the two axes stand at right angles. If they agreed, a throw
    // along the view would pass for one along the gun.
    ASSERT_LT(std::abs(glm::dot(forward, player->cam->transform()->forward())), 0.1f);
    // No direction and a force of 4 must give a velocity of 4 along the gun's forward axis.
    gun->Throw({0, 0, 0}, 4);
    EXPECT_LT(glm::length(gun->_rigidbody->velocity() - forward * 4.0f), 0.05f);
}

// The gun stays in the hand for all four customers, while the balance and the alert are set anew
// for each.
TEST_F(GunTest, OneShotKillsAndTheCoinsFollowTheCustomersKind) {
    struct Case {
        AIType type;
        int coinsBefore;
        int coinsAfter;
        const char* alert; // none when no alert shows
    };
    const Case cases[] = {
        {AIType::Horror1, 0, 150, "+150"},   // a horror customer pays whatever the balance
        {AIType::Normal2, 200, 50, "-150"},  // an ordinary one costs 150
        {AIType::Normal3, 150, 0, "-150"},   // down to nothing
        {AIType::Normal, 149, 149, nullptr}, // but never more than the player has
    };
    pickUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(ShopAI::TypeName(c.type));
        engine->prefs().setInt("Cash_Key", c.coinsBefore);
        // Hidden before each shot, so the -150 of the third case is not still showing in the
        // fourth, which expects no alert.
        hud->alertText->gameObject()->setActive(false);
        ShopAI* ai = customerAtCounter(c.type);
        ASSERT_TRUE(ai && ai->aiCollider);
        aimAt(middleOf(*ai->aiCollider));
        // The shot of the case before may still hold the cooldown, so it is waited out with 0.05
        // seconds to spare.
        run(gun->_shotCooldown + 0.05f);
        gun->UseBtn();
        EXPECT_EQ(ai->GetHealth(), 0) << "one shot kills";
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(hud->alertText->gameObject()->activeSelf(), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(hud->alertText->text, c.alert);
        }
        // The customer must be back in its pool before the next case calls another to the counter.
        ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }, 3)) << "back to its pool";
    }
}

// The first shot goes wide on purpose: it starts the cooldown and leaves the customer alive, so
// its health shows whether the later shots count.
TEST_F(GunTest, ASecondShotWithinTheCooldownDoesNothingAndTheCooldownStandsStillWhilePaused) {
    pickUp();
    ShopAI* ai = customerAtCounter(AIType::Horror);
    ASSERT_TRUE(ai);
    aimAt(middleOf(*ai->aiCollider) + eng::Vec3{0, 2, 0}); // over its head: nothing is hit
    run(gun->_shotCooldown + 0.05f);
    // Recording begins just before the first shot, so the bang is the only sound in the list.
    recordSounds();
    gun->UseBtn();
    // Kept to tell a refused press from a shot: the time changes only when the gun really fires.
    const float firstShot = gun->_lastShotTime;
    EXPECT_TRUE(gun->_shotEffect->isEmitting() || gun->_shotEffect->isAlive());
    ASSERT_TRUE(gun->bulletClip);
    EXPECT_EQ(heard, std::vector<std::string>{gun->bulletClip->name}) << "the shot's bang";

    aimAt(middleOf(*ai->aiCollider));
    engine->time().setTimeScale(0);
    // A whole second passes for the engine but none for the game, so the cooldown must have as
    // much left as before.
    run(1); // paused: no game time passes
    gun->UseBtn();
    EXPECT_EQ(gun->_lastShotTime, firstShot);
    EXPECT_GT(ai->GetHealth(), 0) << "the shot within the cooldown hits nothing";
    EXPECT_EQ(heard.size(), 1u) << "and makes no sound";
    engine->time().setTimeScale(1);
    // With time running again the rest of the cooldown passes, and the same press now kills.
    run(gun->_shotCooldown + 0.05f);
    gun->UseBtn();
    EXPECT_GT(gun->_lastShotTime, firstShot);
    EXPECT_EQ(ai->GetHealth(), 0);
}

TEST_F(GunTest, UnderThePauseScreenTheUseKeyDoesNotFireTheHeldGun) {
    pickUp();
    ShopAI* ai = customerAtCounter(AIType::Horror);
    ASSERT_TRUE(ai);
    aimAt(middleOf(*ai->aiCollider));
    run(gun->_shotCooldown + 0.05f);
    // Puts the header line before each script and plays it in the running scene. The assertion
    // inside leaves only this lambda, not the test.
    auto play = [&](const char* lines) {
        auto result = eng::play::runScript(*engine, std::string("play-script 1\n") + lines, 1.0f / 60);
        ASSERT_TRUE(result.passed) << result.describe();
    };
    play("click \"Pause Button\"\npress E\nrun 0.2\n");
    EXPECT_GT(ai->GetHealth(), 0) << "shot under the pause screen";
    // The screen gets 0.2 seconds to close before the key is pressed, so the press reaches the
    // game and not the pause screen.
    play("click \"Resume Button\"\nrun 0.2\npress E\nrun 0.2\n");
    EXPECT_EQ(ai->GetHealth(), 0) << "the same key fires while the player walks";
}

// Three shots along one aim, with only what lies in the way changing. Health still above 0 and no
// coins show that the nearest collider took the shot.
TEST_F(GunTest, ATriggerInFrontOfTheCustomerTakesTheShotAndAChildColliderIsNotTheCustomer) {
    pickUp();
    ShopAI* ai = customerAtCounter(AIType::Horror);
    ASSERT_TRUE(ai);
    const eng::Vec3 body = middleOf(*ai->aiCollider);

    // A collider on a child of the customer, nearer than its own.
    eng::GameObject* bag = make("Bag", ai->gameObject());
    // The box is 0.1 deep around a point 0.45 in front of the middle, so it lies 0.4 to 0.5 nearer
    // to the player.
    bag->transform()->setPosition(body - eng::Vec3{0, 0, 0.45f});
    bag->addComponent<eng::BoxCollider>()->setSize({0.4f, 0.6f, 0.1f});
    aimAt(body);
    run(gun->_shotCooldown + 0.05f);
    gun->UseBtn();
    EXPECT_GT(ai->GetHealth(), 0);
    EXPECT_EQ(coins(), 0);
    // Removed, so that only the trigger can take the next shot.
    engine->world().destroy(bag);

    // A trigger zone nearer still.
    eng::GameObject* zone = make("Zone");
    zone->transform()->setPosition(body - eng::Vec3{0, 0, 0.8f});
    auto* trigger = zone->addComponent<eng::BoxCollider>();
    trigger->setSize({0.6f, 0.8f, 0.1f});
    // Bodies pass through a trigger, but the shot does not: it ends at the first collider on its
    // line.
    trigger->setTrigger(true);
    run(gun->_shotCooldown + 0.05f);
    gun->UseBtn();
    EXPECT_GT(ai->GetHealth(), 0);
    EXPECT_EQ(coins(), 0);

    // The last shot proves the aim was right all along, so the two before it failed only because
    // of what stood in front.
    engine->world().destroy(zone);
    run(gun->_shotCooldown + 0.05f);
    gun->UseBtn();
    EXPECT_EQ(ai->GetHealth(), 0) << "with nothing in front the customer is hit";
}

// The gun is not picked up here: held, it is kinematic and could not be moved by the recoil.
TEST_F(GunTest, TheShotKicksTheGunBackAndPushesABodyItHits) {
    // Lying free, the gun's recoil moves it backwards along its barrel.
    const eng::Vec3 barrel = gun->_shotOrigin->forward();
    run(gun->_shotCooldown + 0.05f);
    eng::GameObject* crate = make("Crate");
    // Two units ahead on the middle of the view, because the shot follows the view even while the
    // gun lies on its shelf.
    crate->transform()->setPosition(player->cam->transform()->position() +
                                    player->cam->transform()->forward() * 2.0f);
    crate->addComponent<eng::BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    auto* crateBody = crate->addComponent<eng::Rigidbody>();
    // Without gravity the crate stays on the line of the shot instead of dropping out of it.
    crateBody->setUseGravity(false);
    frame();
    gun->UseBtn();
    // Negative means against the barrel's direction, so the gun moved back; the crate's positive
    // product below means that it was pushed away from the player.
    EXPECT_LT(glm::dot(gun->_rigidbody->velocity(), barrel), -0.5f);
    EXPECT_GT(glm::dot(crateBody->velocity(), player->cam->transform()->forward()), 1.0f);
}

TEST_F(GunTest, AHeldGunThatIsRemovedLeavesTheHandsEmpty) {
    pickUp();
    ASSERT_TRUE(player->handFull);
    // Destroyed without being thrown, so the player has to notice the loss itself and give back
    // the use button as a throw would. Two frames pass before the check to leave it time.
    engine->world().destroy(gun->gameObject());
    frame();
    frame();
    EXPECT_FALSE(player->handFull);
    EXPECT_FALSE(hud->throwBtn->activeSelf());
    EXPECT_FALSE(hud->ShootBtn->activeSelf());
    EXPECT_TRUE(hud->useBtn->gameObject()->activeSelf());
}

} // namespace

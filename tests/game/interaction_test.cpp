/*
 * Builds a player with a camera, a HUD, a door and a gun in code, with no scene file, and tests
 * how aiming turns into prompts, outlines and button states. Turning the body and running a frame
 * lets PlayerController cast its ray; the tests then call its use, pick and throw methods as the
 * HUD buttons would. TestDoor and TestGun record the calls that reach them, so a test can tell
 * which object was acted on. The HUD is set up before the player, and both stay switched off until
 * their references are filled in.
 */
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/registration.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/outline.h"
#include "engine/ui/button.h"
#include "engine/ui/button_shortcut.h"
#include "game/Scripts/IPickable.h"
#include "game/Scripts/InteractableBase.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

using Quillstep::PlayerController;

namespace {

// A door whose prompt follows its state, like the shop's.
class TestDoor : public InteractableBase {
public:
    SN_COMPONENT(TestDoor)
    bool open = false;
    int uses = 0;
    void GetInteractionPrompt() override { UIManager::instance->Show(open ? "Close Door" : "Open Door"); }
    // Only the state changes here. The prompt keeps its old text until the controller asks for it
    // again on a later aim.
    void UseBtn() override {
        ++uses;
        open = !open;
    }
};
SN_REGISTER_COMPONENT(TestDoor, InteractableBase) {}

// Something that is both used and picked up, like the gun.
class TestGun : public InteractableBase, public IPickable {
public:
    SN_COMPONENT(TestGun)
    int shots = 0;
    // Set by Pick and cleared by Throw, so a non-null value means the gun is held.
    eng::Transform* hand = nullptr;
    eng::Vec3 thrownAlong{0, 0, 0};
    void UseBtn() override { ++shots; }
    void Pick(eng::Transform* handPoint) override { hand = handPoint; }
    // The force is ignored; only the direction is kept for the test to compare.
    void Throw(eng::Vec3 direction, float) override {
        hand = nullptr;
        thrownAlong = direction;
    }
};
SN_REGISTER_COMPONENT(TestGun, InteractableBase) {}

class InteractionTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // Looked up by name and checked for a negative result, because the number is used below as
        // a shift count for the layer mask.
        interactable = eng::Layers::nameToLayer("Interactable");
        ASSERT_GE(interactable, 0);
        makeHud();

        body = make("Player");
        // Off until the camera, hand and masks are assigned, so the controller is first active
        // with all of them in place.
        body->setActive(false);
        // Height 1 plus the camera's local 0.7 puts the eye at 1.7, level with the door and the
        // gun.
        body->transform()->setPosition({0, 1, 0});
        player = body->addComponent<PlayerController>();
        eng::GameObject* camNode = make("Camera", body);
        camNode->transform()->setLocalPosition({0, 0.7f, 0});
        camNode->addComponent<eng::Camera>();
        player->Camera = camNode->transform();
        hand = make("Hand", camNode)->transform();
        player->holdWeaponPoint = hand;
        // A mask has one bit per layer. The two masks start with no layer in common: the interact
        // layer here, layer 0 for obstacles.
        player->interactLayer = eng::LayerMask{1u << interactable};
        player->obstacleLayer = eng::LayerMask{1u << 0};
        body->setActive(true);

        // The door's collider sits on a child, 2 units ahead at eye height.
        door = makeInteractable<TestDoor>("Door", {0, 1.7f, 2});
        // The gun lies along +x and the door along +z, so yaw 90 aims at the gun, yaw 0 at the
        // door and yaw 180 at neither.
        gun = makeInteractable<TestGun>("Gun", {2, 1.7f, 0});
        frame();
    }

    void makeHud() {
        eng::GameObject* canvas = make("HUD");
        canvas->setActive(false);
        hud = canvas->addComponent<UIManager>();
        hud->root = make("Prompt", canvas);
        hud->promptText = make("Prompt Text", hud->root)->addComponent<eng::ui::Text>();
        hud->useBtn = make("Use", canvas)->addComponent<eng::ui::Button>();
        hud->pickBtn = make("Pick", canvas);
        hud->throwBtn = make("Throw", canvas);
        hud->ShootBtn = make("Shoot", canvas);
        hud->CoinsCounter = make("Coins", canvas)->addComponent<eng::ui::Text>();
        // The use button is not in this list: without a target it stays visible and is only made
        // non-interactable.
        for (eng::GameObject* o :
             {hud->root.get(), hud->pickBtn.get(), hud->throwBtn.get(), hud->ShootBtn.get()})
            o->setActive(false);
        canvas->setActive(true);
    }

    // Puts the component and outline on the root but the collider and its layer on a child, so a
    // ray hit has to be traced up to the parent to find the interactable. The child's name also
    // shows up in the pick-up log lines.
    template <class T> T* makeInteractable(const char* name, eng::Vec3 at) {
        eng::GameObject* o = make(name);
        o->transform()->setPosition(at);
        auto* outline = o->addComponent<eng::Outline>();
        outline->setEnabled(false);
        T* t = o->addComponent<T>();
        t->objectOutline = outline;
        eng::GameObject* shape = make(std::string(name) + " Collider", o);
        shape->setLayer(interactable);
        shape->addComponent<eng::BoxCollider>()->setSize({0.6f, 0.6f, 0.2f});
        return t;
    }

    // A bare collider with no interactable on it or above it, used to stand in the ray's way.
    eng::GameObject* box(const char* name, eng::Vec3 at, int layer) {
        eng::GameObject* o = make(name);
        o->transform()->setPosition(at);
        o->setLayer(layer);
        o->addComponent<eng::BoxCollider>()->setSize({0.6f, 0.6f, 0.05f});
        return o;
    }

    // The frame is part of the turn: the target is only looked up again when the controller
    // updates, so without it the checks would see the previous aim.
    void face(float yaw) {
        body->transform()->setEulerAngles({0, yaw, 0});
        frame();
    }
    bool promptShown() const { return hud->root->activeSelf(); }
    bool outlineOn(InteractableBase* i) const { return i->objectOutline->enabled(); }

    int interactable = -1;
    UIManager* hud = nullptr;
    eng::GameObject* body = nullptr;
    PlayerController* player = nullptr;
    eng::Transform* hand = nullptr;
    TestDoor* door = nullptr;
    TestGun* gun = nullptr;
};

TEST_F(InteractionTest, AimingAtAChildColliderOffersItsInteractableUntilTheAimLeaves) {
    face(0);
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(hud->promptText->text, "Open Door");
    EXPECT_TRUE(outlineOn(door));
    EXPECT_TRUE(hud->useBtn->interactable);
    EXPECT_FALSE(hud->pickBtn->activeSelf());

    // Using the door also drops it as the target, so its outline goes off at once. The next frame
    // finds it again and asks for the prompt in its new state.
    player->PlayerUseBtn();
    EXPECT_EQ(door->uses, 1);
    EXPECT_FALSE(outlineOn(door)) << "the use cleans up";
    frame();
    EXPECT_EQ(hud->promptText->text, "Close Door") << "the next aim shows the new state";

    face(180);
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(outlineOn(door));
    EXPECT_FALSE(hud->useBtn->interactable);

    player->PlayerUseBtn(); // at nothing: only the clean-up again
    EXPECT_EQ(door->uses, 1);
}

TEST_F(InteractionTest, ObstaclesAndContractlessCollidersDropTheTarget) {
    struct Case {
        const char* what;
        int layer;
        bool bothMasks;
    };
    for (Case c : {Case{"an obstacle", 0, false}, Case{"a layer in both masks", interactable, true},
                   Case{"an interact-layer collider with no contract", interactable, false}}) {
        face(0);
        ASSERT_TRUE(outlineOn(door)) << c.what;
        // The blocker's layer now counts as interactable and as an obstacle at once; the obstacle
        // side has to win.
        if (c.bothMasks) player->obstacleLayer.bits |= 1u << interactable;
        // At z 1 the box stands between the eye and the door at z 2, so the ray meets it first.
        eng::GameObject* blocker = box("Blocker", {0, 1.7f, 1}, c.layer);
        frame();
        EXPECT_FALSE(promptShown()) << c.what;
        EXPECT_FALSE(outlineOn(door)) << c.what;
        EXPECT_FALSE(hud->useBtn->interactable) << c.what;
        // The blocker and the changed mask are both undone, then a frame runs, so that the next
        // case can aim at the door again.
        engine->world().destroy(blocker);
        player->obstacleLayer = eng::LayerMask{1u << 0};
        frame();
    }
}

TEST_F(InteractionTest, TheRayStartsPastTheCameraAndEndsAtItsRange) {
    // The box is 0.05 thick and spans z 0.075 to 0.125, wholly before the ray's start. It is on
    // the obstacle layer, so if the ray did meet it the door would be lost.
    box("Glass", {0, 1.7f, 0.1f}, 0); // nearer than 0.15: not seen
    face(0);
    EXPECT_TRUE(outlineOn(door));
    // The collider is 0.2 deep, so its near face is at 3.3 - 0.1 = 3.2, just past the ray's end at
    // 3.15.
    door->transform()->setPosition({0, 1.7f, 3.3f}); // its face beyond 0.15 + 3
    frame();
    EXPECT_FALSE(outlineOn(door));
}

TEST_F(InteractionTest, TheGunOnTheShelfOffersPickAndWhileHeldTheUseButtonFires) {
    face(90);
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(outlineOn(gun));
    EXPECT_TRUE(hud->pickBtn->activeSelf());
    // The gun can be used as well as picked up, but on the shelf only picking is offered.
    EXPECT_FALSE(hud->useBtn->interactable);

    player->PickBtn();
    EXPECT_EQ(gun->hand, hand);
    EXPECT_TRUE(player->handFull);
    EXPECT_TRUE(hud->throwBtn->activeSelf());
    EXPECT_TRUE(hud->ShootBtn->activeSelf());
    EXPECT_FALSE(hud->useBtn->gameObject()->activeSelf());
    EXPECT_TRUE(eng::Log::contains("🔫 Picking up: Gun Collider"));
    EXPECT_TRUE(eng::Log::contains("✅ Picked up! Holding: Gun Collider"));

    face(0); // holding: the door is not offered
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(outlineOn(door));
    // With the hand full the use goes to the held gun, although the door is straight ahead.
    player->PlayerUseBtn();
    EXPECT_EQ(gun->shots, 1);
    EXPECT_EQ(door->uses, 0);

    player->ThrowBtn();
    EXPECT_EQ(gun->hand, nullptr);
    // The body was last turned to yaw 0, so the throw goes along +z.
    EXPECT_NEAR(gun->thrownAlong.z, 1.0f, 1e-4);
    EXPECT_FALSE(player->handFull);
    EXPECT_FALSE(hud->throwBtn->activeSelf());
    EXPECT_TRUE(hud->useBtn->gameObject()->activeSelf());
    EXPECT_TRUE(eng::Log::contains("✅ Thrown!"));
}

TEST_F(InteractionTest, ThePickKeyWorksThePickButtonWhileTheAimRestsOnTheGun) {
    // As in the shift's HUD: the button's key is the kit's "Pick", and a button shown in the
    // frame of a press ignores it.
    hud->pickBtn->addComponent<eng::ui::ButtonShortcut>()->kitButton = "Pick";
    hud->pickBtn->addComponent<eng::ui::Button>()->onClick.addListener([this] { player->PickBtn(); });
    face(90);
    // The button appeared during the frame inside face(); one more frame makes the press come
    // after that one.
    frame();
    eng::virtualInput().pressButton("Pick");
    frame();
    eng::virtualInput().releaseButton("Pick");
    EXPECT_TRUE(player->handFull);
    EXPECT_EQ(gun->hand, hand);
}

TEST_F(InteractionTest, MisusedPickAndThrowOnlyWarn) {
    face(180);
    player->PickBtn();
    player->ThrowBtn();
    EXPECT_TRUE(eng::Log::contains("⚠️ No pickable found in front!"));
    EXPECT_TRUE(eng::Log::contains("⚠️ No item to throw!"));
    face(90);
    player->PickBtn();
    // The test gun does not move when picked, so it is still in front for the second try. What
    // refuses it is the full hand, and the first hold stays unchanged.
    face(90);
    player->PickBtn();
    EXPECT_TRUE(eng::Log::contains("⚠️ Already holding an item!"));
    EXPECT_EQ(gun->hand, hand);
}

TEST_F(InteractionTest, TheBasePromptShowsItsNameAndNothingWithoutAHud) {
    auto* plain = makeInteractable<TestGun>("Crate", {0, 0, 10});
    plain->displayName = "Crate";
    // The crate at z 10 is out of the ray's reach, so its text can only come from this direct
    // call. The qualified name runs the base version whatever the class overrides.
    plain->InteractableBase::GetInteractionPrompt();
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(hud->promptText->text, "Crate");
    engine->world().destroy(hud->gameObject());
    frame();
    ASSERT_FALSE(UIManager::instance);
    // Earlier lines are dropped so that the empty capture below speaks for this one call.
    eng::Log::clearCapture();
    plain->InteractableBase::GetInteractionPrompt(); // no HUD: nothing, not even a log line
    EXPECT_TRUE(eng::Log::capture().empty());
}

} // namespace

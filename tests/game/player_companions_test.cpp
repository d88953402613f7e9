/*
 * Drives the small components around the player (typed text, swaying hands, view tilt, pause menu,
 * trigger volumes) and checks what each leaves behind after a known number of frames. Each test
 * builds its objects through the fixture, sets fields by hand where a scene would, then advances
 * time with frame() and reads the public state. Smoothing is either given many frames to settle or
 * made so strong that one frame reaches the target, so the expected numbers can be worked out by
 * hand.
 */
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/first-person/ColliderEvent.h"
#include "game/first-person/Destroyer.h"
#include "game/first-person/HandsSmooth.h"
#include "game/first-person/MENU.h"
#include "game/first-person/MovementEffects.h"
#include "game/first-person/PlayerController.h"
#include "game/first-person/TextWriter.h"
#include "tests/support/game_fixture.h"

using namespace Quillstep;

namespace {

class PlayerCompanionsTest : public test::GameTest {};

// The pitch and roll of a rotation, in signed degrees.
eng::Vec3 angles(const eng::Quat& q) {
    eng::Vec3 e = eng::math::toEuler(q);
    return {eng::math::signedAngle(e.x), eng::math::signedAngle(e.y), eng::math::signedAngle(e.z)};
}

TEST_F(PlayerCompanionsTest, TheTextWriterTypesSeveralCharactersInALongFrameAndEndsWithDialogEnd) {
    auto* writer = add<TextWriter>("Writer");
    auto* text = add<eng::ui::Text>("Line");
    writer->AddWriter("Hello", text, 0.1f);
    // 0.25 / 0.1 is 2.5 intervals, yet three characters show: each one is due at the start of its
    // interval, so the first appears at time zero.
    frame(0.25f); // three characters are due
    EXPECT_EQ(text->text, "Hel");
    EXPECT_EQ(writer->Index, 3);
    EXPECT_FALSE(eng::Log::contains("DialogEnd"));
    // The total is now 0.55 s, past the start of the fifth interval at 0.4 s, so the text
    // completes, and the writer must let go of its text element in that same frame.
    frame(0.3f);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_FALSE(writer->TextElement);
    EXPECT_TRUE(eng::Log::contains("DialogEnd"));
}

TEST_F(PlayerCompanionsTest, WithNoTimePerCharacterTheWholeTextShowsInOneFrame) {
    auto* writer = add<TextWriter>("Writer");
    auto* text = add<eng::ui::Text>("Line");
    // The circle takes three bytes in UTF-8, so this is 9 characters but 11 bytes.
    writer->AddWriter("REC \u25cf CAM", text, 0);
    frame();
    EXPECT_EQ(text->text, "REC \u25cf CAM"); // whole characters, not bytes
    EXPECT_TRUE(eng::Log::contains("DialogEnd"));
}

TEST_F(PlayerCompanionsTest, TheHandsSwayNoFurtherThanTheirLimitsAndRiseWhenFalling) {
    eng::GameObject* body = make("Player");
    auto* controller = body->addComponent<eng::CharacterController>();
    eng::GameObject* handsObject = make("Hands", body);
    auto* hands = handsObject->addComponent<HandsSmooth>();
    hands->CharakterC = controller;
    frame();
    // Mouse motion counts for one frame only, so it is injected again each time; two seconds of it
    // let the smoothing settle on the limits.
    for (int i = 0; i < 120; ++i) {
        eng::input().injectMouseMotion({-4000, 4000}); // far to the left and down, every frame
        frame();
    }
    const eng::Vec3 p = handsObject->transform()->localPosition();
    EXPECT_NEAR(p.x, 0.04f, 1e-3f);
    EXPECT_NEAR(p.y, 0.04f, 1e-3f);
    const eng::Vec3 tilt = angles(handsObject->transform()->localRotation());
    EXPECT_NEAR(tilt.x, -5, 0.1f);
    EXPECT_NEAR(tilt.z, 5, 0.1f);

    // Falling: the target rises by -vy / 60 above the rest pose.
    for (int i = 0; i < 60; ++i)
        frame();
    // Moving 0.1 down in a frame of 1/60 s gives -6 units a second, so the expected rise is about
    // 6 / 60 = 0.1.
    controller->move({0, -6.0f / 60, 0}); // about -6 units a second
    const float vy = controller->velocity().y;
    // Without a real fall the expected rise would be near zero and the check below would prove
    // little.
    ASSERT_LT(vy, -1);
    hands->smooth = 1e6f; // reach the target in one frame
    // Drops leftover mouse motion, whose sway would add to the height being measured.
    eng::input().reset();
    frame();
    EXPECT_NEAR(handsObject->transform()->localPosition().y, -vy / 60, 0.02f);
}

TEST_F(PlayerCompanionsTest, TheViewTiltsWithTheWalkAndAgainstSidewaysSpeed) {
    eng::GameObject* body = make("Player");
    auto* player = body->addComponent<PlayerController>();
    player->setEnabled(false); // the test sets the speeds itself
    eng::GameObject* view = make("View Tilt", body);
    auto* tilt = view->addComponent<MovementEffects>();
    tilt->RotationSmooth = 1e6f;
    frame();
    // The test never assigns Player, so the component must have found it by itself.
    ASSERT_TRUE(tilt->Player);
    player->vertical = 3;
    frame();
    // A walk of 3 pitches the view 0.6 degrees, or 0.2 per unit; sideways speed uses the same
    // factor with the sign turned, so 2 gives -0.4 of roll.
    EXPECT_NEAR(angles(view->transform()->localRotation()).x, 0.6f, 0.01f);
    player->vertical = 0;
    player->horizontal = 2;
    frame();
    EXPECT_NEAR(angles(view->transform()->localRotation()).z, -0.4f, 0.01f);
}

TEST_F(PlayerCompanionsTest, TheBackKeyOpensTheMenuPausedWithThePlayerFrozenAndClosesIt) {
    eng::GameObject* panel = make("Menu Panel");
    panel->setActive(false);
    auto* player = add<PlayerController>("Player");
    player->setEnabled(false);
    auto* menu = add<MENU>("Menu");
    menu->MenuPanel = panel;
    menu->Player = player;
    // One whole key press: the release gets its own frame so that the next call counts as a new
    // press. It has to work while the time scale is 0 too.
    auto back = [&] {
        eng::input().injectKey(eng::Key::Escape, true);
        frame();
        eng::input().injectKey(eng::Key::Escape, false);
        frame();
    };
    back();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_FALSE(player->canMove);
    back();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_TRUE(player->canMove);

    // Opened during a guided turn, which holds the player: closing leaves it held, and a turn that
    // ends while the menu is up lets go for good.
    player->canMove = false;
    back();
    back();
    EXPECT_FALSE(player->canMove);
    back();
    // The menu was opened with canMove false. Writing that old value back on closing would undo
    // this change and hold the player for good.
    player->canMove = true;
    back();
    EXPECT_TRUE(player->canMove);
}

TEST_F(PlayerCompanionsTest, ATriggerEventFiresOnlyForItsTagInExactLetters) {
    auto* trigger = add<ColliderEvent>("Zone");
    int fired = 0;
    trigger->Event.addListener([&] { ++fired; });
    struct Case {
        const char* tag;
        int fired;
    };
    for (Case c : {Case{"GameController", 1}, Case{"gamecontroller", 0}, Case{"Player", 0}}) {
        fired = 0;
        auto* other = add<eng::BoxCollider>("Visitor");
        other->gameObject()->tag = c.tag;
        // Calls the handler directly, so no physics step or overlap is needed and only the tag
        // decides.
        trigger->onTriggerEnter(*other);
        EXPECT_EQ(fired, c.fired) << c.tag;
    }
}

TEST_F(PlayerCompanionsTest, TheDestroyerRemovesWhatEntersIt) {
    auto* destroyer = add<Strollkin::Destroyer>("Net");
    auto* thing = add<eng::BoxCollider>("Dropped Gun");
    // The reference turns false once the object is destroyed; the raw pointer to the collider must
    // not be used after that.
    eng::Ref<eng::GameObject> object = thing->gameObject();
    destroyer->onTriggerEnter(*thing);
    frame();
    EXPECT_FALSE(object);
}

} // namespace

// A whole shift played the way a player plays it: scripted touch-kit input moves and turns the
// player, the aim ray finds what is in front of it, the use button and the dialogue's NEXT button
// do the rest. Seven customers come in the pattern's order; every one is talked to, paid and
// served, a soda fetched from the fridge for those who want one; the horror ones are served by mistake.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/play/replayer.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/DialogueManager.h"
#include "game/Scripts/DoorInteractable.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using State = ShopAI::State;
using AIType = ShopAI::AIType;

class ShiftPlayTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(loadOpenShift());
        manager = AIShopManager::Instance;
        player = Quillstep::PlayerController::instance;
        hud = UIManager::instance;
        guide = TaskObjectiveManager::instance;
        ASSERT_TRUE(manager && player && hud && guide);
        eng::GameObject* door = engine->world().find("Fridge Door");
        fridgeDoor = door ? door->getComponent<DoorInteractable>() : nullptr;
        ASSERT_TRUE(fridgeDoor);
        objectsAtStart = countObjects();
    }

    void play(const std::string& lines) {
        auto result = eng::play::runScript(*engine, "play-script 1\n" + lines, kStep);
        ASSERT_TRUE(result.passed) << result.describe();
    }
    static std::string number(float v) { return std::to_string(v); }

    eng::Vec3 eye() const { return player->cam->transform()->position(); }
    eng::Vec3 at(const char* name) {
        eng::GameObject* o = engine->world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform()->position() : eng::Vec3{0, 0, 0};
    }

    // Turns body and camera to face the point in one frame of look input, as a quick flick would.
    void aimAt(eng::Vec3 target) {
        const eng::Vec3 to = target - eye();
        const float yaw =
            eng::math::deltaAngle(eng::math::heading(player->transform()->forward()), eng::math::heading(to));
        const float pitch = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
        const float look = player->lookSpeed;
        play("axis \"Mouse X\" " + number(yaw / look) + "\naxis \"Mouse Y\" " +
             number(-(pitch - player->rotationX) / look) + "\nwait " + number(kStep) +
             "\nrelease axis \"Mouse X\"\nrelease axis \"Mouse Y\"\nrun 0.05\n");
    }

    // Walks to a spot on the shop floor: turn towards it, then push the stick forward.
    void walkTo(float x, float z) {
        const eng::Vec3 here = player->transform()->position();
        aimAt({x, eye().y, z});
        const float distance = std::hypot(x - here.x, z - here.z);
        play("axis Vertical 1\nwait " + number(distance / player->walkingSpeed) +
             "\nrelease axis Vertical\nrun 0.1\n");
        const eng::Vec3 now = player->transform()->position();
        ASSERT_LT(std::hypot(x - now.x, z - now.z), 0.3f) << "walking to " << x << ", " << z;
    }

    // Aims at a thing, reads what the HUD offers, and presses the use button.
    std::string useAt(eng::Vec3 target) {
        aimAt(target);
        std::string prompt = hud->root->activeSelf() ? hud->promptText->text : std::string("(none)");
        play("press button Use\nrun 0.1\n");
        prompts.push_back(prompt);
        advances.push_back(guide->index);
        return prompt;
    }

    static std::size_t countBelow(const eng::Transform* t) {
        std::size_t n = 1;
        for (const eng::Transform* child : t->children())
            n += countBelow(child);
        return n;
    }
    std::size_t countObjects() const {
        std::size_t n = 0;
        for (eng::GameObject* root : engine->world().roots())
            n += countBelow(root->transform());
        return n;
    }
    int coins() { return engine->prefs().getInt("Cash_Key"); }
    // The cans on the fridge's shelves, shown or not.
    std::vector<eng::GameObject*> sodaCans() {
        std::vector<eng::GameObject*> cans;
        eng::GameObject* shelves = engine->world().find("Fridge Inside");
        EXPECT_NE(shelves, nullptr);
        if (shelves)
            for (eng::Transform* can : shelves->transform()->children())
                cans.push_back(can->gameObject());
        return cans;
    }

    // One order from the talk to the hand-over (and the soda), through the real aim and buttons.
    void serve(ShopAI* ai) {
        walkTo(0.3f, 0.55f); // at the counter, facing the window
        const eng::Vec3 chest = ai->lookAt->position() - eng::Vec3{0, 0.3f, 0};
        EXPECT_EQ(useAt(chest), "Talk");
        ASSERT_TRUE(hud->dialoguePanel->activeSelf());
        // The use key that started the talk does not also skip its first line.
        const std::string& typed = DialogueManager::Instance->dialogueArea->text;
        const std::string& firstLine = ai->dialogue.dialogueLines.front().line;
        EXPECT_FALSE(typed.empty());
        EXPECT_TRUE(firstLine.starts_with(typed))
            << "shown: \"" << typed << "\", first line: \"" << firstLine << "\"";
        for (int i = 0; i < 20 && hud->dialoguePanel->activeSelf(); ++i)
            play("click \"Next Button\"\nrun 0.1\n");
        ASSERT_FALSE(hud->dialoguePanel->activeSelf()) << "the dialogue ends";
        play("run 1.1\n"); // the camera turn to the customer ends
        EXPECT_EQ(useAt(chest), "Take Money");
        ASSERT_EQ(ai->state, State::WaitingShawarma);

        walkTo(1.5f, -0.6f); // the work spot between the prep table and the counter
        const eng::Vec3 board = at("Board") + eng::Vec3{0, 0.04f, 0};
        for (const char* station : {"Lavash Station", "Sauce Station", "Salad Station", "Cheese Station"}) {
            useAt(at(station) + eng::Vec3{0, 0.1f, 0});
            useAt(board);
        }
        eng::GameObject* portions = engine->world().find("Meat Portions");
        if (!portions || !portions->activeInHierarchy()) {
            EXPECT_EQ(useAt(at("Meat Extractor")), "Extract Meat");
            advances.pop_back(); // extracting is not a step of the order
            prompts.pop_back();
        }
        useAt(at("Meat Portions"));
        useAt(board);
        EXPECT_EQ(useAt(board), "Roll The Shawarma");
        EXPECT_EQ(useAt(at("Give Shawarma")), "Give it to customer");

        if (ai->state == State::WaitingForSoda) {
            walkTo(-1.1f, -0.45f); // in front of the fridge, clear of its door's swing
            if (!fridgeDoor->isOpen) {
                EXPECT_EQ(useAt(at("Fridge Door")), "Open Door");
                advances.pop_back(); // opening the fridge is not a step of the order
                prompts.pop_back();
                play("run 0.9\n"); // the door swings out of the way
            }
            for (eng::GameObject* can : sodaCans()) {
                if (!can->activeInHierarchy()) continue;
                EXPECT_EQ(useAt(can->transform()->position()), "Pick up Soda");
                break;
            }
        }
    }

    static constexpr float kStep = 1.0f / 60.0f;
    AIShopManager* manager = nullptr;
    Quillstep::PlayerController* player = nullptr;
    UIManager* hud = nullptr;
    TaskObjectiveManager* guide = nullptr;
    DoorInteractable* fridgeDoor = nullptr;
    std::size_t objectsAtStart = 0;
    std::vector<std::string> prompts;
    std::vector<int> advances;
};

TEST_F(ShiftPlayTest, SevenCustomersInThePatternOrderEachServedAndPaidFor) {
    const std::vector<AIType> pattern = {AIType::Normal,  AIType::Horror,  AIType::Normal1, AIType::Horror1,
                                         AIType::Normal2, AIType::Horror2, AIType::Normal3, AIType::Normal};
    int expectedCoins = 0;
    int sodas = 0;
    for (std::size_t n = 0; n < 7; ++n) {
        ASSERT_TRUE(runUntil(
            [&] { return manager->CurrentAI && manager->CurrentAI->state == State::WaitingForTalk; }, 40))
            << "customer " << n + 1 << " reaches the counter";
        ShopAI* ai = manager->CurrentAI;
        ASSERT_EQ(ai->aiType, pattern[n]) << "customer " << n + 1;
        const bool horror = ShopAI::IsHorror(ai->aiType);
        const bool soda = ai->needsSoda && !horror;
        prompts.clear();
        advances.clear();

        serve(ai);

        // The prompts the player saw and the task guide's advance after each action.
        std::vector<std::string> expected = {"Talk",
                                             "Take Money",
                                             "Pick Lavash",
                                             "Place Lavash on it",
                                             "Pick Sauce",
                                             "Place Sauce on it",
                                             "Pick Salad",
                                             "Place Salad on it",
                                             "Pick Cheeze",
                                             "Place Cheese on it",
                                             "Pick Meat",
                                             "Place Meat on it",
                                             "Roll The Shawarma",
                                             "Give it to customer"};
        if (soda) expected.push_back("Pick up Soda");
        EXPECT_EQ(prompts, expected) << "customer " << n + 1;
        // The talk's advance comes when its dialogue ends, so the money shows entry 2, and so on;
        // the serve that completes the order ends the guide before its own advance.
        std::vector<int> steps;
        for (int i = 0; i < static_cast<int>(expected.size()); ++i)
            steps.push_back(i == 0 ? 0 : i + 1);
        EXPECT_EQ(advances, steps) << "customer " << n + 1;
        EXPECT_FALSE(guide->tutorialStarted) << "customer " << n + 1;

        expectedCoins += horror ? -150 : 150 + (soda ? 75 : 0);
        sodas += soda ? 1 : 0;
        EXPECT_EQ(coins(), expectedCoins) << "customer " << n + 1;
        EXPECT_EQ(hud->CoinsCounter->text, std::to_string(expectedCoins));
        if (horror) {
            EXPECT_EQ(ai->state, State::GoingToDecline) << "customer " << n + 1;
        } else {
            EXPECT_EQ(ai->state, State::GoingToExit) << "customer " << n + 1;
        }
        ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }, 40))
            << "customer " << n + 1 << " leaves";
    }
    // The eighth is the pattern's first again.
    ASSERT_TRUE(
        runUntil([&] { return manager->CurrentAI && manager->CurrentAI->state == State::GoingToShop; }, 5));
    EXPECT_EQ(manager->CurrentAI->aiType, pattern[7]);
    EXPECT_GT(sodas, 0) << "the seed draws at least one soda";
    EXPECT_EQ(countObjects(), objectsAtStart) << "no customer was made or removed during the shift";
}

// Every customer wants a soda, and more of them come than the fridge holds cans.
TEST_F(ShiftPlayTest, MoreSodaOrdersThanCansInTheFridgeAreAllServed) {
    manager->sodaChance = 1;
    manager->availableAI = {AIType::Normal, AIType::Normal1, AIType::Normal2, AIType::Normal3};
    manager->remainingAI = manager->availableAI;
    ASSERT_TRUE(manager->CurrentAI);
    manager->CurrentAI->needsSoda = true;
    const int orders = static_cast<int>(sodaCans().size()) + 1;
    for (int n = 0; n < orders; ++n) {
        ASSERT_TRUE(runUntil(
            [&] { return manager->CurrentAI && manager->CurrentAI->state == State::WaitingForTalk; }, 40))
            << "customer " << n + 1 << " reaches the counter";
        ShopAI* ai = manager->CurrentAI;
        ASSERT_TRUE(ai->needsSoda);
        prompts.clear();
        serve(ai);
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts.back(), "Pick up Soda") << "customer " << n + 1;
        ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }, 40))
            << "customer " << n + 1 << " leaves with its soda";
    }
    EXPECT_EQ(coins(), orders * (150 + 75));
}

} // namespace

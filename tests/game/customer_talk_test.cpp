/*
 * Checks the talk at the counter on a small hand-built scene: prompt, typed lines, cash, the first
 * cooking step and the turn of the player's view. SetUp wires the managers and makes one customer
 * the current one, already in WaitingForTalk. The tests then press UseBtn, which acts by the
 * customer's state: the first press starts the talk and moves it to GiveMoney, and a press after
 * the talk takes the cash and moves it to WaitingShawarma. In between, DialogueManager types into
 * the dialogue text as frames run, and ending the last line brings out the cash.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/AiInteract.h"
#include "game/Scripts/DialogueManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using AIType = ShopAI::AIType;
using State = ShopAI::State;

// A customer at the counter as the manager's current one, the HUD with its prompt and dialogue
// panel, the player's HUD of the director, and the dialogue manager.
class CustomerTalkTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::GameObject* hudObject = make("HUD");
        // The HUD stays off until its fields are filled in, so UIManager does not become active
        // with its panels and text still null.
        hudObject->setActive(false);
        promptPanel = make("Prompt Panel", hudObject);
        prompt = make("Prompt Text", promptPanel)->addComponent<eng::ui::Text>();
        dialoguePanel = make("Dialogue Panel", hudObject);
        dialoguePanel->setActive(false);
        area = make("Dialogue Text", dialoguePanel)->addComponent<eng::ui::Text>();
        hud = hudObject->addComponent<UIManager>();
        hud->root = promptPanel;
        hud->promptText = prompt;
        hud->dialoguePanel = dialoguePanel;
        hudObject->setActive(true);

        playerUI = make("Player UI");
        director = add<GameManager>("Game Manager");
        director->playerUI = playerUI;
        dialogue = add<DialogueManager>("Dialogue Manager");
        dialogue->dialogueArea = area;
        manager = add<AIShopManager>("AI Shop Manager");

        eng::GameObject* body = make("Customer");
        interact = body->addComponent<AiInteract>();
        customer = body->addComponent<ShopAI>();
        cash = make("Cash", body);
        cash->setActive(false);
        customer->cashObject = cash;
        customer->Init(manager, 0);
        // This is set after Init, so whatever state Init leaves behind, the customer is ready to
        // talk.
        customer->state = State::WaitingForTalk;
        manager->CurrentAI = customer;
        // Starts from a known 0, so that the 1 found after the talk can only come from the talk.
        eng::prefs().setInt("Bosstutorial", 0);
    }

    // Replaces the customer's lines and must be called before the UseBtn that starts the talk. An
    // empty list stands for a customer with nothing to say.
    void says(std::vector<std::string> lines) {
        customer->dialogue.dialogueLines.clear();
        for (auto& l : lines)
            customer->dialogue.dialogueLines.push_back({l});
    }
    // The "-" is a marker: it comes back when GetInteractionPrompt leaves the text alone, which
    // tells "no prompt written" from an old prompt. The customer stays in the given state
    // afterwards.
    std::string promptFor(State state) {
        prompt->setText("-");
        customer->state = state;
        interact->GetInteractionPrompt();
        return prompt->text;
    }

    eng::GameObject *promptPanel = nullptr, *dialoguePanel = nullptr, *playerUI = nullptr, *cash = nullptr;
    eng::ui::Text *prompt = nullptr, *area = nullptr;
    UIManager* hud = nullptr;
    GameManager* director = nullptr;
    DialogueManager* dialogue = nullptr;
    AIShopManager* manager = nullptr;
    AiInteract* interact = nullptr;
    ShopAI* customer = nullptr;
};

TEST_F(CustomerTalkTest, ThePromptFollowsTheStateAndTellsHorrorFromNormalWhileTheyWait) {
    EXPECT_EQ(promptFor(State::WaitingForTalk), "Talk");
    EXPECT_EQ(promptFor(State::GiveMoney), "Take Money");
    for (State other : {State::SpawnedIdle, State::GoingToShop, State::WaitingForSoda, State::GoingToExit})
        EXPECT_EQ(promptFor(other), "-") << int(other); // the HUD is left alone
    // Normal and horror types alternate: 1, 3 and 5 look suspicious, while 0, 2, 4 and 6 just
    // wait.
    for (int t = 0; t <= 6; ++t) {
        customer->aiType = static_cast<AIType>(t);
        EXPECT_EQ(promptFor(State::WaitingShawarma), t % 2 ? "Looking suspicious" : "Waiting For Shawarma")
            << t;
    }
    // The customer's state alone is not enough: with no current customer, even WaitingForTalk
    // writes no prompt.
    manager->CurrentAI = nullptr;
    EXPECT_EQ(promptFor(State::WaitingForTalk), "-");
}

TEST_F(CustomerTalkTest, TheTalkTypesEachLineAndEndsWithTheCustomerHoldingOutItsCash) {
    says({"Hello", "One please"});
    interact->UseBtn();
    EXPECT_EQ(customer->state, State::GiveMoney);
    EXPECT_FALSE(playerUI->activeSelf());
    EXPECT_TRUE(dialoguePanel->activeSelf());
    // The first character appears with the press itself, before any frame has run.
    EXPECT_EQ(area->text, "H");
    // At 0.2 s a character, "e" comes at 0.2 s and "l" at 0.4 s; the next would be due at 0.6 s.
    run(0.5f); // five characters a second
    EXPECT_EQ(area->text, "Hel");

    dialogue->DisplayNextDialogueLine(); // cut the first line short
    EXPECT_EQ(area->text, "O");
    // "One please" has ten characters. The first is there at once and the other nine take 1.8 s,
    // so three seconds are plenty.
    run(3);
    EXPECT_EQ(area->text, "One please");
    // A fully typed last line does not end the talk. The cash and the preference wait for one more
    // call.
    EXPECT_FALSE(cash->activeSelf());
    EXPECT_EQ(eng::prefs().getInt("Bosstutorial", 0), 0);

    dialogue->DisplayNextDialogueLine();
    EXPECT_FALSE(dialogue->isDialogueActive);
    EXPECT_FALSE(dialoguePanel->activeSelf());
    EXPECT_TRUE(playerUI->activeSelf());
    EXPECT_TRUE(cash->activeSelf());
    EXPECT_EQ(customer->state, State::GiveMoney);
    EXPECT_EQ(eng::prefs().getInt("Bosstutorial", 0), 1);
}

TEST_F(CustomerTalkTest, TakingTheMoneyHidesTheCashAndOpensOnlyTheLavashStep) {
    auto* counter = add<ShawarmaManager>("Counter");
    // The colliders start disabled and the objects made by hidden start inactive, so whatever is
    // on afterwards was switched on by taking the money. The sauce parts are wired too, so that
    // finding them still off means something.
    auto collider = [&](const char* name) {
        auto* c = make(name)->addComponent<eng::BoxCollider>();
        c->setEnabled(false);
        return c;
    };
    auto hidden = [&](const char* name) {
        eng::GameObject* o = make(name);
        o->setActive(false);
        return o;
    };
    counter->lavashObject = collider("Lavash");
    counter->sauceObject = collider("Sauce");
    counter->rawShawarma = hidden("Raw Shawarma");
    counter->lavashArrowObject = hidden("Lavash Arrow");
    counter->sacueArrowObject = hidden("Sauce Arrow");
    says({});
    interact->UseBtn(); // no lines: the cash comes out at once
    EXPECT_TRUE(cash->activeSelf());
    EXPECT_FALSE(dialoguePanel->activeSelf());
    EXPECT_EQ(customer->state, State::GiveMoney);

    interact->UseBtn();
    EXPECT_TRUE(eng::Log::contains("Player Ny Customer Sy Cash Recevie Ker Liya hai "));
    EXPECT_FALSE(cash->activeSelf());
    EXPECT_EQ(customer->state, State::WaitingShawarma);
    EXPECT_TRUE(counter->lavashObject->enabled());
    EXPECT_TRUE(counter->rawShawarma->activeSelf());
    EXPECT_TRUE(counter->lavashArrowObject->activeSelf());
    EXPECT_FALSE(counter->sauceObject->enabled());
    EXPECT_FALSE(counter->sacueArrowObject->activeSelf());
    // A third press finds WaitingShawarma, for which UseBtn changes nothing.
    interact->UseBtn(); // nothing more to do at the counter
    EXPECT_EQ(customer->state, State::WaitingShawarma);
}

TEST_F(CustomerTalkTest, ACharacterBeyondTheBasicPlaneTakesTwoSteps) {
    dialogue->typingSpeed = 0.1f;
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the b would become part of \x80.
    says({"a\xF0\x9F\x98\x80"
          "b"}); // a, an emoji, b
    interact->UseBtn();
    EXPECT_EQ(area->text, "a");
    // The emoji is a surrogate pair in UTF-16, and each half costs one step of 0.1 s. After 0.11 s
    // only the first half is due and nothing new shows, after 0.21 s the whole character appears,
    // and after 0.31 s the b follows. The extra 0.01 s keeps the checks clear of the exact step
    // times.
    run(0.11f);
    EXPECT_EQ(area->text, "a");
    run(0.1f);
    EXPECT_EQ(area->text, "a\xF0\x9F\x98\x80");
    run(0.1f);
    EXPECT_EQ(area->text, "a\xF0\x9F\x98\x80"
                          "b");
}

TEST_F(CustomerTalkTest, TheTalkTurnsThePlayerToTheCustomersFaceAndFreesItAfterTheTurn) {
    eng::GameObject* floor = make("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the customer's
    // feet.
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->addComponent<eng::BoxCollider>()->setSize({20, 1, 20});
    eng::GameObject* body = make("Player");
    body->transform()->setPosition({0, 0.95f, 0});
    // The player is kept off until its Camera is set, so the controller first becomes active with
    // its view in place.
    body->setActive(false);
    body->addComponent<eng::CharacterController>();
    auto* player = body->addComponent<Quillstep::PlayerController>();
    eng::GameObject* eyes = make("Camera", body);
    eyes->transform()->setLocalPosition({0, 0.7f, 0});
    eyes->addComponent<eng::Camera>();
    player->Camera = eyes->transform();
    body->setActive(true);
    manager->player = body->transform();
    // With a turn of one second, the player is still held at 0.9 s and free again at 1.1 s.
    manager->cameraMoveTime = 1;

    // The customer stands to the player's right, its face a little above the player's eyes.
    customer->transform()->setPosition({3, 0, 0});
    // As a child of the customer at x = 3, the face ends up at (3, 1.7, 0). The eyes start at 0.95
    // + 0.7 = 1.65, so the view has to rise only slightly.
    eng::GameObject* face = make("Look At", customer->gameObject());
    face->transform()->setLocalPosition({0, 1.7f, 0});
    customer->lookAt = face->transform();
    says({"Hi"});
    interact->UseBtn();
    EXPECT_FALSE(player->canMove);
    run(0.9f);
    EXPECT_FALSE(player->canMove);
    run(0.2f);
    EXPECT_TRUE(player->canMove);
    // Heading 90 is along +x, where the customer stands; the body itself has turned, not just the
    // camera.
    EXPECT_NEAR(eng::math::heading(body->transform()->forward()), 90, 1.0f);
    const eng::Vec3 look = eyes->transform()->forward();
    const eng::Vec3 toFace = glm::normalize(face->transform()->position() - eyes->transform()->position());
    // A dot product above 0.99 means the view is within about 8 degrees of the face.
    EXPECT_GT(glm::dot(look, toFace), 0.99f);
    EXPECT_GT(look.x, 0.9f);
}

} // namespace

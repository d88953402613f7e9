/*
 * Plays the open shift with the customers of the real scene: their pools and wiring, the walk to
 * the counter, the skinned clips, the talk with its payment, and a talk that is cut off.
 * AIShopManager keeps waiting customers in runtimePools and the one being served in CurrentAI, so
 * code that looks for a customer has to consider both. A customer can be talked to once it has
 * reached WaitingForTalk, which is why several tests step frames until that state comes up.
 * Animator triggers and parameters likewise need some frames before the name of the current state
 * is read.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/AiInteract.h"
#include "game/Scripts/DialogueManager.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using State = ShopAI::State;

class CustomerSceneTest : public test::GameTest {
protected:
    // The shift is loaded anew for each test. A failed ASSERT here keeps the test body from
    // running, so the tests use manager without checking it again.
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(loadOpenShift());
        manager = AIShopManager::Instance;
        ASSERT_TRUE(manager);
    }
    // The customer being served is not in its pool, so it is added by hand: 20 pooled and one at
    // the counter make 21.
    std::size_t customerCount() const {
        std::size_t n = 0;
        for (auto& q : manager->runtimePools)
            n += q.size();
        return n + (manager->CurrentAI ? 1 : 0);
    }
    AIShopManager* manager = nullptr;
};

TEST_F(CustomerSceneTest, EveryTemplateIsPooledAndWiredForTheCounter) {
    ASSERT_EQ(manager->runtimePools.size(), 7u);
    EXPECT_EQ(customerCount(), 21u);
    EXPECT_TRUE(DialogueManager::Instance && DialogueManager::Instance->dialogueArea);
    EXPECT_TRUE(UIManager::instance->dialoguePanel);
    const int interactable = eng::Layers::nameToLayer("Interactable");
    for (std::size_t i = 0; i < 7; ++i) {
        // An empty pool is taken to mean that its customer is the one being served. If that is
        // missing too, the ASSERT below stops the test before the pointer is used.
        ShopAI* ai = manager->runtimePools[i].empty() ? manager->CurrentAI.get()
                                                      : manager->runtimePools[i].back().get();
        ASSERT_TRUE(ai) << i;
        EXPECT_EQ(static_cast<int>(ai->aiType), static_cast<int>(i)) << "pools follow the type order";
        EXPECT_TRUE(ai->agent);
        ASSERT_TRUE(ai->animator);
        // The agent moves the body, so motion from the clips must not be added on top of it.
        EXPECT_FALSE(ai->animator->applyRootMotion);
        // Parameters are found by their exact text, so "Niglect" must be spelled this way in the
        // animator and wherever it is triggered.
        for (const char* p : {"Speed", "Talking", "GiveCash", "ReturnCash", "Niglect", "Death"})
            EXPECT_TRUE(ai->animator->hasParameter(p)) << p;
        EXPECT_TRUE(ai->aiInteraction && ai->aiInteraction->objectOutline);
        EXPECT_TRUE(ai->aiCollider);
        EXPECT_EQ(ai->gameObject()->layer(), interactable);
        EXPECT_TRUE(ai->cashObject);
        ASSERT_TRUE(ai->lookAt);
        EXPECT_GT(ai->lookAt->position().y - ai->transform()->position().y, 1.4f);
        EXPECT_GE(ai->dialogue.dialogueLines.size(), 2u);
    }
}

TEST_F(CustomerSceneTest, TheFirstCustomerWalksFromTheStartToTheCounterAndRingsIn) {
    ShopAI* ai = manager->CurrentAI;
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->aiType, ShopAI::AIType::Normal);
    EXPECT_EQ(ai->state, State::GoingToShop);
    ASSERT_TRUE(SoundManager::Instance);
    // Recording has to start before the walk, or the bell at its end would not be in the list.
    recordSounds(SoundManager::Instance->sfxSound.get());
    float t = 0;
    // The limit of 30 s, about 1800 frames, keeps a customer that is stuck from hanging the test.
    // t lives outside the loop because the checks below need the time the walk took.
    for (; t < 30 && ai->state == State::GoingToShop; t += 1.0f / 60)
        frame();
    ASSERT_EQ(ai->state, State::WaitingForTalk) << "still walking after " << t << " s";
    EXPECT_EQ(heard, std::vector<std::string>{"audio/bell.wav"}) << "the bell rings as it arrives";
    EXPECT_GT(t, 4.0f); // it walked the street, it was not put there
    const eng::Vec3 p = ai->transform()->position();
    const eng::Vec3 counter = manager->shopPoint->position();
    EXPECT_NEAR(p.x, counter.x, 0.25f);
    EXPECT_NEAR(p.z, counter.z, 0.25f);
    EXPECT_TRUE(ai->aiCollider->enabled());
    EXPECT_TRUE(UIManager::instance->taskObjectivePanel->activeSelf());
    // Nobody was lost or added during the walk, whether pooled or served.
    EXPECT_EQ(customerCount(), 21u);
    // Only errors fail the test here; warnings are let through.
    for (const auto& line : eng::Log::capture())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

// Every template is a skinned person whose clips move its joints: the legs swing as it walks, the
// right hand with the cash in it comes forward when it holds out its money, and it falls when it dies.
TEST_F(CustomerSceneTest, CustomersAreSkinnedPeopleWhoseClipsMoveTheirJointsAndTheCash) {
    for (std::size_t i = 0; i < 7; ++i) {
        ShopAI* ai = manager->runtimePools[i].empty() ? manager->CurrentAI.get()
                                                      : manager->runtimePools[i].back().get();
        ASSERT_TRUE(ai) << i;
        // The mesh sits on the animator's object, so it is looked up there and not on the object
        // of the ShopAI.
        auto* model = ai->animator->gameObject()->getComponent<eng::SkinnedMeshRenderer>();
        ASSERT_TRUE(model) << i;
        eng::Transform* hand = model->bone("HandR");
        ASSERT_TRUE(hand && model->bone("FootL") && model->bone("Head")) << i;
        EXPECT_EQ(ai->cashObject->transform()->parent(), hand) << "the cash is held in the right hand";
    }
    EXPECT_FALSE(eng::Log::contains("does not have")) << "every clip finds its joints";

    ShopAI* ai = manager->CurrentAI;
    ASSERT_TRUE(ai);
    auto* model = ai->animator->gameObject()->getComponent<eng::SkinnedMeshRenderer>();
    eng::Transform* root = ai->transform();
    // Positions are taken in the customer's own space, so its way along the street and its turns
    // drop out and z is the distance in front of it.
    auto local = [&](const char* bone) { return root->inverseTransformPoint(model->bone(bone)->position()); };
    // Both start beyond any real value, so the first frame sets them. Over 90 frames, or 1.5 s,
    // they collect the range of left foot minus right foot: a swing from -0.2 to 0.2 would give
    // 0.4 and pass.
    float nearest = 1e9f, farthest = -1e9f;
    for (int f = 0; f < 90; ++f) {
        frame();
        const float z = local("FootL").z - local("FootR").z;
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    EXPECT_EQ(ai->animator->currentStateName(), "Walk");
    EXPECT_GT(farthest - nearest, 0.3f) << "the feet pass each other";

    // The walk has to end first: the hand's place in Idle is the rest position that the later
    // checks of the hand measure against.
    ai->agent->Stop();
    run(0.5f);
    EXPECT_EQ(ai->animator->currentStateName(), "Idle");
    const eng::Vec3 handDown = local("HandR");
    ai->animator->setTrigger("GiveCash");
    run(0.6f);
    EXPECT_EQ(ai->animator->currentStateName(), "GiveCash");
    EXPECT_GT(local("HandR").z - handDown.z, 0.3f) << "the hand comes forward";
    EXPECT_GT(local("HandR").y - handDown.y, 0.2f) << "and up";
    ai->animator->setTrigger("ReturnCash");
    run(0.7f);
    EXPECT_EQ(ai->animator->currentStateName(), "Idle");
    EXPECT_LT(glm::distance(local("HandR"), handDown), 0.05f) << "the hand back down";
    ai->animator->setTrigger("Niglect");
    run(0.3f);
    EXPECT_EQ(ai->animator->currentStateName(), "Refuse");

    // The trigger goes straight to the animator and not through Die(), so this checks the clip
    // alone.
    ai->animator->setTrigger("Death");
    run(1.2f);
    EXPECT_LT(local("Hips").y, 0.45f) << "lying on the ground";
}

// The long-armed customer at the window rests its arms on the counter while it waits and talks:
// hanging down, they ended below the window's sill, out of the player's sight.
TEST_F(CustomerSceneTest, TheLongArmsOfHorror1ShowOverTheCounterWhileItWaitsAndTalks) {
    // The type can serve as the index because the pools follow the type order. The first customer
    // served is a Normal one, so this one is still in its pool and back() has something to return.
    ShopAI* ai = manager->runtimePools[static_cast<int>(ShopAI::AIType::Horror1)].back().get();
    ASSERT_TRUE(ai);
    // The customer is put at the counter by hand, without the walk and without becoming CurrentAI,
    // so nothing but the animator's parameters decides its pose.
    ai->gameObject()->setActive(true);
    ai->agent->warp(manager->shopPoint->position());
    ai->agent->Stop();
    auto* model = ai->animator->gameObject()->getComponent<eng::SkinnedMeshRenderer>();
    const float sill = engine->world().find("Counter Top")->transform()->position().y + 0.1f;
    for (const char* clip : {"Idle", "Talk"}) {
        // The string_view makes this compare the text; two plain char pointers would be compared
        // by address.
        ai->animator->setBool("Talking", std::string_view(clip) == "Talk");
        run(0.8f);
        ASSERT_EQ(ai->animator->currentStateName(), clip);
        for (const char* hand : {"HandL", "HandR"})
            EXPECT_GT(model->bone(hand)->position().y, sill) << hand << " in " << clip;
    }
}

TEST_F(CustomerSceneTest, ThePlayerAtTheCounterTalksToTheCustomerAndTakesItsMoney) {
    ShopAI* ai = manager->CurrentAI;
    ASSERT_TRUE(ai);
    for (float t = 0; t < 30 && ai->state == State::GoingToShop; t += 1.0f / 60)
        frame();
    ASSERT_EQ(ai->state, State::WaitingForTalk);

    // Behind the counter, looking out of the window at the customer's chest.
    Quillstep::PlayerController* player = Quillstep::PlayerController::instance;
    // x is taken from the customer and not from shopPoint, since it may stop up to 0.25 to the
    // side of that point and the player has to face it squarely.
    player->transform()->setPosition({ai->transform()->position().x, 0.95f, 0.9f});
    player->transform()->setRotation(eng::math::fromEuler(eng::Vec3{0, 0, 0}));
    player->rotationX = 10;
    run(0.2f);
    ASSERT_EQ(player->current.get(), static_cast<eng::Component*>(ai->aiInteraction.get()));
    EXPECT_EQ(UIManager::instance->promptText->text, "Talk");

    player->PlayerUseBtn();
    // The state changes as the talk opens, not when the money comes out; the cash object is
    // checked separately after the last line.
    EXPECT_EQ(ai->state, State::GiveMoney);
    EXPECT_TRUE(UIManager::instance->dialoguePanel->activeInHierarchy());
    run(0.5f);
    const std::string& firstLine = ai->dialogue.dialogueLines.front().line;
    // Typed at the scene's pace: about one character per typingSpeed, from the line's start.
    const std::string& typed = DialogueManager::Instance->dialogueArea->text;
    EXPECT_TRUE(firstLine.starts_with(typed)) << typed;
    // At a typingSpeed of 0.05, for example, half a second gives 10 characters, and 8 to 12 would
    // pass.
    EXPECT_NEAR(static_cast<float>(typed.size()), 0.5f / DialogueManager::Instance->typingSpeed, 2.5f);
    EXPECT_EQ(ai->animator->currentStateName(), "Talk");
    // The first line is already showing, so one call per line is one more than is needed to show
    // them all, and that last call closes the talk. With two lines, the first call shows the
    // second line and the next one ends it.
    for (std::size_t i = 0; i < ai->dialogue.dialogueLines.size(); ++i)
        DialogueManager::Instance->DisplayNextDialogueLine();
    EXPECT_FALSE(UIManager::instance->dialoguePanel->activeSelf());
    EXPECT_TRUE(ai->cashObject->activeSelf());
    run(0.3f);
    EXPECT_EQ(ai->animator->currentStateName(), "GiveCash");

    run(1.2f); // the camera turn has ended; the player looks at the customer again
    ASSERT_EQ(player->current.get(), static_cast<eng::Component*>(ai->aiInteraction.get()));
    EXPECT_EQ(UIManager::instance->promptText->text, "Take Money");
    player->PlayerUseBtn();
    EXPECT_EQ(ai->state, State::WaitingShawarma);
    EXPECT_FALSE(ai->cashObject->activeSelf());
    ASSERT_TRUE(ShawarmaManager::Instance);
    // Taking the money opens the first step only: the lavash can be used, while the sauce stays
    // off until its turn.
    EXPECT_EQ(ShawarmaManager::Instance->currentStep, ShawarmaStep::PickLavash);
    EXPECT_TRUE(ShawarmaManager::Instance->lavashObject->enabled());
    EXPECT_FALSE(ShawarmaManager::Instance->sauceObject->enabled());
}

TEST_F(CustomerSceneTest, ACustomerShotOrRefusedMidTalkStopsTalking) {
    // The shot customer comes first because the second round needs its successor; CurrentAI is
    // therefore read again at the top of each round.
    for (const bool shot : {true, false}) {
        ShopAI* ai = manager->CurrentAI;
        ASSERT_TRUE(ai);
        // This waits for the wanted state and not for the end of GoingToShop, because the next
        // customer may not have set out yet and would end such a loop too early.
        for (float t = 0; t < 30 && ai->state != State::WaitingForTalk; t += 1.0f / 60)
            frame();
        ASSERT_EQ(ai->state, State::WaitingForTalk);
        ai->aiInteraction->UseBtn();
        run(0.3f);
        ASSERT_TRUE(ai->animator->getBool("Talking"));
        if (shot)
            ai->Die();
        else
            manager->SendToDecline(ai);
        // No frame runs between the call and this check, so Die and SendToDecline must clear the
        // flag themselves. The check after four seconds then shows that the animator has left the
        // clip as well.
        EXPECT_FALSE(ai->animator->getBool("Talking")) << (shot ? "shot" : "refused");
        run(4);
        EXPECT_NE(ai->animator->currentStateName(), "Talk") << (shot ? "shot" : "refused");
        if (!shot) break;
        run(4); // the next customer comes up
    }
}

} // namespace

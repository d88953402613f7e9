/*
 * Brings shop customers into play one at a time from copies built at creation, and holds the
 * present one in CurrentAI. SpawnNextCustomerIdle takes a customer out of its queue and sends it
 * to the shop if that is open; ReturnToPool puts it back and schedules the next spawn after
 * nextCustomerDelay. Serving, refusing and closing act on CurrentAI, so whichever path ends a
 * visit has to clear it, or no new customer can appear.
 */
#include "game/Scripts/AIShopManager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/Scripts/GuidedCameraTurn.h"
#include "game/Scripts/OrderCleanUp.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

using AIType = ShopAI::AIType;
using State = ShopAI::State;

SN_REGISTER_RECORD(AIShopManager::AIPrefabPool) {
    r.field("prefab", &AIShopManager::AIPrefabPool::prefab);
    // Customers come one at a time and go back to their pool when they leave; the few copies per
    // template that a shift needs are far below 32, and a larger pool only makes the scene's start
    // build hundreds of animated characters.
    r.field("poolSize", &AIShopManager::AIPrefabPool::poolSize, eng::FieldRange{0, 32});
}

SN_REGISTER_COMPONENT(AIShopManager, eng::Component) {
    r.field("aiPools", &AIShopManager::aiPools);
    r.field("poolPoint", &AIShopManager::poolPoint);
    r.field("startPoint", &AIShopManager::startPoint);
    r.field("shopPoint", &AIShopManager::shopPoint);
    r.field("declinePoint", &AIShopManager::declinePoint);
    r.field("exitPoint", &AIShopManager::exitPoint);
    r.field("availableAI", &AIShopManager::availableAI);
    r.field("IsShopOpen", &AIShopManager::IsShopOpen);
    r.field("nextCustomerDelay", &AIShopManager::nextCustomerDelay);
    r.field("sodaChance", &AIShopManager::sodaChance);
    r.field("totalCash", &AIShopManager::totalCash);
    r.field("cameraMoveTime", &AIShopManager::cameraMoveTime);
    r.field("cameraEaseType", &AIShopManager::cameraEaseType);
    r.field("player", &AIShopManager::player);
    r.method("SpawnNextCustomerIdle", &AIShopManager::SpawnNextCustomerIdle);
    r.method("ServeCurrentCustomer", &AIShopManager::ServeCurrentCustomer);
    r.method("ServeCurrentCustomerSoda", &AIShopManager::ServeCurrentCustomerSoda);
    r.method("AccessToOtherClass", &AIShopManager::AccessToOtherClass);
    r.method("MoveCameraToTask", &AIShopManager::MoveCameraToTask);
    r.method("SendCurrentToShop", &AIShopManager::SendCurrentToShop);
    r.method("CloseShop", &AIShopManager::CloseShop);
    r.method("OpenShop", &AIShopManager::OpenShop);
    r.method("AddCash", &AIShopManager::AddCash);
}

namespace {
constexpr int kDeclinePay = 150;
constexpr int kHorrorServedPenalty = 150;

// Starts the assembly over at PickLavash, both when a customer arrives and after a horror is
// served, so leftover progress does not carry into the next order.
void resetAssemblyStep() {
    if (ShawarmaManager::Instance) ShawarmaManager::Instance->currentStep = ShawarmaStep::PickLavash;
}
} // namespace

void AIShopManager::onCreate() {
    Instance = this;
    BuildPools();
}

void AIShopManager::onStart() {
    SpawnNextCustomerIdle();
}

void AIShopManager::BuildPools() {
    runtimePools.clear();
    runtimePools.reserve(aiPools.size());
    const eng::Vec3 position = poolPoint ? poolPoint->position() : eng::Vec3{0, 0, 0};
    const eng::Quat rotation = poolPoint ? poolPoint->rotation() : eng::Quat{1, 0, 0, 0};
    for (std::size_t i = 0; i < aiPools.size(); ++i) {
        // Added even for an entry without a prefab, so that queue i stays matched to aiPools[i];
        // Init hands that same i to the copy, and ReturnToPool picks the queue by poolId.
        auto& queue = runtimePools.emplace_back();
        ShopAI* prefab = aiPools[i].prefab;
        if (!prefab) continue;
        for (int n = 0; n < aiPools[i].poolSize; ++n) {
            eng::GameObject* copy = eng::world().instantiate(*prefab->gameObject(), position, rotation);
            ShopAI* ai = copy ? copy->getComponent<ShopAI>() : nullptr;
            if (!ai) continue;
            ai->Init(this, static_cast<int>(i));
            copy->setActive(false);
            queue.push_back(ai);
        }
    }
    remainingAI = availableAI;
}

// Steps through remainingAI without using it up and wraps at the end: with seven types, index 6
// gives the last one and (6 + 1) % 7 puts the next call back at 0.
AIType AIShopManager::GetNextPatternType() {
    if (remainingAI.empty()) remainingAI = availableAI;
    // An empty pattern has nothing to cycle through; the first type stands in.
    if (remainingAI.empty()) return AIType::Normal;
    if (patternIndex < 0 || patternIndex >= static_cast<int>(remainingAI.size())) patternIndex = 0;
    const AIType type = remainingAI[static_cast<std::size_t>(patternIndex)];
    patternIndex = (patternIndex + 1) % static_cast<int>(remainingAI.size());
    return type;
}

// Goes once round each queue, moving entries that do not match from front to back. With A, B, C
// and a match at B, the queue is left as C, A; with no match it ends in its old order. The match
// is out of the queue until ReturnToPool puts it back.
ShopAI* AIShopManager::GetFromPoolByType(AIType type) {
    for (auto& queue : runtimePools) {
        const std::size_t count = queue.size();
        for (std::size_t n = 0; n < count; ++n) {
            eng::Ref<ShopAI> ai = queue.front();
            queue.pop_front();
            if (ai && ai->aiType == type) return ai;
            queue.push_back(ai);
        }
    }
    return nullptr;
}

// Fallback when no copy of the wanted type is free: takes the front of the first queue that has
// entries, whatever its type.
ShopAI* AIShopManager::GetFromAnyPool() {
    for (auto& queue : runtimePools) {
        if (queue.empty()) continue;
        eng::Ref<ShopAI> ai = queue.front();
        queue.pop_front();
        return ai;
    }
    return nullptr;
}

void AIShopManager::SpawnNextCustomerIdle() {
    // Several delayed spawns can be pending at once, for instance one from ReturnToPool and one
    // from SendCurrentToShop when there is no declinePoint. While a customer is in play the extra
    // ones end here.
    if (CurrentAI) return;
    if (!startPoint) {
        eng::Log::warning("AIShopManager: startPoint missing!");
        return;
    }
    const AIType type = GetNextPatternType();
    ShopAI* ai = GetFromPoolByType(type);
    if (!ai) ai = GetFromAnyPool();
    if (!ai) return;

    CurrentAI = ai;
    // With a chance of 0.3, a draw of 0.12 asks for a soda and a draw of 0.3 does not.
    ai->needsSoda = eng::random().value() < sodaChance;
    eng::Log::info(eng::formatText("✅ AI Spawned: {0} | Soda Required: {1}", ShopAI::TypeName(ai->aiType),
                                   ai->needsSoda));
    ai->SpawnAt(startPoint);
    // With the shop shut the customer is left at startPoint; SendCurrentToShop can send it on
    // later.
    if (IsShopOpen) ai->StartMovingToShop(shopPoint);
}

// Ignores a customer that is no longer the one in play, such as one refused on its way, so it
// cannot open the order panel for somebody else.
void AIShopManager::OnAIReachedShop(ShopAI* ai) {
    if (!ai || ai != CurrentAI.get()) return;
    if (UIManager::instance) show(UIManager::instance->taskObjectivePanel, true);
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->StartTutorial(ai->needsSoda);
    if (SoundManager::Instance) SoundManager::Instance->PlayBellRing();
    if (ai->state == State::WaitingForTalk) ai->SetInteractable(true);
    resetAssemblyStep();
}

// For a normal customer the rest of the visit is left to ServeShawarma, and CurrentAI is not
// cleared here. A horror is turned away unpaid, costs 150 coins and is replaced after the delay.
void AIShopManager::ServeCurrentCustomer() {
    ShopAI* ai = CurrentAI;
    if (!ai) return;
    if (!ShopAI::IsHorror(ai->aiType)) {
        ai->ServeShawarma();
        return;
    }
    eng::Log::info("Served HORROR by mistake => cash penalty!");
    declineSteps(ai, false);
    ai->SetInteractable(false);
    CurrentAI = nullptr;
    if (UIManager::instance) {
        UIManager::instance->ReduceCoins(kHorrorServedPenalty);
        UIManager::instance->ShowAlert(-static_cast<float>(kHorrorServedPenalty));
    }
    invoke("SpawnNextCustomerIdle", nextCustomerDelay);
    resetAssemblyStep();
}

void AIShopManager::ServeCurrentCustomerSoda() {
    ShopAI* ai = CurrentAI;
    if (!ai || ai->state != State::WaitingForSoda) return;
    ai->ServeSoda();
    eng::Log::info(eng::formatText("✅ Soda served to {0}!", ShopAI::TypeName(ai->aiType)));
}

void AIShopManager::SendToDecline(ShopAI* ai) {
    declineSteps(ai, true);
}

void AIShopManager::declineSteps(ShopAI* ai, bool payForDecline) {
    if (!ai) return;
    // Without a declinePoint the customer goes straight back to its pool, which already clears
    // CurrentAI if it is the one in play and schedules the next spawn.
    if (declinePoint)
        ai->GoDecline(declinePoint);
    else
        ReturnToPool(ai);
    show(ai->cashObject, false);
    if (ai->animator) {
        ai->animator->setBool("Talking", false); // refused in the middle of a talk
        ai->animator->setTrigger("Niglect");
    }
    if (UIManager::instance) show(UIManager::instance->taskObjectivePanel, false);
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->EndTutorial();
    hideDeliveryMarker();
    if (payForDecline && UIManager::instance) {
        UIManager::instance->AddCoins(kDeclinePay);
        UIManager::instance->ShowAlert(static_cast<float>(kDeclinePay));
    }
    ai->ClearShawarmaUI();
}

// Refuses the customer in play, with pay. It schedules no spawn itself; that follows once the
// customer goes through ReturnToPool.
void AIShopManager::AccessToOtherClass() {
    SendToDecline(CurrentAI);
    CurrentAI = nullptr;
}

void AIShopManager::SendCurrentToShop() {
    if (!CurrentAI) return;
    if (IsShopOpen && shopPoint) {
        CurrentAI->StartMovingToShop(shopPoint);
        return;
    }
    if (!shopPoint) eng::Log::warning("AIShopManager: shopPoint missing!");
    // With the shop shut or no shopPoint, the customer is turned away with the usual 150 coins and
    // the next one is scheduled.
    SendToDecline(CurrentAI);
    CurrentAI = nullptr;
    invoke("SpawnNextCustomerIdle", nextCustomerDelay);
}

void AIShopManager::ReturnToPool(ShopAI* ai) {
    if (!ai) return;
    // A refused customer can come back after its successor has spawned; the check keeps that
    // successor in play.
    if (ai == CurrentAI.get()) CurrentAI = nullptr;
    ai->BackToPool(poolPoint);
    if (!runtimePools.empty()) {
        // A poolId outside the list falls back to queue 0, so the customer is not lost.
        const bool valid = ai->poolId >= 0 && ai->poolId < static_cast<int>(runtimePools.size());
        auto& queue = runtimePools[valid ? static_cast<std::size_t>(ai->poolId) : 0];
        // A customer sent back twice (declined without a decline point, then again by its caller)
        // must not stand twice in its queue, or it would be handed out while already in play.
        bool queued = false;
        for (const auto& q : queue)
            queued = queued || q.get() == ai;
        if (!queued) queue.push_back(ai);
    }
    invoke("SpawnNextCustomerIdle", nextCustomerDelay);
}

void AIShopManager::MoveCameraToTask() {
    GuidedCameraTurn turn;
    turn.target = CurrentAI ? CurrentAI->lookAt.get() : nullptr;
    turn.body = player;
    turn.bodyTime = 0.5f;
    turn.cameraTime = cameraMoveTime;
    turn.cameraEase = cameraEaseType;
    turn.start();
}

void AIShopManager::CloseShop() {
    IsShopOpen = false;
    if (CurrentAI) CurrentAI->OnShopClosed();
}

void AIShopManager::OpenShop() {
    // Only the flag changes; a customer waiting at startPoint needs SendCurrentToShop to move.
    IsShopOpen = true;
}

void AIShopManager::AddCash(int amount) {
    totalCash += amount;
    eng::Log::info(eng::formatText("Cash change: {0} | Total: {1}", amount, totalCash));
}

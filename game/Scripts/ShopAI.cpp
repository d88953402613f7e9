/*
 * Drives one pooled customer through a visit as a state machine, from spawn to counter, order,
 * exit or refusal, and back to the pool. onUpdate polls the agent during the three walking states
 * and passes an arrival to Arrived; the other changes come from calls such as ServeShawarma. Init
 * has to run first, because most transitions do nothing without the manager, and SpawnAt has to
 * come before StartMovingToShop. Death is kept beside the state in dead_, which blocks walking and
 * arriving until the next spawn.
 */
#include "game/Scripts/ShopAI.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/math/rotation.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/AiInteract.h"
#include "game/Scripts/OrderCleanUp.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

using AIType = ShopAI::AIType;
using State = ShopAI::State;

// TypeName returns these strings, and the numbers must agree with the enum. IsHorror tests the
// lowest bit, so a new type's number also decides whether it pays: Horror2 is 5, and 5 & 1 is 1.
SN_REGISTER_ENUM(ShopAI::AIType, {{"Normal", 0},
                                  {"Horror", 1},
                                  {"Normal1", 2},
                                  {"Horror1", 3},
                                  {"Normal2", 4},
                                  {"Horror2", 5},
                                  {"Normal3", 6}})
SN_REGISTER_ENUM(ShopAI::State, {{"IdleInPool", 0},
                                 {"SpawnedIdle", 1},
                                 {"GoingToShop", 2},
                                 {"WaitingForTalk", 3},
                                 {"GiveMoney", 4},
                                 {"WaitingShawarma", 5},
                                 {"WaitingForSoda", 6},
                                 {"GoingToDecline", 7},
                                 {"GoingToExit", 8}})

SN_REGISTER_RECORD(DialogueLine) {
    r.field("line", &DialogueLine::line);
}
SN_REGISTER_RECORD(Dialogue) {
    r.field("dialogueLines", &Dialogue::dialogueLines);
}

SN_REGISTER_COMPONENT(ShopAI, eng::Component) {
    r.field("aiType", &ShopAI::aiType);
    r.field("agent", &ShopAI::agent);
    r.field("animator", &ShopAI::animator);
    r.field("speedParam", &ShopAI::speedParam);
    r.field("cashAmount", &ShopAI::cashAmount);
    r.field("cashAmountdecrease", &ShopAI::cashAmountdecrease);
    r.field("matchPointRotationOnArrival", &ShopAI::matchPointRotationOnArrival);
    r.field("rotateSpeed", &ShopAI::rotateSpeed);
    r.field("needsSoda", &ShopAI::needsSoda);
    r.field("maxHealth", &ShopAI::maxHealth);
    r.field("aiInteraction", &ShopAI::aiInteraction);
    r.field("aiCollider", &ShopAI::aiCollider);
    r.field("cashObject", &ShopAI::cashObject);
    r.field("lookAt", &ShopAI::lookAt);
    r.field("dialogue", &ShopAI::dialogue);
    // Die schedules this name, and SpawnAt and BackToPool cancel it; a changed string has to
    // change in all of them.
    r.method("ReturnToPoolDelayed", &ShopAI::ReturnToPoolDelayed);
}

namespace {
// A customer who also needs a soda brings 150 and then 75, 225 in all; a horror customer brings
// nothing.
constexpr int kShawarmaPay = 150;
constexpr int kSodaPay = 75;

void hideTaskPanel() {
    if (UIManager::instance) show(UIManager::instance->taskObjectivePanel, false);
}

void endTaskGuide() {
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->EndTutorial();
}

void pay(int coins) {
    if (!UIManager::instance) return;
    UIManager::instance->AddCoins(coins);
    UIManager::instance->ShowAlert(static_cast<float>(coins));
}

// Degrees in 0..360.
float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 450 gives 90.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
} // namespace

std::string ShopAI::TypeName(AIType type) {
    // A number without a registered name, such as 7, gives "Unknown" instead of reaching nameOf.
    if (!eng::EnumNames::hasValue(typeid(AIType), int(type))) return "Unknown";
    return eng::EnumNames::nameOf(typeid(AIType), int(type));
}

void ShopAI::Init(AIShopManager* m, int poolIndex) {
    manager = m;
    poolId = poolIndex;
    // References that are already set are kept; the search only fills the gaps.
    if (!agent) agent = gameObject()->getComponent<eng::NavMeshAgent>();
    if (!animator) animator = gameObject()->getComponentInChildren<eng::Animator>(true);
    // The agent moves the body, so movement stored in the animation clips must not be added to it.
    if (animator) animator->applyRootMotion = false;
}

void ShopAI::SpawnAt(eng::Transform* start) {
    // A return still pending from an earlier death belongs to a visit that is over.
    cancelInvoke("ReturnToPoolDelayed");
    // BackToPool left the object inactive; it is woken before the agent is used.
    gameObject()->setActive(true);
    if (!start) {
        eng::Log::warning(gameObject()->name + ": SpawnAt start is null!");
    } else {
        if (agent) {
            // Drops what is left of the last visit's path, so that the customer does not walk on
            // from the new place.
            agent->Stop();
            agent->resetPath();
            // When the agent refuses the warp, the position is set directly.
            if (!agent->warp(start->position())) transform()->setPosition(start->position());
        } else {
            transform()->setPosition(start->position());
        }
        transform()->setRotation(start->rotation());
        currentShopTarget = nullptr;
        currentDeclineTarget = nullptr;
        currentExitTarget = nullptr;
        currentHealth = maxHealth;
    }
    // Without this a customer who died on the last visit could be spawned but would never walk.
    dead_ = false;
    state = State::SpawnedIdle;
    SetIdle();
}

void ShopAI::StartMovingToShop(eng::Transform* shop) {
    // Only a freshly spawned customer sets off. Opening the shop again while one is walking or
    // waiting changes nothing.
    if (!agent || !shop || state != State::SpawnedIdle) return;
    currentShopTarget = shop;
    state = State::GoingToShop;
    MoveTo(shop->position());
}

void ShopAI::GoDecline(eng::Transform* decline) {
    if (!manager) return;
    // With no point to walk to, the customer goes back to its pool at once.
    if (!decline) {
        manager->ReturnToPool(this);
        return;
    }
    currentDeclineTarget = decline;
    state = State::GoingToDecline;
    MoveTo(decline->position());
}

void ShopAI::MoveTo(eng::Vec3 position) {
    if (!agent || dead_) return;
    // StopAgent leaves the agent stopped, so it has to be released before a new destination can
    // move it.
    agent->Resume();
    agent->setDestination(position);
}

void ShopAI::StopAgent() {
    if (!agent) return;
    agent->Stop();
    agent->resetPath();
    SetIdle();
}

void ShopAI::SetIdle() {
    if (animator && !speedParam.empty()) animator->setFloat(speedParam, 0);
}

void ShopAI::UpdateAnim() {
    if (!animator || speedParam.empty()) return;
    // The agent is not tested here because onUpdate, the caller, has already done so.
    const eng::Vec3 v = agent->velocity();
    // Height is left out, so the animation follows ground speed: a velocity of (3, 1, 4) gives 5.
    animator->setFloat(speedParam, std::sqrt(v.x * v.x + v.z * v.z));
}

bool ShopAI::hasArrived() const {
    // Until the path is computed the remaining distance says nothing about the new destination,
    // and a customer could arrive just after setting off.
    if (agent->pathPending()) return false;
    if (agent->remainingDistance() > agent->stoppingDistance) return false;
    const eng::Vec3 v = agent->velocity();
    // Within stopping distance, the walk ends when the path is gone or the body has almost
    // stopped. The speed is compared squared: 0.01 stands for 0.1 units per second.
    return !agent->hasPath() || v.x * v.x + v.y * v.y + v.z * v.z < 0.01f;
}

void ShopAI::onUpdate() {
    if (!agent) return;
    UpdateAnim();
    // A dying customer's agent stands still without a path, which would read as arriving; it
    // leaves only through the delayed return after its death.
    if (dead_) return;
    if (state != State::GoingToShop && state != State::GoingToDecline && state != State::GoingToExit) return;
    if (hasArrived()) Arrived();
}

void ShopAI::Arrived() {
    if (!manager) return;
    switch (state) {
    case State::GoingToShop:
        StopAgent();
        if (matchPointRotationOnArrival) FacePointRotation(currentShopTarget, true);
        // Set before the manager is told, so that it finds the customer already waiting for the
        // talk.
        state = State::WaitingForTalk;
        manager->OnAIReachedShop(this);
        break;
    case State::GoingToDecline:
        StopAgent();
        if (matchPointRotationOnArrival) FacePointRotation(currentDeclineTarget, true);
        manager->ReturnToPool(this);
        break;
    case State::GoingToExit:
        StopAgent();
        if (matchPointRotationOnArrival) FacePointRotation(currentExitTarget, true);
        manager->ReturnToPool(this);
        break;
    default:
        break;
    }
}

// Takes only the compass direction of the point, so a tilted marker does not tilt the customer. A
// heading of -90 becomes 270. The turn happens at once, whatever the second argument says.
void ShopAI::FacePointRotation(eng::Transform* point, bool /*immediate*/) {
    if (!point) return;
    const float yaw = wrapDegrees(eng::math::heading(point->forward()));
    transform()->setRotation(eng::math::fromEuler(eng::Vec3{0, yaw, 0}));
}

void ShopAI::SetInteractable(bool on) {
    if (aiInteraction) aiInteraction->setEnabled(on);
    if (aiCollider) aiCollider->setEnabled(on);
}

void ShopAI::ServeShawarma() {
    if (!manager || state != State::WaitingShawarma) return;
    // Paid before the ways part, so the shawarma brings its coins whether the customer then waits
    // for a soda or leaves.
    if (!IsHorror(aiType)) pay(kShawarmaPay);
    if (needsSoda) {
        // The customer stays at the counter, so its colliders, the cash and the task guide are
        // left alone here; ServeSoda does the clearing when it sends the customer out.
        state = State::WaitingForSoda;
        eng::Log::info("✅ Shawarma served! Now waiting for SODA...");
        return;
    }
    if (!manager->exitPoint) {
        manager->ReturnToPool(this);
        return;
    }
    currentExitTarget = manager->exitPoint;
    // Leaving WaitingShawarma also makes a second serving fail the test at the top, so nobody pays
    // twice.
    state = State::GoingToExit;
    SetInteractable(false);
    MoveTo(currentExitTarget->position());
    hideTaskPanel();
    endTaskGuide();
    ClearShawarmaUI();
    show(cashObject, false);
}

void ShopAI::ServeSoda() {
    if (!manager || state != State::WaitingForSoda) return;
    if (!manager->exitPoint) {
        manager->ReturnToPool(this);
        return;
    }
    currentExitTarget = manager->exitPoint;
    state = State::GoingToExit;
    if (!IsHorror(aiType)) pay(kSodaPay);
    SetInteractable(false);
    MoveTo(currentExitTarget->position());
    endTaskGuide();
    ClearShawarmaUI();
    show(cashObject, false);
}

void ShopAI::OnShopClosed() {
    if (!manager) return;
    // A customer on the way out or already turned away keeps walking; GiveMoney and WaitingForSoda
    // are not affected either.
    if (state == State::GoingToShop || state == State::WaitingForTalk || state == State::WaitingShawarma)
        GoDecline(manager->declinePoint);
}

void ShopAI::BackToPool(eng::Transform* poolPoint) {
    // A customer can be sent back before the delay after its death is over; the pending call would
    // then return it a second time.
    cancelInvoke("ReturnToPoolDelayed");
    StopAgent();
    state = State::IdleInPool;
    if (poolPoint) {
        // The transform is moved directly if there is no agent or the warp fails.
        if (!agent || !agent->warp(poolPoint->position())) transform()->setPosition(poolPoint->position());
        transform()->setRotation(poolPoint->rotation());
    }
    // Comes last, so that the agent is stopped and warped while the object is still active.
    gameObject()->setActive(false);
}

void ShopAI::TakeDamage(float damage) {
    // Ignores hits on a customer who is already dead or was never spawned, whose health is 0. With
    // 100 health, two hits of 60 leave 40 and then -20, which is logged before Die sets it to 0; a
    // third hit is ignored.
    if (currentHealth <= 0) return;
    currentHealth -= damage;
    eng::Log::info(eng::formatText("💥 {0} took {1} damage! Health: {2}/{3}", gameObject()->name, damage,
                                   currentHealth, maxHealth));
    if (currentHealth <= 0) Die();
}

// The state is left as it was: a customer shot in WaitingForTalk still reports that state, so code
// that goes by the state has to look at the health too.
void ShopAI::Die() {
    if (!manager) return;
    eng::Log::info("☠️ " + gameObject()->name + " died!");
    currentHealth = 0;
    // Set before the agent is stopped, so the standing body is not taken for one that has arrived.
    dead_ = true;
    if (animator) {
        animator->setBool("Talking", false); // shot in the middle of a talk
        animator->setTrigger("Death");
    }
    // The body stays in the scene for two more seconds and must not be talked to or aimed at in
    // that time.
    SetInteractable(false);
    StopAgent();
    hideTaskPanel();
    endTaskGuide();
    hideDeliveryMarker();
    ClearShawarmaUI();
    show(cashObject, false);
    // Leaves time for the death animation, because BackToPool deactivates the object.
    invoke("ReturnToPoolDelayed", 2.0f);
}

void ShopAI::ReturnToPoolDelayed() {
    if (manager) manager->ReturnToPool(this);
}

void ShopAI::ClearShawarmaUI() {
    if (ShawarmaManager::Instance) ShawarmaManager::Instance->ClearAssembly();
}

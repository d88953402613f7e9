#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"

class AIShopManager;
class AiInteract;

// One line a customer says at the counter.
struct DialogueLine {
    SN_RECORD(DialogueLine)

    std::string line;
};

// Everything a customer says during the talk, in order.
struct Dialogue {
    SN_RECORD(Dialogue)

    std::vector<DialogueLine> dialogueLines;
};

// A customer: walks on the navigation mesh between the manager's points, talks, pays, waits for
// its order, leaves or dies, and goes back to its pool to be reused.
class ShopAI : public eng::Component {
public:
    SN_COMPONENT(ShopAI)

    // Even values are ordinary customers, odd values are the ones that must not be served.
    enum class AIType : std::int32_t {
        Normal = 0,
        Horror = 1,
        Normal1 = 2,
        Horror1 = 3,
        Normal2 = 4,
        Horror2 = 5,
        Normal3 = 6,
    };

    enum class State : std::int32_t {
        IdleInPool = 0,
        SpawnedIdle = 1,
        GoingToShop = 2,
        WaitingForTalk = 3,
        GiveMoney = 4,
        WaitingShawarma = 5,
        WaitingForSoda = 6,
        GoingToDecline = 7,
        GoingToExit = 8,
    };

    static bool IsHorror(AIType type) { return (static_cast<std::int32_t>(type) & 1) != 0; }
    // The name the scenes give the type ("Horror1").
    static std::string TypeName(AIType type);

    AIType aiType = AIType::Normal;
    eng::Ref<eng::NavMeshAgent> agent;
    eng::Ref<eng::Animator> animator;
    std::string speedParam = "Speed";
    int cashAmount = 150;
    int cashAmountdecrease = -150;
    int poolId = -1;
    bool matchPointRotationOnArrival = true;
    float rotateSpeed = 10;
    bool needsSoda = false;
    float maxHealth = 100;

private:
    float currentHealth = 0;

public:
    State state = State::IdleInPool;

private:
    eng::Ref<AIShopManager> manager;
    eng::Ref<eng::Transform> currentShopTarget;
    eng::Ref<eng::Transform> currentDeclineTarget;
    eng::Ref<eng::Transform> currentExitTarget;

public:
    eng::Ref<AiInteract> aiInteraction;
    eng::Ref<eng::CapsuleCollider> aiCollider;
    eng::Ref<eng::GameObject> cashObject;
    eng::Ref<eng::Transform> lookAt;
    Dialogue dialogue;

    void onUpdate() override;

    void Init(AIShopManager* m, int poolIndex);
    void SpawnAt(eng::Transform* start);
    void StartMovingToShop(eng::Transform* shop);
    void GoDecline(eng::Transform* decline);
    void ServeShawarma();
    void ServeSoda();
    void OnShopClosed();
    void BackToPool(eng::Transform* poolPoint);
    void TakeDamage(float damage);
    void Die();
    float GetHealth() const { return currentHealth; }
    float GetMaxHealth() const { return maxHealth; }

    // Reached by the delayed call of the same name, 2 s after death.
    void ReturnToPoolDelayed();
    // Clears the shared assembly board (colliders, arrows, rolls) without changing its step.
    void ClearShawarmaUI();
    // The interactable and the capsule collider the player aims at.
    void SetInteractable(bool on);

private:
    void MoveTo(eng::Vec3 position);
    void StopAgent();
    void SetIdle();
    void SetWalk() {}
    void UpdateAnim();
    void Arrived();
    void FacePointRotation(eng::Transform* point, bool immediate);
    bool hasArrived() const;

    // From death until the next spawn: the body neither walks nor arrives anywhere.
    bool dead_ = false;
};

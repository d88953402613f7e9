#pragma once

#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "game/Scripts/ShopAI.h"

// The shift's customers: one pool of pre-made customers per template, a fixed cycle of customer
// types, one customer in play at a time, and the coins that serving or refusing it brings.
class AIShopManager : public eng::Component {
public:
    SN_COMPONENT(AIShopManager)

    struct AIPrefabPool {
        SN_RECORD(AIPrefabPool)

        eng::Ref<ShopAI> prefab;
        int poolSize = 3;
    };

    static inline eng::Ref<AIShopManager> Instance;

    std::vector<AIPrefabPool> aiPools;
    eng::Ref<eng::Transform> poolPoint;
    eng::Ref<eng::Transform> startPoint;
    eng::Ref<eng::Transform> shopPoint;
    eng::Ref<eng::Transform> declinePoint;
    eng::Ref<eng::Transform> exitPoint;
    std::vector<ShopAI::AIType> availableAI{
        ShopAI::AIType::Normal,  ShopAI::AIType::Horror,  ShopAI::AIType::Normal1, ShopAI::AIType::Horror1,
        ShopAI::AIType::Normal2, ShopAI::AIType::Horror2, ShopAI::AIType::Normal3};
    bool IsShopOpen = true;
    float nextCustomerDelay = 1.5f;
    float sodaChance = 0.3f;
    int totalCash = 0;
    std::vector<std::deque<eng::Ref<ShopAI>>> runtimePools;
    int patternIndex = 0;
    std::vector<ShopAI::AIType> remainingAI;
    float cameraMoveTime = 1;
    eng::Ease cameraEaseType = eng::Ease::Linear;
    eng::Ref<eng::Transform> player;
    eng::Ref<ShopAI> CurrentAI;

    void onCreate() override;
    void onStart() override;

    void SpawnNextCustomerIdle();
    void OnAIReachedShop(ShopAI* ai);
    void ServeCurrentCustomer();
    void ServeCurrentCustomerSoda();
    void AccessToOtherClass();
    void ReturnToPool(ShopAI* ai);
    void MoveCameraToTask();
    void SendCurrentToShop();
    void CloseShop();
    void OpenShop();
    void AddCash(int amount);

    void BuildPools();
    ShopAI::AIType GetNextPatternType();
    ShopAI* GetFromPoolByType(ShopAI::AIType type);
    ShopAI* GetFromAnyPool();
    void SendToDecline(ShopAI* ai);

private:
    // SendToDecline; a horror customer served by mistake is sent off the same way, without the pay.
    void declineSteps(ShopAI* ai, bool payForDecline);
};

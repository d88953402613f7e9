#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// What a day of the calendar gives: coins (the shared "Cash_Key" balance) or tissue ("DigTissue").
enum class RewardType : std::int32_t { Coins = 0, Tissue = 1 };

// One day of the calendar's list, set in the editor.
struct Reward {
    SN_RECORD(Reward)

    RewardType type = RewardType::Coins;
    std::int32_t baseAmount = 0; // before doubling
};

// The main menu's daily reward calendar: one day claimed at a time, at least 24 hours after the
// previous claim, then a panel that gives the day's reward once, or twice after a rewarded advert.
// The calendar runs through its days once.
class DailyReward : public eng::Component {
public:
    SN_COMPONENT(DailyReward)

    static inline const std::string CurrentDayKey = "CurrentRewardDay";
    static inline const std::string LastClaimTimeKey = "LastClaimTime";

    // ---- editor-set ---------------------------------------------------------------------------
    eng::Ref<eng::ui::Text> timerText;
    // One button per day; the fourth child of each is its claimed mark.
    std::vector<eng::Ref<eng::ui::Button>> dayButtons;
    // Shown at the moment a day is claimed; may be shorter than the days or hold empty entries.
    std::vector<eng::Ref<eng::GameObject>> dayRewardImage;
    eng::Ref<eng::GameObject> doubleRewardPanel;
    eng::Ref<eng::ui::Text> dailyRewardGiveText;
    eng::Ref<eng::ui::Text> CoinsCounter;
    eng::Ref<eng::ui::Text> TissueCounter;
    eng::Ref<eng::GameObject> coinsParticles;
    eng::Ref<eng::GameObject> tissueParticle;
    std::vector<eng::Ref<eng::ui::Image>> lockedImage;
    std::vector<Reward> rewards;

    // ---- run time -----------------------------------------------------------------------------
    std::int32_t coins = 0;
    std::int32_t tissue = 0;
    // From this moment (UTC) the next claim is allowed.
    eng::Clock::TimePoint nextClaimTime = eng::Clock::TimePoint::min();
    // The next day to claim, which is also the number of days claimed.
    std::int32_t currentDay = 0;
    // The claimed reward that the panel has not given yet.
    std::int32_t pendingRewardValue = 0;
    RewardType pendingRewardType = RewardType::Coins;

    void onStart() override;
    void onUpdate() override;

    // ---- button handlers ----------------------------------------------------------------------
    void ClaimReward();
    void CloseDoubleRewardPanel();
    void ShowDoubleRewardAd();
    // Paid by the ad manager when the rewarded advert grants its reward.
    void DoubleReward();

    // ---- the rest -----------------------------------------------------------------------------
    void LoadProgress();
    void SaveProgress();
    void UpdateRewardUI();
    void UpdateButtons();
    void SetDayButtonsInteractable(int activeIndex);
    void UpdateCoins();
    void UpdateTissue();
    static std::string GetRewardName(RewardType type);
    void ShowDoubleRewardPanel();
    void ApplyReward(RewardType type, std::int32_t value);
    void HideDoubleRewardPanel();
    void showParticles();
    void DisableCashAndTissueParticle();

private:
    int dayCount() const { return int(dayButtons.size()); }
    void showGiveText(std::int64_t amount);
    void showTimer(const char* line);
    // A claim whose reward is still to be given: the panel gives it once, by Close or by the
    // advert, never both.
    bool rewardPending_ = false;
};

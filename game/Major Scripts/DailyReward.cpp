#include "game/Major Scripts/DailyReward.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/Scripts/CoinMath.h"
#include "game/Scripts/SoundManager.h"
#include "services/runtime/services.h"

SN_REGISTER_ENUM(RewardType, {{"Coins", 0}, {"Tissue", 1}});

SN_REGISTER_RECORD(Reward) {
    r.field("type", &Reward::type);
    r.field("baseAmount", &Reward::baseAmount);
}

SN_REGISTER_COMPONENT(DailyReward, eng::Component) {
    r.field("timerText", &DailyReward::timerText);
    r.field("dayButtons", &DailyReward::dayButtons);
    r.field("dayRewardImage", &DailyReward::dayRewardImage);
    r.field("doubleRewardPanel", &DailyReward::doubleRewardPanel);
    r.field("dailyRewardGiveText", &DailyReward::dailyRewardGiveText);
    r.field("CoinsCounter", &DailyReward::CoinsCounter);
    r.field("TissueCounter", &DailyReward::TissueCounter);
    r.field("coinsParticles", &DailyReward::coinsParticles);
    r.field("tissueParticle", &DailyReward::tissueParticle);
    r.field("lockedImage", &DailyReward::lockedImage);
    r.field("rewards", &DailyReward::rewards);
    r.method("ClaimReward", &DailyReward::ClaimReward);
    r.method("CloseDoubleRewardPanel", &DailyReward::CloseDoubleRewardPanel);
    r.method("ShowDoubleRewardAd", &DailyReward::ShowDoubleRewardAd);
    r.method("DoubleReward", &DailyReward::DoubleReward);
    r.method("HideDoubleRewardPanel", &DailyReward::HideDoubleRewardPanel);
    r.method("DisableCashAndTissueParticle", &DailyReward::DisableCashAndTissueParticle);
}

namespace {

eng::Clock::TimePoint nowUtc() {
    return eng::Engine::current().clock().nowUtc();
}

void playPopBack() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayPopBackSound();
}

// A stored text can be anything a damaged store holds: the log shows its start on one line.
std::string quotedForLog(std::string_view stored) {
    constexpr std::size_t kShown = 40; // twice a readable time
    std::string shown(stored.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "\"" + shown + (stored.size() > kShown ? "...\"" : "\"");
}

} // namespace

void DailyReward::onStart() {
    LoadProgress();
    UpdateRewardUI();
    UpdateButtons();
    UpdateCoins();
    UpdateTissue();
}

void DailyReward::onUpdate() {
    if (currentDay >= dayCount()) {
        showTimer("All rewards claimed!");
        SetDayButtonsInteractable(-1);
        return;
    }
    const auto now = nowUtc();
    char line[64];
    if (now < nextClaimTime) {
        // Only the time of day is shown: with the device clock set back, the days are left out.
        const long long left =
            std::chrono::duration_cast<std::chrono::seconds>(eng::saturatingDifference(nextClaimTime, now))
                .count();
        std::snprintf(line, sizeof line, "Next reward in: %02lld:%02lld:%02lld", left / 3600 % 24,
                      left / 60 % 60, left % 60);
    } else {
        std::snprintf(line, sizeof line, "Day %d reward available!", currentDay + 1);
    }
    showTimer(line);
    SetDayButtonsInteractable(currentDay);
}

void DailyReward::ClaimReward() {
    if (currentDay < 0 || currentDay >= dayCount() || currentDay >= int(rewards.size())) return;
    if (nowUtc() < nextClaimTime) return;
    pendingRewardType = rewards[std::size_t(currentDay)].type;
    pendingRewardValue = rewards[std::size_t(currentDay)].baseAmount;
    rewardPending_ = true;
    showGiveText(pendingRewardValue);
    if (std::size_t(currentDay) < dayRewardImage.size())
        if (eng::GameObject* image = dayRewardImage[std::size_t(currentDay)]) image->setActive(true);
    if (std::size_t(currentDay) < lockedImage.size())
        if (eng::ui::Image* lock = lockedImage[std::size_t(currentDay)]) lock->gameObject()->setActive(false);
    currentDay += 1;
    nextClaimTime = eng::saturatingAdd(nowUtc(), std::chrono::hours(24));
    // The claim is stored before its reward is given.
    SaveProgress();
    ShowDoubleRewardPanel();
}

void DailyReward::CloseDoubleRewardPanel() {
    playPopBack();
    if (rewardPending_) {
        rewardPending_ = false;
        ApplyReward(pendingRewardType, pendingRewardValue);
    }
    UpdateCoins();
    UpdateTissue();
    UpdateRewardUI();
    if (doubleRewardPanel) doubleRewardPanel->setActive(false);
    showParticles();
}

void DailyReward::ShowDoubleRewardAd() {
    Ads_Manager* ads = Ads_Manager::instance;
    if (!ads) return;
    playPopBack();
    ads->ShowRewardedVideo(Ads_Manager::MakeReward(this, &DailyReward::DoubleReward));
}

void DailyReward::DoubleReward() {
    // An advert that pays after the panel already gave the reward gives nothing more.
    if (!rewardPending_) return;
    rewardPending_ = false;
    const std::int64_t doubled = std::int64_t(pendingRewardValue) * 2;
    showGiveText(doubled);
    ApplyReward(pendingRewardType, saturatedSum(doubled, 0));
    invoke("HideDoubleRewardPanel", 0.1f);
    UpdateRewardUI();
    if (svc::Services* services = svc::Services::current())
        services->analytics().logEvent("daily_reward_doubled");
}

// Every frame: written into the text's own storage, and only when it changed, so the frame
// allocates nothing.
void DailyReward::showTimer(const char* line) {
    if (timerText && timerText->text != line) timerText->text.assign(line);
}

// "LastClaimTime" holds the next claim time as ISO-8601 UTC to the second ("2027-01-01T07:45:16Z"),
// written and read without the device's locale. Empty means the earliest time. A value that cannot
// be read (damaged, or left by another build) counts as empty as well: the current day is
// available at once. That costs at most one early claim, whereas reading it as "wait 24 hours"
// would lock a player out on every start until the next claim rewrote it, and nothing is lost
// either way since the day count is stored apart.
void DailyReward::LoadProgress() {
    eng::Prefs& prefs = eng::Engine::current().prefs();
    currentDay = std::max(0, prefs.getInt(CurrentDayKey, 0));
    const std::string stored = prefs.getString(LastClaimTimeKey, "");
    nextClaimTime = eng::Clock::TimePoint::min();
    if (stored.empty()) return;
    if (auto parsed = eng::parseUtc(stored)) {
        nextClaimTime = *parsed;
    } else {
        eng::Log::warning("Daily reward: unreadable next claim time " + quotedForLog(stored) +
                          ", reward available now");
    }
}

void DailyReward::SaveProgress() {
    eng::Prefs& prefs = eng::Engine::current().prefs();
    // One commit: a claim cut short between the two would leave the next day claimable at once.
    prefs.commitTogether([&] {
        prefs.setInt(CurrentDayKey, currentDay);
        prefs.setString(LastClaimTimeKey, eng::formatUtc(nextClaimTime));
    });
    prefs.save();
}

void DailyReward::UpdateRewardUI() {
    const int stored = eng::Engine::current().prefs().getInt(CurrentDayKey, 0);
    const int shown = std::min(stored, dayCount());
    for (int i = 0; i < shown; ++i) {
        eng::ui::Button* button = dayButtons[std::size_t(i)];
        if (!button) continue;
        eng::Transform* t = button->gameObject()->transform();
        if (t->childCount() > 3) t->child(3)->gameObject()->setActive(true);
    }
}

void DailyReward::UpdateButtons() {
    SetDayButtonsInteractable(currentDay < dayCount() ? currentDay : -1);
}

void DailyReward::SetDayButtonsInteractable(int activeIndex) {
    for (int i = 0; i < dayCount(); ++i) {
        if (eng::ui::Button* button = dayButtons[std::size_t(i)]) button->setInteractable(i == activeIndex);
        if (std::size_t(i) < lockedImage.size())
            if (eng::ui::Image* lock = lockedImage[std::size_t(i)])
                lock->gameObject()->setActive(i > currentDay);
    }
}

void DailyReward::UpdateCoins() {
    coins = eng::Engine::current().prefs().getInt("Cash_Key", 0);
    if (CoinsCounter) CoinsCounter->setText(std::to_string(coins));
}

void DailyReward::UpdateTissue() {
    tissue = eng::Engine::current().prefs().getInt("DigTissue", 0);
    if (TissueCounter) TissueCounter->setText(std::to_string(tissue));
}

std::string DailyReward::GetRewardName(RewardType type) {
    switch (type) {
    case RewardType::Coins:
        return "Coins";
    case RewardType::Tissue:
        return "Tissue";
    }
    return "Reward";
}

void DailyReward::ShowDoubleRewardPanel() {
    if (doubleRewardPanel) doubleRewardPanel->setActive(true);
}

void DailyReward::ApplyReward(RewardType type, std::int32_t value) {
    eng::Prefs& prefs = eng::Engine::current().prefs();
    if (type == RewardType::Coins) {
        prefs.setInt("Cash_Key", saturatedSum(prefs.getInt("Cash_Key", 0), value));
        eng::Log::info("Added " + std::to_string(value) + " coins");
    } else if (type == RewardType::Tissue) {
        prefs.setInt("DigTissue", saturatedSum(prefs.getInt("DigTissue", 0), value));
        eng::Log::info("Added " + std::to_string(value) + " gems");
    }
    prefs.save();
}

void DailyReward::HideDoubleRewardPanel() {
    playPopBack();
    if (doubleRewardPanel) doubleRewardPanel->setActive(false);
    UpdateCoins();
    UpdateTissue();
    UpdateRewardUI();
    showParticles();
}

void DailyReward::showParticles() {
    eng::GameObject* effect = GetRewardName(pendingRewardType) == GetRewardName(RewardType::Coins)
                                  ? coinsParticles.get()
                                  : tissueParticle.get();
    if (effect) effect->setActive(true);
    invoke("DisableCashAndTissueParticle", 3.0f);
}

void DailyReward::DisableCashAndTissueParticle() {
    if (coinsParticles) coinsParticles->setActive(false);
    if (tissueParticle) tissueParticle->setActive(false);
    cancelInvoke("DisableCashAndTissueParticle");
}

void DailyReward::showGiveText(std::int64_t amount) {
    if (dailyRewardGiveText)
        dailyRewardGiveText->setText("You Got " + std::to_string(amount) + " " +
                                     GetRewardName(pendingRewardType) + "!");
}

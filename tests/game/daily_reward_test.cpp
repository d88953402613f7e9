#include <chrono>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "game/Major Scripts/DailyReward.h"
#include "game/Scripts/SoundManager.h"
#include "tests/game/ads_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::hours;
using std::chrono::seconds;

const Clock::time_point kStart = Clock::from_time_t(1798761600); // 2027-01-01 00:00 UTC

// Thousands grouped with dots, decimals with a comma: a stream that follows it writes 2027 as
// "2.027".
struct DottedNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The menu's calendar built in code: three days (100 coins, 5 tissue, 50 coins), each button with
// its claimed mark as fourth child, a lock and a reward image per day, the panel and the counters.
template <class Base> class CalendarTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->engine->clock().setFixed(kStart);
    }
    void TearDown() override {
        std::locale::global(std::locale::classic());
        Base::TearDown();
    }

    eng::GameObject* obj(const std::string& name, eng::GameObject* parent = nullptr) {
        return Base::make(name, parent);
    }

    // A fresh calendar, as at a menu start, on whatever the store holds.
    DailyReward* start() {
        eng::GameObject* root = obj("Daily Reward " + std::to_string(++built));
        root->setActive(false);
        DailyReward* c = root->template addComponent<DailyReward>();
        c->timerText = obj("Timer", root)->template addComponent<eng::ui::Text>();
        c->CoinsCounter = obj("Coins", root)->template addComponent<eng::ui::Text>();
        c->TissueCounter = obj("Tissue", root)->template addComponent<eng::ui::Text>();
        eng::GameObject* panel = obj("Double Panel", root);
        panel->setActive(false);
        c->doubleRewardPanel = panel;
        c->dailyRewardGiveText = obj("Give", panel)->template addComponent<eng::ui::Text>();
        c->coinsParticles = obj("Coin Particles", root);
        c->tissueParticle = obj("Tissue Particles", root);
        c->coinsParticles->setActive(false);
        c->tissueParticle->setActive(false);
        c->rewards = {{RewardType::Coins, 100}, {RewardType::Tissue, 5}, {RewardType::Coins, 50}};
        for (int i = 0; i < 3; ++i) {
            auto* button =
                obj("Day " + std::to_string(i + 1), root)->template addComponent<eng::ui::Button>();
            for (int k = 0; k < 4; ++k)
                obj("Child " + std::to_string(k), button->gameObject())->setActive(false);
            c->dayButtons.emplace_back(button);
            c->lockedImage.emplace_back(
                obj("Lock", button->gameObject())->template addComponent<eng::ui::Image>());
            eng::GameObject* image = obj("Reward Image", button->gameObject());
            image->setActive(false);
            c->dayRewardImage.emplace_back(image);
        }
        root->setActive(true);
        this->frame();
        return c;
    }
    static bool interactable(DailyReward* c, int i) { return c->dayButtons[std::size_t(i)]->interactable; }
    static bool locked(DailyReward* c, int i) {
        return c->lockedImage[std::size_t(i)]->gameObject()->activeSelf();
    }
    static bool marked(DailyReward* c, int i) {
        return c->dayButtons[std::size_t(i)]->gameObject()->transform()->child(3)->gameObject()->activeSelf();
    }
    static std::string timer(DailyReward* c) { return c->timerText->text; }
    int cash() const { return this->engine->prefs().getInt("Cash_Key"); }
    int tissue() const { return this->engine->prefs().getInt("DigTissue"); }
    void at(Clock::duration sinceStart) { this->engine->clock().setFixed(kStart + sinceStart); }

    int built = 0;
};

using DailyRewardTest = CalendarTest<test::GameTest>;

TEST_F(DailyRewardTest, FirstStartOffersDayOneAndLocksTheRest) {
    DailyReward* c = start();
    EXPECT_EQ(timer(c), "Day 1 reward available!");
    EXPECT_TRUE(interactable(c, 0));
    EXPECT_FALSE(interactable(c, 1));
    EXPECT_FALSE(interactable(c, 2));
    EXPECT_FALSE(locked(c, 0));
    EXPECT_TRUE(locked(c, 1));
    EXPECT_TRUE(locked(c, 2));
    EXPECT_EQ(c->CoinsCounter->text, "0");
}

// Claims 24 hours apart, counted from the moment of the previous claim and not by calendar day.
TEST_F(DailyRewardTest, ClaimsNeedTwentyFourHoursSinceThePreviousClaim) {
    struct Step {
        Clock::duration when; // since the first start
        int dayAfter;         // currentDay after pressing the current day's button
        const char* timerAfter;
    };
    const Step steps[] = {
        {hours(5), 1, "Next reward in: 23:59:59"},              // first claim at 05:00; shown a second later
        {hours(29) - seconds(1), 1, "Day 2 reward available!"}, // a second short: refused
        {hours(29), 2, "Next reward in: 23:59:59"},             // exactly 24 h later: allowed
        {hours(48), 2, "Next reward in: 04:59:59"},             // next calendar day, 19 h later
        {hours(53) - seconds(1), 2, "Day 3 reward available!"},
        {hours(100), 3, "All rewards claimed!"}, // missed days give nothing extra
    };
    DailyReward* c = start();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::chrono::duration_cast<seconds>(s.when).count());
        at(s.when);
        c->ClaimReward();
        c->CloseDoubleRewardPanel();
        EXPECT_EQ(c->currentDay, s.dayAfter);
        EXPECT_EQ(engine->prefs().getInt("CurrentRewardDay"), s.dayAfter);
        at(s.when + seconds(1));
        frame();
        EXPECT_EQ(timer(c), s.timerAfter);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(interactable(c, i), i == s.dayAfter) << "only the day to claim next, day " << i + 1;
    }
    EXPECT_EQ(cash(), 150);
    EXPECT_EQ(tissue(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(interactable(c, i));
        EXPECT_TRUE(marked(c, i));
    }
    // Finished for good, on every later start too.
    at(hours(1000));
    DailyReward* again = start();
    EXPECT_EQ(timer(again), "All rewards claimed!");
    again->ClaimReward();
    EXPECT_EQ(again->currentDay, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(interactable(again, i));
}

TEST_F(DailyRewardTest, AClockSetBackShowsOnlyTheTimeOfDayAndKeepsRefusing) {
    DailyReward* c = start();
    c->ClaimReward();
    c->CloseDoubleRewardPanel();
    at(-hours(48) + seconds(1)); // 71:59:59 before the next claim
    frame();
    EXPECT_EQ(timer(c), "Next reward in: 23:59:59");
    EXPECT_TRUE(interactable(c, 1)); // the button stays; the press is refused
    c->ClaimReward();
    EXPECT_EQ(c->currentDay, 1);
    at(hours(24)); // back to the real time: exactly the next claim time
    frame();
    EXPECT_EQ(timer(c), "Day 2 reward available!");
    c->ClaimReward();
    EXPECT_EQ(c->currentDay, 2);
}

// A device clock at the ends of what the clock can count: the next claim time stops at the end
// rather than wrapping round to a time long past, and the countdown still reads as a time of day.
TEST_F(DailyRewardTest, ClocksAtTheEndsOfTheRangeKeepTheCalendarWaiting) {
    const auto last = Clock::time_point::max();
    engine->clock().setFixed(last - hours(1));
    DailyReward* c = start();
    c->ClaimReward();
    c->CloseDoubleRewardPanel();
    EXPECT_EQ(c->nextClaimTime, last);
    EXPECT_EQ(engine->prefs().getString("LastClaimTime"), "2262-04-11T23:47:16Z");
    frame();
    EXPECT_EQ(timer(c), "Next reward in: 01:00:00");
    c->ClaimReward();
    EXPECT_EQ(c->currentDay, 1);
    DailyReward* later = start(); // the stored time reads back
    EXPECT_EQ(timer(later), "Next reward in: 00:59:59");

    // The clock at its very start, the next claim centuries ahead.
    engine->clock().setFixed(Clock::time_point::min());
    frame();
    EXPECT_EQ(timer(later), "Next reward in: 23:47:16");
    later->ClaimReward();
    EXPECT_EQ(later->currentDay, 1);
}

// A damaged stored time is quoted in the log only by its start, on one line.
TEST_F(DailyRewardTest, AnUnreadableStoredTimeIsLoggedCut) {
    engine->prefs().setString("LastClaimTime", "2027\n" + std::string(100000, 'x'));
    eng::Log::clearCapture();
    start();
    const std::string shown = "\"2027?" + std::string(35, 'x') + "...\"";
    EXPECT_EQ(eng::Log::countContaining("Daily reward: unreadable next claim time " + shown +
                                        ", reward available now"),
              1);
    for (const eng::LogLine& line : eng::Log::capture())
        EXPECT_LT(line.text.size(), 200u);
}

// The stored next claim time reads back to the same instant whatever the locale; anything
// unreadable counts as no time at all, so the day is available and nothing else changes.
TEST_F(DailyRewardTest, TheStoredClaimTimeReadsBackOrFallsBackToAvailable) {
    struct Case {
        const char* stored;
        std::optional<Clock::time_point> next; // nullopt: the earliest time, available at once
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"2027-01-02T00:00:00Z", kStart + hours(24)},
        {"2027-01-02T02:00:00+02:00", kStart + hours(24)},
        {"02.01.2027 00:00:00", std::nullopt},
        {"1/2/2027 12:00:00 AM", std::nullopt},
        {"2.027-01-02T00:00:00Z", std::nullopt},
        {"2027-13-45T99:00:00Z", std::nullopt},
        {"\xff\xfe garbage", std::nullopt},
        // Past what the clock can count (1677 to 2262): unreadable, not wrapped round to the far end.
        {"1600-01-01T00:00:00Z", std::nullopt},
        {"1677-09-21T00:00:00Z", std::nullopt},
        {"2262-04-12T00:00:00Z", std::nullopt},
        {"9999-12-31T23:59:59Z", std::nullopt},
    };
    at(hours(1));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        engine->prefs().setInt("CurrentRewardDay", 1);
        engine->prefs().setInt("Cash_Key", 40);
        engine->prefs().setString("LastClaimTime", k.stored);
        DailyReward* c = start();
        EXPECT_EQ(c->currentDay, 1);
        EXPECT_EQ(c->CoinsCounter->text, "40");
        EXPECT_EQ(c->nextClaimTime, k.next.value_or(Clock::time_point::min()));
        EXPECT_EQ(timer(c), k.next ? "Next reward in: 23:00:00" : "Day 2 reward available!");
        EXPECT_TRUE(marked(c, 0));
        EXPECT_FALSE(marked(c, 1));
    }

    // Written under a locale that groups digits, read back under the classic one and the other way.
    for (bool dottedWhenWriting : {true, false}) {
        SCOPED_TRACE(dottedWhenWriting);
        const std::locale dotted(std::locale::classic(), new DottedNumbers);
        engine->prefs().setInt("CurrentRewardDay", 0);
        engine->prefs().setString("LastClaimTime", "");
        at(hours(7) + seconds(5));
        std::locale::global(dottedWhenWriting ? dotted : std::locale::classic());
        start()->ClaimReward();
        EXPECT_EQ(engine->prefs().getString("LastClaimTime"), "2027-01-02T07:00:05Z");
        std::locale::global(dottedWhenWriting ? std::locale::classic() : dotted);
        DailyReward* c = start();
        EXPECT_EQ(c->nextClaimTime, kStart + hours(31) + seconds(5));
        std::locale::global(std::locale::classic());
    }
}

TEST_F(DailyRewardTest, TheDoubledRewardIsGivenOnceAndThePanelHidesSoonAfter) {
    DailyReward* c = start();
    c->ClaimReward();
    EXPECT_EQ(c->dailyRewardGiveText->text, "You Got 100 Coins!");
    EXPECT_TRUE(c->doubleRewardPanel->activeSelf());
    EXPECT_TRUE(c->dayRewardImage[0]->activeSelf());
    EXPECT_EQ(c->CoinsCounter->text, "0"); // the old balance until the panel gives it
    EXPECT_EQ(cash(), 0);
    c->ShowDoubleRewardAd(); // no ad manager in this menu: nothing happens
    EXPECT_TRUE(c->doubleRewardPanel->activeSelf());
    EXPECT_EQ(cash(), 0);

    c->DoubleReward(); // as the ad manager pays it
    EXPECT_EQ(c->dailyRewardGiveText->text, "You Got 200 Coins!");
    EXPECT_EQ(cash(), 200);
    EXPECT_EQ(eng::Log::countContaining("Added 200 coins"), 1);
    EXPECT_TRUE(c->doubleRewardPanel->activeSelf());
    // A second payout, or Close pressed before the panel hides, gives nothing more.
    c->DoubleReward();
    c->CloseDoubleRewardPanel();
    EXPECT_EQ(cash(), 200);
    run(0.15f);
    EXPECT_FALSE(c->doubleRewardPanel->activeSelf());
    EXPECT_EQ(c->CoinsCounter->text, "200");
    EXPECT_TRUE(marked(c, 0));
    EXPECT_TRUE(c->coinsParticles->activeSelf());
    EXPECT_FALSE(c->tissueParticle->activeSelf());
    run(3.1f);
    EXPECT_FALSE(c->coinsParticles->activeSelf());
    EXPECT_EQ(cash(), 200);
}

TEST_F(DailyRewardTest, TissueGoesToItsOwnCountWithItsParticles) {
    engine->prefs().setInt("CurrentRewardDay", 1);
    engine->prefs().setInt("Cash_Key", 7);
    DailyReward* c = start();
    c->ClaimReward();
    EXPECT_EQ(c->dailyRewardGiveText->text, "You Got 5 Tissue!");
    c->CloseDoubleRewardPanel();
    EXPECT_EQ(tissue(), 5);
    EXPECT_EQ(cash(), 7);
    EXPECT_EQ(c->TissueCounter->text, "5");
    EXPECT_EQ(eng::Log::countContaining("Added 5 gems"), 1);
    EXPECT_TRUE(c->tissueParticle->activeSelf());
    EXPECT_FALSE(c->coinsParticles->activeSelf());
    EXPECT_EQ(DailyReward::GetRewardName(RewardType(7)), "Reward");
}

TEST_F(DailyRewardTest, QuittingWithThePanelOpenKeepsTheClaimButNotItsReward) {
    start()->ClaimReward();
    at(hours(1));
    DailyReward* next = start();
    EXPECT_EQ(next->currentDay, 1);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(timer(next), "Next reward in: 23:00:00");
    EXPECT_TRUE(marked(next, 0));
}

// The double-reward button on the ad manager of the test networks: a watched advert pays twice
// and reports it to analytics; a skipped one pays nothing and Close still gives the single amount.
using DailyRewardAdsTest = CalendarTest<test::AdsTest>;

TEST_F(DailyRewardAdsTest, AWatchedAdvertPaysTwiceAndASkippedOneNothing) {
    startNetworks();
    makeManager();
    Ads_Manager::instance = manager;
    manager->InitializeMaxlovin();
    advance(1);

    eng::GameObject* soundObject = make("Sound Manager");
    soundObject->setActive(false);
    SoundManager* sound = soundObject->addComponent<SoundManager>();
    sound->sfxSound = soundObject->addComponent<eng::AudioSource>();
    sound->popBackFx = eng::Assets::load<eng::AudioClip>("audio/pop_back.wav");
    soundObject->setActive(true);

    DailyReward* c = start();
    c->ClaimReward();
    recordSounds(sound->sfxSound);
    c->ShowDoubleRewardAd();
    EXPECT_EQ(heard, std::vector<std::string>{"audio/pop_back.wav"}) << "the button pops as it asks";
    ASSERT_TRUE(overlay().fullScreenShowing());
    overlay().update(0.5f);
    ASSERT_TRUE(overlay().closeFullScreen()); // skipped
    advance(0.5f);
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(c->doubleRewardPanel->activeSelf());
    c->ShowDoubleRewardAd();
    closeAdvert(); // watched to its end
    advance(0.3f);
    EXPECT_EQ(cash(), 200);
    EXPECT_FALSE(c->doubleRewardPanel->activeSelf());
    int doubled = 0;
    for (const nlohmann::json& event : jsonLines("analytics.jsonl"))
        if (event.dump().find("daily_reward_doubled") != std::string::npos) ++doubled;
    EXPECT_EQ(doubled, 1);

    advance(1); // the next advert loads
    at(hours(24));
    c->ClaimReward();
    c->ShowDoubleRewardAd();
    ASSERT_TRUE(overlay().fullScreenShowing());
    overlay().update(0.5f);
    ASSERT_TRUE(overlay().closeFullScreen());
    advance(0.5f);
    c->CloseDoubleRewardPanel();
    EXPECT_EQ(tissue(), 5);
    EXPECT_EQ(cash(), 200);
}

} // namespace

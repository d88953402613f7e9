#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/ShowRewardedAd.h"
#include "tests/support/game_fixture.h"

namespace {

class AdTriggersTest : public test::GameTest {};

TEST_F(AdTriggersTest, TheRewardedTriggerFindsTheAdManagerEachTimeItsPanelOpens) {
    eng::GameObject* panel = make("Panel");
    auto* trigger = panel->addComponent<ShowRewardedAd>();
    EXPECT_FALSE(trigger->mediation) << "no ad manager in the scene";
    trigger->ShowAd("coins"); // wired in scenes; does nothing

    panel->setActive(false);
    auto* ads = make("Ads Manager")->addComponent<Ads_Manager>();
    panel->setActive(true);
    EXPECT_EQ(trigger->mediation.get(), ads);
}

} // namespace

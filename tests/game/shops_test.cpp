/*
 * Drives the two shop screens through their button handlers and checks which objects they switch
 * on and what they store in the preferences. ShopFixture builds a closed screen, keeps pointers to
 * its parts, and opens or closes it by switching its root object. The same fixture sits on the
 * plain game fixture or on the one with test ad networks. The preferences carry owned items, coins
 * and the parade flag from one screen to the next, so a test sets them before it opens a shop.
 */
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Major Scripts/PlayerSelection.h"
#include "game/Major Scripts/ShowelSelection.h"
#include "game/Scripts/SoundManager.h"
#include "tests/game/ads_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

// The menu's two shop screens built in code: the screen's object with its animator (off) and its
// content (off) as first child, the buttons and images, the models apart from the screen, the
// shop's coin display, the menu's character, and the hub with its coin counter.
template <class Base> class ShopFixture : public Base {
protected:
    // The reset also clears MainMenuManager::instance, so it has to run before the menu is made
    // and not after.
    void SetUp() override {
        Base::SetUp();
        resetShops();
        menu = Base::make("Menu")->template addComponent<MainMenuManager>();
        menu->CoinsCounter = Base::make("Coins Counter")->template addComponent<eng::ui::Text>();
        this->frame();
    }
    // The world goes first, then the statics, so that no instance pointer to a destroyed object is
    // left for the next test.
    void TearDown() override {
        Base::TearDown();
        resetShops();
    }
    // Static members outlive the world of a single test, which is why they are cleared on both
    // sides of it.
    static void resetShops() {
        PlayerSelection::instance = nullptr;
        ShowelSelection::instance = nullptr;
        MainMenuManager::instance = nullptr;
    }

    // A closed shop screen with `count` models; Open() switches it on as the screen chain does.
    template <class Shop> Shop* build(int count) {
        // The running number keeps the shop and model names apart when a test builds more than one
        // shop.
        const std::string name = "Shop " + std::to_string(++built);
        root = Base::make(name);
        // Switched off before the components are added: the shop first becomes active in open(),
        // when its references are all set.
        root->setActive(false);
        Shop* shop = root->template addComponent<Shop>();
        anim = root->template addComponent<eng::Animator>();
        anim->setEnabled(false);
        // The shop is handed no reference to this object. It has to be created before the other
        // parts under the root to be the first child.
        content = part("Content", root);
        shop->MenuCharacter = menuCharacter = Base::make("Menu Character");
        shop->lockedSprite = part("Lock", root);
        shop->buyButton = part("Buy", root);
        shop->selectButton = part("Select", root);
        shop->videoButton = part("Try For Free", root);
        shop->priceTag = Base::make("Price", root)->template addComponent<eng::ui::Text>();
        shop->noMoneyImage = part("No Money", root);
        shop->congratulationImage = part("Congratulations", root);
        // Has no parent, like the models below, so closing the screen does not hide it along with
        // the root. The shop has to switch it off itself, which the tests check.
        coinDisplay = part("Coin Display", nullptr);
        // Only the newest shop's models are kept, so shown() says nothing about a shop built
        // earlier in the test.
        models.clear();
        for (int i = 0; i < count; ++i)
            models.push_back(part(name + " Model " + std::to_string(i), nullptr));
        std::vector<eng::Ref<eng::GameObject>> refs(models.begin(), models.end());
        // The two shops name their model list and coin display differently; if constexpr compiles
        // only the branch whose fields exist.
        if constexpr (std::is_same_v<Shop, PlayerSelection>) {
            shop->CatModels = refs;
            shop->CoinsPanel = coinDisplay;
        } else {
            shop->ShowelModels = refs;
            shop->coinsHolder = coinDisplay;
        }
        return shop;
    }
    // A returning player's character shop (no parade), already open.
    PlayerSelection* openCharacters(int count) {
        // Stored before the shop opens, because the opening itself decides whether the parade
        // runs.
        prefs().setInt("FirstSelection", 1);
        PlayerSelection* shop = build<PlayerSelection>(count);
        open();
        return shop;
    }
    ShowelSelection* openTools(int count) {
        ShowelSelection* shop = build<ShowelSelection>(count);
        open();
        return shop;
    }
    void open() { root->setActive(true); }
    void close() { root->setActive(false); }

    // The indices of the models switched on.
    std::vector<int> shown() const {
        // Reads each model's own switch and collects all that are on, so two models left on
        // together show up as two indices and not as a pass.
        std::vector<int> on;
        for (std::size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) on.push_back(int(i));
        return on;
    }
    // Two overloads, as the fixture holds plain pointers and the shops' fields are Refs. Both read
    // the object's own switch: a part can count as on while its screen is closed.
    static bool on(eng::GameObject* object) { return object->activeSelf(); }
    static bool on(const eng::Ref<eng::GameObject>& object) { return object->activeSelf(); }
    eng::Prefs& prefs() { return this->engine->prefs(); }
    int cash() { return prefs().getInt("Cash_Key"); }

    MainMenuManager* menu = nullptr;
    // From here to the model list, the pointers are set anew by each build() and refer to the
    // latest shop; they are null or empty before the first.
    eng::GameObject* root = nullptr;
    eng::GameObject* content = nullptr;
    eng::GameObject* menuCharacter = nullptr;
    eng::GameObject* coinDisplay = nullptr;
    eng::Animator* anim = nullptr;
    std::vector<eng::GameObject*> models;
    int built = 0;

private:
    // Parts start switched off, so one found on later was switched on by the shop and not by the
    // setup.
    eng::GameObject* part(const std::string& name, eng::GameObject* parent) {
        eng::GameObject* object = Base::make(name, parent);
        object->setActive(false);
        return object;
    }
};

using ShopsTest = ShopFixture<test::GameTest>;
using std::vector;

TEST_F(ShopsTest, FirstOpeningParadesTheCharactersOnceThenStartsAtTheFreeOne) {
    PlayerSelection* shop = build<PlayerSelection>(5);
    open();
    EXPECT_FALSE(on(menuCharacter));
    EXPECT_TRUE(on(coinDisplay));
    EXPECT_EQ(prefs().getInt("FirstSelection"), 1);
    // Moves the checks off the moments of change: they fall at 0.1, 0.35, 0.6, 0.85 and 1.1 s,
    // each inside its own quarter second. The last run in the loop ends at 1.35 s, after the
    // parade's 1.25 s.
    run(0.1f);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown(), vector<int>{k}); // alone, a quarter of a second each
        EXPECT_FALSE(on(content));
        run(0.25f);
    }
    // At about 1.25 s the selection starts on the free character.
    EXPECT_TRUE(on(content));
    // build() left the animator disabled, so the start of the selection is what enabled it.
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(shown(), vector<int>{0});
    EXPECT_TRUE(on(shop->selectButton));
    EXPECT_FALSE(on(shop->buyButton));
    EXPECT_FALSE(on(shop->lockedSprite));
    EXPECT_EQ(shop->priceTag->text, "");
    // The free character is stored as owned under the same kind of key as a bought one.
    EXPECT_EQ(prefs().getInt("PlayerDig0"), 1);

    close();
    EXPECT_EQ(shown(), vector<int>{});
    EXPECT_TRUE(on(menuCharacter));
    EXPECT_FALSE(on(coinDisplay));
    open();
    EXPECT_EQ(shown(), vector<int>{0});

    // The next menu visit has a new shop: the stored flag keeps the parade away.
    build<PlayerSelection>(5);
    open();
    EXPECT_TRUE(on(content));
    EXPECT_EQ(shown(), vector<int>{0});
    // Longer than one parade step, so a parade that had started after all would have moved on to
    // character 1.
    run(0.3f);
    EXPECT_EQ(shown(), vector<int>{0});
}

TEST_F(ShopsTest, ClosingDuringTheParadeLeavesNoCharacterOnTheMenu) {
    build<PlayerSelection>(5);
    open();
    // At 0.3 s the second character is up and the parade still has about a second to go. The 2 s
    // after closing outlast it, so a step that still ran would leave a model on.
    run(0.3f);
    close();
    run(2);
    EXPECT_EQ(shown(), vector<int>{});
    EXPECT_FALSE(on(content));
    open(); // the parade was stored as shown
    EXPECT_EQ(shown(), vector<int>{0});
    EXPECT_TRUE(on(content));
}

// Browsing pops as it shows an item; selecting one by index (no browsing) is silent.
TEST_F(ShopsTest, BrowsingWrapsAroundAndIgnoresIndicesOutsideTheItems) {
    eng::GameObject* soundObject = make("Sound Manager");
    // Kept off until the source and both clips are set, so the manager does not wake half filled.
    soundObject->setActive(false);
    SoundManager* sound = soundObject->addComponent<SoundManager>();
    sound->sfxSound = soundObject->addComponent<eng::AudioSource>();
    sound->popUpFx = eng::Assets::load<eng::AudioClip>("audio/pop_up.wav");
    sound->popBackFx = eng::Assets::load<eng::AudioClip>("audio/pop_back.wav");
    soundObject->setActive(true);
    PlayerSelection* shop = openCharacters(5);
    // Recording starts after the shop is open, so the list holds only what the calls below play.
    recordSounds();
    // Returns the sounds since the last call and empties the list, so each check covers only the
    // steps just before it.
    const auto pops = [&] {
        const vector<std::string> said = heard;
        heard.clear();
        return said;
    };
    const vector<std::string> pop{"audio/pop_up.wav"};

    // From index 0 one step back wraps to the last of five, index 4; the step forward after it
    // wraps to 0 again.
    shop->PeriviousCharacter();
    EXPECT_EQ(shown(), vector<int>{4});
    EXPECT_EQ(pops(), pop);
    shop->NextCharacter();
    EXPECT_EQ(shown(), vector<int>{0});
    shop->NextCharacter();
    EXPECT_EQ(shown(), vector<int>{1});
    EXPECT_EQ(pops(), (vector<std::string>{pop[0], pop[0]}));
    shop->ShowCharacter_ForButton(3);
    EXPECT_EQ(shop->selectedIndex, 3);
    EXPECT_EQ(pops(), pop);
    shop->SelectCharacter(2);
    EXPECT_EQ(shown(), vector<int>{2});
    EXPECT_EQ(pops(), vector<std::string>{});
    // With five items the valid indices are 0 to 4, so 5 and -1 are the nearest ones outside on
    // either side.
    shop->SelectCharacter(5);
    shop->ShowCharacter_ForButton(-1);
    EXPECT_EQ(pops(), vector<std::string>{}) << "no item, no sound";
    shop->ShowCharacter_ForButton(3);
    EXPECT_EQ(shop->selectedIndex, 3);
    EXPECT_EQ(shown(), vector<int>{3});
    shop->SelectBtn(); // locked, but the button is hidden for it; the stored choice is all it does
    EXPECT_EQ(prefs().getInt("PlayerDig"), 3);
}

// Buying with exactly the price leaves 0; a coin short shows only the no-money image.
TEST_F(ShopsTest, PricesByIndex) {
    struct Case {
        bool tool;
        int index;
        int price;
        int coins;
    };
    // Exact prices and prices missed by one coin test both sides of the comparison: 700 coins buy
    // character 4 and leave 0, while 699 buy nothing and stay 699.
    const Case cases[] = {
        {false, 1, 100, 100}, {false, 2, 300, 300}, {false, 2, 300, 299}, {false, 3, 500, 500},
        {false, 4, 700, 700}, {false, 4, 700, 699}, {true, 1, 100, 100},  {true, 4, 700, 700},
        {true, 5, 800, 800},  {true, 6, 900, 900},  {true, 6, 900, 899},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tool ? "tool " : "character ") + std::to_string(c.index) + " with " +
                     std::to_string(c.coins));
        // Drops what the previous case bought, or the item would already be owned. It drops the
        // parade flag too, which openCharacters() sets again.
        prefs().deleteAll();
        prefs().setInt("Cash_Key", c.coins);
        // The cast gives both branches a common type, the shared base through which the rest of
        // the loop works.
        ItemShop* shop = c.tool ? static_cast<ItemShop*>(openTools(7)) : openCharacters(7);
        // With the index, the key says whether that item is owned, such as "PlayerDig4". Without
        // it, the key holds the index of the selected item, which is checked last.
        const std::string key = (c.tool ? "PlayerShowel" : "PlayerDig") + std::to_string(c.index);
        shop->ShowCharacter_ForButton(c.index);
        EXPECT_EQ(shop->priceTag->text, std::to_string(c.price));
        EXPECT_TRUE(on(shop->buyButton));
        EXPECT_TRUE(on(shop->videoButton));
        EXPECT_TRUE(on(shop->lockedSprite));
        EXPECT_FALSE(on(shop->selectButton));
        shop->BuyButton();
        const bool enough = c.coins >= c.price;
        EXPECT_EQ(prefs().getInt(key), enough ? 1 : 0);
        EXPECT_EQ(cash(), enough ? 0 : c.coins);
        EXPECT_EQ(on(shop->noMoneyImage), !enough);
        EXPECT_EQ(on(shop->congratulationImage), enough);
        EXPECT_EQ(on(shop->selectButton), enough);
        EXPECT_EQ(on(shop->buyButton), !enough);
        EXPECT_EQ(on(shop->lockedSprite), !enough);
        EXPECT_EQ(shown(), vector<int>{c.index});
        EXPECT_EQ(menu->CoinsCounter->text, std::to_string(cash()));
        EXPECT_FALSE(prefs().hasKey(c.tool ? "PlayerShowel" : "PlayerDig")); // buying selects nothing
        // Each case builds a new screen, so the old one is closed and not left open beside it.
        close();
    }
}

TEST_F(ShopsTest, AnItemWithoutAPriceIsNotSoldAndABoughtOneNotSoldAgain) {
    // More than any price in the shop, so a refused sale is due to the missing price and not to a
    // lack of coins.
    prefs().setInt("Cash_Key", 5000);
    PlayerSelection* shop = openCharacters(7);
    shop->ShowCharacter_ForButton(4);
    EXPECT_EQ(shop->priceTag->text, "700");
    shop->NextCharacter(); // character 5 has no price: only the advert unlocks it
    EXPECT_FALSE(on(shop->buyButton));
    EXPECT_TRUE(on(shop->videoButton));
    EXPECT_TRUE(on(shop->lockedSprite));
    EXPECT_EQ(shop->priceTag->text, "");
    shop->BuyButton();
    EXPECT_EQ(prefs().getInt("PlayerDig5"), 0);
    EXPECT_EQ(cash(), 5000);

    shop->ShowCharacter_ForButton(1);
    shop->BuyButton();
    // The second press finds the item owned: 5000 - 100 = 4900, where another sale would leave
    // 4800.
    shop->BuyButton();
    EXPECT_EQ(cash(), 4900);
}

TEST_F(ShopsTest, TwoPurchasesKeepTheConfirmationUntilOneAndAHalfSecondsAfterTheSecond) {
    // Just enough for both purchases: 100 for character 1 and 300 for character 2.
    prefs().setInt("Cash_Key", 400);
    PlayerSelection* shop = openCharacters(5);
    shop->ShowCharacter_ForButton(1);
    shop->BuyButton();
    run(1);
    shop->ShowCharacter_ForButton(2);
    shop->BuyButton();
    EXPECT_EQ(cash(), 0);
    // The second purchase is at 1 s, so its confirmation ends at 2.5 s. This check is at 2.4 s,
    // well after the first purchase's own 1.5 s ran out, and the next one is at 2.6 s.
    run(1.4f);
    EXPECT_TRUE(on(shop->congratulationImage));
    run(0.2f);
    EXPECT_FALSE(on(shop->congratulationImage));
}

TEST_F(ShopsTest, TheToolShownLastIsStoredAndEachOpeningStartsAtTheFreeTool) {
    ShowelSelection* shop = openTools(5);
    EXPECT_EQ(prefs().getInt("PlayerShowel0"), 1);
    EXPECT_TRUE(on(shop->selectButton));
    for (int i = 0; i < 3; ++i)
        shop->NextCharacter();
    // Browsing alone stores the tool, with no press on select: three steps from 0 give 3. Opening
    // again puts the stored value back to 0.
    EXPECT_EQ(prefs().getInt("SelectedShwel"), 3);
    close();
    EXPECT_EQ(shown(), vector<int>{});
    open();
    EXPECT_EQ(shown(), vector<int>{0});
    EXPECT_EQ(prefs().getInt("SelectedShwel"), 0);
    EXPECT_EQ(shop->selectedIndex, 0);
}

// A screen with nothing set, or with only its models: every handler runs without a crash.
TEST_F(ShopsTest, MissingReferencesDoNotStopTheShops) {
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        eng::GameObject* bare = make("Bare Shops");
        // Off while the two shops get their models. Both sit on this one object and share the same
        // models, and no other field is set.
        bare->setActive(false);
        auto* characters = bare->addComponent<PlayerSelection>();
        auto* tools = bare->addComponent<ShowelSelection>();
        std::vector<eng::GameObject*> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(make("Bare Model"));
            characters->CatModels.emplace_back(items.back());
            tools->ShowelModels.emplace_back(items.back());
        }
        prefs().setInt("Cash_Key", 1000);
        bare->setActive(true); // the character parade runs
        run(1);
        for (ItemShop* shop : {static_cast<ItemShop*>(characters), static_cast<ItemShop*>(tools)}) {
            shop->NextCharacter();
            shop->PeriviousCharacter();
            shop->ShowCharacter_ForButton(1);
            shop->BuyButton();
            shop->TryForFreeButtonRewarded();
            shop->TryForFreeButton();
            shop->SelectBtn();
        }
        run(2);
        bare->setActive(false);
        // With no models there is no item 1 to sell, so only the run with three has purchases to
        // check.
        if (count > 0) {
            EXPECT_EQ(prefs().getInt("PlayerDig1"), 1);
            // Each shop sells its item 1 for 100, so 1000 - 2 * 100 = 800.
            EXPECT_EQ(cash(), 800);
        }
    }
}

// On the ad manager of the test networks.
class ShopsAdsTest : public ShopFixture<test::AdsTest> {
protected:
    // Interstitials are off unless asked for, so that opening the tool shop does not put one up in
    // front of the rewarded advert a test is about.
    void startAds(bool interstitials = false) {
        startNetworks();
        makeManager([interstitials](Ads_Manager&, RemoteConfigurationSetting& remote) {
            remote.AdInter = interstitials;
            remote.AdmobIntertital = interstitials;
        });
        Ads_Manager::instance = manager;
        manager->InitializeMaxlovin();
        // Gives the first adverts time to load before a test asks for one.
        advance(1);
    }
};

TEST_F(ShopsAdsTest, AWatchedAdvertUnlocksTheToolShownAndSelectsIt) {
    startAds();
    // Far below tool 5's price of 800 and unchanged at the end, so the unlock can only have come
    // from the advert.
    prefs().setInt("Cash_Key", 50);
    ShowelSelection* shop = openTools(7);
    shop->ShowCharacter_ForButton(5);
    shop->TryForFreeButtonRewarded();
    ASSERT_TRUE(overlay().fullScreenShowing());
    overlay().update(0.5f);
    ASSERT_TRUE(overlay().closeFullScreen()); // closed before it pays
    advance(0.5f);
    EXPECT_EQ(prefs().getInt("PlayerShowel5"), 0);
    // hasKey tells "no tool selected" from "tool 0 selected", which getInt would both report as 0.
    EXPECT_FALSE(prefs().hasKey("PlayerShowel"));

    advance(1); // the next advert loads
    shop->TryForFreeButtonRewarded();
    closeAdvert();
    advance(0.3f);
    EXPECT_EQ(prefs().getInt("PlayerShowel5"), 1);
    EXPECT_EQ(prefs().getInt("PlayerShowel"), 5);
    EXPECT_EQ(cash(), 50);
    EXPECT_TRUE(on(shop->selectButton));
    EXPECT_FALSE(on(shop->buyButton));
    EXPECT_FALSE(on(shop->congratulationImage));
    EXPECT_EQ(shown(), vector<int>{5});

    // Paid after the shop was closed under the advert: kept, with no tool left on the menu.
    advance(1);
    shop->ShowCharacter_ForButton(6);
    shop->TryForFreeButtonRewarded();
    close();
    closeAdvert();
    advance(0.3f);
    EXPECT_EQ(prefs().getInt("PlayerShowel6"), 1);
    EXPECT_EQ(prefs().getInt("PlayerShowel"), 6);
    EXPECT_EQ(shown(), vector<int>{});

    // Offline, or without the ad manager, the button does nothing; the ad manager is not asked.
    advance(1);
    open();
    shop->ShowCharacter_ForButton(4);
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    shop->TryForFreeButtonRewarded();
    EXPECT_FALSE(overlay().fullScreenShowing());
    EXPECT_FALSE(on(notice));
    // The network is back before the ad manager is taken away, so each of the two refusals has a
    // single cause.
    engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
    Ads_Manager::instance = nullptr;
    shop->TryForFreeButtonRewarded();
    EXPECT_FALSE(overlay().fullScreenShowing());
    // One call for the advert closed early, one for tool 5 and one for tool 6; the two presses for
    // tool 4 add none.
    EXPECT_EQ(logged("Reward AppLovin Show Call"), 3);
    EXPECT_EQ(prefs().getInt("PlayerShowel4"), 0);
}

// Placement 1 once per opening of the tool shop, by the remote switches; browsing asks nothing.
// A full disk: the purchase holds for the session and the player is told, on screen, that it will
// not last; a purchase that is saved says nothing.
TEST_F(ShopsAdsTest, APurchaseThatCannotBeSavedHoldsForTheSessionAndSaysSoOnScreen) {
    // Only the networks are started and no ad manager is made: this test needs the overlay that
    // shows the note, not adverts.
    startNetworks();
    prefs().setInt("Cash_Key", 500);
    PlayerSelection* shop = openCharacters(5);
    const auto note = [this] {
        svc::ScreenOverlay::Snapshot s;
        overlay().read(s);
        return s.note;
    };
    shop->ShowCharacter_ForButton(1);
    shop->BuyButton();
    EXPECT_EQ(note(), "");

    // Answers false at the "commit" point alone, so the purchase fails to be saved there. The hook
    // is static and would act on later writes too, so it is cleared right after the purchase.
    eng::Prefs::setWritePointHook([](std::string_view point) { return point != "commit"; });
    shop->ShowCharacter_ForButton(2);
    shop->BuyButton();
    eng::Prefs::setWritePointHook({});
    EXPECT_EQ(note(), svc::Services::kNotSavedNote);
    EXPECT_EQ(prefs().getInt("PlayerDig2"), 1);
    // 500 - 100 - 300: the coins of the unsaved purchase are spent for the session as well.
    EXPECT_EQ(cash(), 100);
    EXPECT_TRUE(on(shop->selectButton));
    frame();
    eng::GameObject* drawn = engine->world().find("ServiceNote");
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->activeInHierarchy());
}

TEST_F(ShopsAdsTest, EachToolShopOpeningAsksForPlacementOneByItsSwitches) {
    startAds(true);
    RemoteConfigurationSetting::instance = remote;
    // Clears an advert left from the opening before, waits, then closes and opens the shop, so
    // each call is exactly one new opening.
    const auto opening = [&] {
        if (overlay().fullScreenShowing()) closeAdvert();
        advance(1);
        close();
        open();
    };
    // The free tool is up behind the advert: the shop shows it before it asks.
    vector<int> shownAtAdvert{-1};
    // Runs while the shop is still opening, at the moment the advert is asked for; looking after
    // openTools() returns could not tell which came first. The starting value -1 is no model's
    // index, so a listener that is not called fails the check.
    const int listener = eng::Log::addListener([&](const eng::LogLine& line) {
        if (line.text == "Inters AppLovin Show Call") shownAtAdvert = shown();
    });
    ShowelSelection* shop = openTools(3);
    // Removed once the opening is over, as the lambda holds references to locals of this test.
    eng::Log::removeListener(listener);
    EXPECT_EQ(shownAtAdvert, vector<int>{0});
    EXPECT_EQ(shown(), vector<int>{0});
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 1);
    shop->NextCharacter();
    shop->ShowCharacter_ForButton(2);
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 1);

    // This switch moves placement 1 to the other network: its count goes to 1 and the AppLovin
    // count stays at 1.
    remote->AdmobIntertital1 = true;
    opening();
    EXPECT_EQ(logged("Vrel >> Admob:iad:ShowCall"), 1);
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 1);

    // Overrides the switch above, which is still on, so the request goes back to AppLovin and
    // makes its second call.
    remote->DisableAdmobAds = true;
    opening();
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 2);

    // With no remote settings neither network is asked: both counts stay where they were, and the
    // shop still opens on the free tool.
    RemoteConfigurationSetting::instance = nullptr;
    opening();
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 2);
    EXPECT_EQ(logged("Vrel >> Admob:iad:ShowCall"), 1);
    EXPECT_EQ(shown(), vector<int>{0});
}

} // namespace

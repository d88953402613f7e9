#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The main menu's hub: music and the volume sliders, the coin counter and the rewarded 500 coins,
// the links, the turning sky, and the chain of screens that leads to a shift behind loading bars
// with its interstitial placements. The menu scene is loaded anew at every visit, so all of this
// starts again each time; the statics live for the whole run.
class MainMenuManager : public eng::Component {
public:
    SN_COMPONENT(MainMenuManager)

    // The hub of the menu scene; the last one created wins.
    static inline MainMenuManager* instance = nullptr;
    // The weather the player picked, read by the shift when it starts: 1 rain, 2 snow, anything
    // else the timed cycle. It lives for the whole run, unsaved.
    static inline int modeIndex = 0;

    // The balance the counter last showed.
    int coins = 0;

    // ---- editor-set ---------------------------------------------------------------------------
    eng::Ref<eng::ui::Text> CoinsCounter;
    eng::Ref<eng::GameObject> CoinsParticles;
    eng::Ref<eng::GameObject> LoadingPanel;
    eng::Ref<eng::GameObject> playerSelection;
    eng::Ref<eng::GameObject> toolSelection;
    eng::Ref<eng::GameObject> dailyRewardPanel;
    eng::Ref<eng::ui::Image> LoadingFill;
    eng::Ref<eng::GameObject> rewardPanel;
    eng::Ref<eng::GameObject> panel1;
    eng::Ref<eng::GameObject> panel2;
    eng::Ref<eng::GameObject> panel3;
    eng::Ref<eng::GameObject> panel4;
    eng::Ref<eng::GameObject> modeSelectionPanel1;
    eng::Ref<eng::GameObject> modeSelectionPanel2;
    eng::Ref<eng::GameObject> daySelectionPanel;
    std::vector<eng::Ref<eng::GameObject>> android_Btns;
    std::vector<eng::Ref<eng::GameObject>> ios_Btns;
    eng::Ref<eng::ui::Slider> bgSlider;
    eng::Ref<eng::ui::Slider> sfxSlider;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // ---- button handlers ----------------------------------------------------------------------
    void ShowRewardedCoins();
    void CloseRewardPanel();
    void GetModeIndex(int ind);
    void OpenURL(std::string url);
    void OpenPrivacyLink();
    void OpenMoreLink();
    void OpenCpLink();
    void QuitGame();
    void Vibrate() {}
    void SaveDailyReward();
    void Show_IOS_Btns();
    void PopSound();

    // The screen chain: each forward step shows the loading bar and switches screens once it is full.
    void ShowLoadingForCharacterSelection();
    void ShowLoadingOnPlayerToToolSelection();
    void ShowLoadingOnModeSelectionPanel1();
    void ShowLoadingOnModeSelectionPanel2();
    void ShowLoadingOnPanel1ToPanel2();
    void ShowLoadingOnPanel2ToPanel3();
    void ShowLoadingOnPanel3ToPanel4();
    void ShowLoadingOnPanel4ToModeSelection2();
    void ShowLoadingOnDaySelectionPanel();
    void showLoadingPanelOnOtherScreen();
    void BackMode2ToMode1();
    void BackPanel1ToModeSelection();
    void BackPanel2ToPanel1();
    void BackPanel3ToPanel2();
    void BackPanel4ToPanel3();
    void BackDaySelectionToModeSelection();
    void BackyardMode();
    void CaveMode();
    void ShowLoadingPanel();

    // ---- delayed-call targets -----------------------------------------------------------------
    void ModePanel();
    void ShowIntersitialAdOpneLoading();
    void LoadHomeBackyard();
    void LoadCave();
    void DisableCoinsParticle();

    // ---- the rest -----------------------------------------------------------------------------
    // Paid by the ad manager when the rewarded advert for coins grants its reward.
    void AddRewardedCoins();
    void LoadSetting();
    void UpdateCoins();
    void AddCoins(int coin);
    void ShowCoinsParticles();

    // Interstitial placement 1..5 of the menu: nothing without the ad manager and the remote
    // settings; the AdMob interstitial where its switch for the placement is on (and AdMob is not
    // disabled), the other network's otherwise. The placements' own conditions are the callers'.
    static void ShowInterstitialPlacement(int placement);

    static constexpr const char* kBackyardScene = "env final scene";
    static constexpr const char* kCaveScene = "Plovimar Cave Environment";

private:
    // Empties the bar, shows the overlay and fills the bar in 5 s; `done` runs once it is full.
    void startLoadingBar(void (MainMenuManager::*done)());
    void hideLoading();
    void toCharacterSelection();
    void toToolSelection();
    void toModeSelection1();
    void toModeSelection2();
    void toPanel2();
    void toPanel3();
    void toPanel4();
    void fromPanel4ToModeSelection2();
    void toDaySelection();
    void chooseMode(int mode, const char* scene, const char* loadMethod);
    void loadModeScene(const char* scene);
};

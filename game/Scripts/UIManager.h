#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The gameplay HUD: the interaction prompt and action buttons, the coin counter with its
// particles and signed alert, and the panels other parts of the shift switch.
class UIManager : public eng::Component {
public:
    SN_COMPONENT(UIManager)

    static inline eng::Ref<UIManager> instance;

    eng::Ref<eng::GameObject> cameraSelection;
    eng::Ref<eng::GameObject> taskObjectivePanel;
    eng::Ref<eng::GameObject> pausePanel;
    eng::Ref<eng::GameObject> loadingPanel;
    eng::Ref<eng::ui::Image> loadingImage;
    eng::Ref<eng::GameObject> tutorialPanel;
    eng::Ref<eng::GameObject> dialoguePanel;
    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::ui::Text> promptText;
    eng::Ref<eng::ui::Button> useBtn;
    int coins = 0;
    eng::Ref<eng::ui::Text> CoinsCounter;
    eng::Ref<eng::ui::Text> alertText;
    eng::Ref<eng::GameObject> CoinsParticles;
    eng::Ref<eng::GameObject> pickBtn;
    eng::Ref<eng::GameObject> throwBtn;
    eng::Ref<eng::GameObject> ShootBtn;

    void onCreate() override;
    void onStart() override;
    void onLateUpdate() override;

    // The player walks the shift: no pause screen, loading bar, CCTV view or full-screen advert
    // holds it. The pointer is captured exactly while this holds.
    bool playerWalking() const;
    bool loadingBarShown() const;

    // The prompt and the action buttons.
    void Show(const std::string& prompt);
    void Hide();
    void ShowUseBtn(bool value);
    void ShowPickBtn(bool value);
    void ShowThrow(bool value);
    void showShootingBtn(bool value);

    // The coin balance, kept only in the preference store.
    void AddCoins(int coin);
    void ReduceCoins(int coin);
    void UpdateCoins();
    void ShowCoinsParticles();
    void DisableCoinsParticle();

    void ShowAlert(float value);
    void HideAlert();

    void GamePlayBtnSound();
    void SoundEffect();

    // The pause screen and the two ways out of the shift, each behind a 3 s loading bar.
    void PauseGame();
    void ResumeGame();
    void GameLoadingMainMenu();
    void RestartGameLoading();

    // The CCTV view: entered from the shop's computer through a 2 s bar, its buttons step through
    // the director's cameras and switch their night vision.
    void showLoadingPanelOnOtherScreen();
    void LoadCameraStatus();
    void Refresh();
    void AllCamerasAreOff();
    void Next();
    void Previous();
    void ToggleNightVissionOrSimpleVission();
    void ExitCameraSelection();

private:
    void fillLoadingBar(float seconds, std::function<void()> done);
    void leaveShiftFor(std::string_view scene);
    void playSound(bool popUp);
};

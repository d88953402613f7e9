#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

// One shop screen of the main menu, shared by the character shop and the tool shop: one model at a
// time, browsed with next and previous or by index; item 0 is free, the others are bought with
// coins at a fixed price per index or unlocked by a rewarded advert; an unlocked item can be
// selected. Unlocks and the selection are stored under "<prefix><index>" and "<prefix>".
// Every opening starts again at item 0.
class ItemShop : public eng::Component {
public:
    SN_COMPONENT(ItemShop)

    // Looked up on the shop's own object at each opening.
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::GameObject> content;

    // ---- editor-set ---------------------------------------------------------------------------
    // The menu's own character, hidden while the shop is open.
    eng::Ref<eng::GameObject> MenuCharacter;
    eng::Ref<eng::GameObject> lockedSprite;
    eng::Ref<eng::GameObject> buyButton;
    eng::Ref<eng::GameObject> selectButton;
    eng::Ref<eng::GameObject> videoButton;
    eng::Ref<eng::ui::Text> priceTag;
    eng::Ref<eng::GameObject> noMoneyImage;
    eng::Ref<eng::GameObject> congratulationImage;

    // The price of the locked item whose price was shown last.
    int price = 0;
    // The item shown.
    int selectedIndex = 0;

    void onEnable() override;
    void onDisable() override;

    // ---- button handlers ----------------------------------------------------------------------
    void NextCharacter();
    void PeriviousCharacter();
    void ShowCharacter_ForButton(int index);
    void SelectCharacter(int index);
    void BuyButton();
    void TryForFreeButtonRewarded();
    void SelectBtn();
    // Paid by the ad manager when the rewarded advert for the item shown grants its reward.
    void TryForFreeButton();

    // ---- delayed-call targets -----------------------------------------------------------------
    void DisableReward();
    void DisableNoMoney();

    // ---- the rest -----------------------------------------------------------------------------
    void StartSelection();
    void CharacterStatus();
    void SetCharacterStatus(bool en);
    void EnableParticles(int index);
    void LockCharacter(int index);
    void EnableNoMoney();
    void EnableReward();
    void show_coins();

protected:
    // What tells the two shops apart in their keys and prices.
    struct Kind {
        // "PlayerDig" or "PlayerShowel": the selection's key, and the unlock keys with an index.
        const char* keyPrefix;
        // The price of each index; index 0 is free and indices past the end have no price.
        std::span<const int> prices;
    };
    explicit ItemShop(Kind kind) : kind_(kind) {}

    virtual std::vector<eng::Ref<eng::GameObject>>& models() = 0;
    virtual eng::GameObject* coinDisplay() const = 0;
    // The shop's own part of the opening, once the counter is refreshed.
    virtual void opened() = 0;
    // Shows item `index` alone.
    virtual void showItem(int index) { EnableParticles(index); }
    virtual void closing() {}

    int itemCount() { return int(models().size()); }
    bool hasItem(int index) { return index >= 0 && index < itemCount(); }
    void showModel(int index, bool on);
    std::string unlockKey(int index) const;
    std::optional<int> priceOf(int index) const;

private:
    // Plays the pop sound when asked, then shows item `index` with its lock state.
    void browseTo(int index, bool withSound);
    void showSelected();

    Kind kind_;
};

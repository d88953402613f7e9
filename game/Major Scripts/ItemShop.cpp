/*
 * Runs one shop screen from opening to closing, while the derived shop supplies the models, the
 * coin display and its own opening step through virtual methods. Browsing goes through browseTo,
 * which sets selectedIndex before LockCharacter picks the buttons and showItem shows the model.
 * Buying and the advert both write the item's unlock key first and then redraw from it. The stored
 * preferences decide locks, balance and selection; selectedIndex and price only follow what is on
 * screen.
 */
#include "game/Major Scripts/ItemShop.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Scripts/CoinMath.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"

// The names given to invoke and cancelInvoke below are entries of this table, so renaming a
// delayed method means changing its string in both places.
SN_REGISTER_COMPONENT(ItemShop, eng::Component) {
    r.field("MenuCharacter", &ItemShop::MenuCharacter);
    r.field("lockedSprite", &ItemShop::lockedSprite);
    r.field("buyButton", &ItemShop::buyButton);
    r.field("selectButton", &ItemShop::selectButton);
    r.field("videoButton", &ItemShop::videoButton);
    r.field("priceTag", &ItemShop::priceTag);
    r.field("noMoneyImage", &ItemShop::noMoneyImage);
    r.field("congratulationImage", &ItemShop::congratulationImage);
    r.method("NextCharacter", &ItemShop::NextCharacter);
    r.method("PeriviousCharacter", &ItemShop::PeriviousCharacter);
    r.method("ShowCharacter_ForButton", &ItemShop::ShowCharacter_ForButton);
    r.method("SelectCharacter", &ItemShop::SelectCharacter);
    r.method("BuyButton", &ItemShop::BuyButton);
    r.method("TryForFreeButtonRewarded", &ItemShop::TryForFreeButtonRewarded);
    r.method("SelectBtn", &ItemShop::SelectBtn);
    r.method("TryForFreeButton", &ItemShop::TryForFreeButton);
    r.method("DisableReward", &ItemShop::DisableReward);
    r.method("DisableNoMoney", &ItemShop::DisableNoMoney);
}

namespace {

constexpr float kCongratulationSeconds = 1.5f;
const char* const kCashKey = "Cash_Key";

} // namespace

// ---- opening and closing -----------------------------------------------------------------------

void ItemShop::onEnable() {
    // The menu's character leaves before the shop shows its own model; onDisable undoes this in
    // the opposite order.
    show(MenuCharacter, false);
    show(coinDisplay(), true);
    anim = gameObject()->getComponent<eng::Animator>();
    eng::Transform* root = transform();
    content = root->childCount() > 0 ? root->child(0)->gameObject() : nullptr;
    if (models().empty()) eng::Log::warning(classInfo().name + ": no items to show!");
    // The counter is refreshed before opened() runs, so the derived shop starts with the stored
    // balance on display.
    if (MainMenuManager* menu = MainMenuManager::instance) menu->UpdateCoins();
    opened();
}

void ItemShop::onDisable() {
    // The derived shop's closing step runs while the current model is still shown and
    // selectedIndex still names it.
    closing();
    SetCharacterStatus(false);
    show(coinDisplay(), false);
    show(MenuCharacter, true);
}

void ItemShop::StartSelection() {
    show(content, true);
    if (anim) anim->setEnabled(true);
    CharacterStatus();
}

void ItemShop::CharacterStatus() {
    // Item 0 is free: it is unlocked anew at every opening, and every opening starts with it.
    eng::prefs().setInt(unlockKey(0), 1);
    // The unlock key was written just above, so this takes the unlocked branch and shows the
    // select button.
    LockCharacter(0);
    showItem(0);
    selectedIndex = 0;
}

// ---- showing an item ---------------------------------------------------------------------------

void ItemShop::showModel(int index, bool on) {
    // An index outside the list is ignored, which lets SetCharacterStatus run on a shop without
    // models.
    if (hasItem(index)) show(models()[std::size_t(index)], on);
}

void ItemShop::SetCharacterStatus(bool en) {
    showModel(selectedIndex, en);
}

// Hides the whole list and then shows one entry, so it needs no record of the previous model. With
// an index out of range everything stays hidden.
void ItemShop::EnableParticles(int index) {
    for (eng::GameObject* model : models())
        show(model, false);
    showModel(index, true);
}

// Turns the stored unlock state into buttons: 1 offers selecting, 0 offers the advert and, when
// there is a price, buying. Another value leaves the buttons as they were.
void ItemShop::LockCharacter(int index) {
    const int state = eng::prefs().getInt(unlockKey(index), 0);
    if (state == 1) {
        show(lockedSprite, false);
        show(buyButton, false);
        show(videoButton, false);
        show(selectButton, true);
    } else if (state == 0) {
        show(lockedSprite, true);
        show(videoButton, true);
        show(selectButton, false);
        // An item without a price is only won by the advert: no stale price is offered for it.
        const std::optional<int> cost = priceOf(index);
        show(buyButton, cost.has_value());
        // BuyButton charges this field, so it has to be set whenever a locked item with a price is
        // shown.
        if (cost) price = *cost;
        if (priceTag) priceTag->setText(cost ? std::to_string(*cost) : std::string());
    }
}

// ---- browsing ----------------------------------------------------------------------------------

void ItemShop::browseTo(int index, bool withSound) {
    // A bad index, for instance from a button set up for a longer list, leaves the current item
    // and its buttons in place.
    if (!hasItem(index)) {
        eng::Log::warning(classInfo().name + ": no item " + std::to_string(index) + " to show");
        return;
    }
    if (withSound)
        if (SoundManager* sound = SoundManager::Instance) sound->PlayPopUpSound();
    // Set first, because showSelected reads the index from this field.
    selectedIndex = index;
    showSelected();
}

void ItemShop::showSelected() {
    LockCharacter(selectedIndex);
    showItem(selectedIndex);
}

void ItemShop::NextCharacter() {
    const int n = itemCount();
    // Wraps at the end: with 5 items, index 4 gives 5 % 5 = 0. Adding n and taking the remainder
    // again turns a negative remainder into a valid index. The check on n avoids a division by
    // zero.
    if (n > 0) browseTo(((selectedIndex + 1) % n + n) % n, true);
}

void ItemShop::PeriviousCharacter() {
    const int n = itemCount();
    // Adding n before subtracting wraps at the start: with 5 items, index 0 gives 4.
    if (n > 0) browseTo(((selectedIndex + n - 1) % n + n) % n, true);
}

void ItemShop::ShowCharacter_ForButton(int index) {
    browseTo(index, true);
}

void ItemShop::SelectCharacter(int index) {
    browseTo(index, false);
}

// ---- buying, the advert and selecting ----------------------------------------------------------

void ItemShop::BuyButton() {
    // Only a locked item with a price is for sale.
    if (!hasItem(selectedIndex) || eng::prefs().getInt(unlockKey(selectedIndex), 0) != 0 ||
        !priceOf(selectedIndex))
        return;
    eng::Prefs& prefs = eng::prefs();
    // An exact balance is enough: 500 coins buy an item priced 500, while 499 bring up the
    // no-money image.
    if (prefs.getInt(kCashKey, 0) < price) {
        EnableNoMoney();
        return;
    }
    // The item and its price are one commit: a purchase cut short keeps neither. The tool shop's
    // "SelectedShwel", stored as the item shows, goes with them.
    prefs.commitTogether([&] {
        // The unlock is written before showSelected, which reads the key to swap the buy button
        // for the select button. As the item is then unlocked, LockCharacter leaves price alone
        // and the next step still charges the right amount.
        prefs.setInt(unlockKey(selectedIndex), 1);
        showSelected();
        prefs.setInt(kCashKey, saturatedSum(prefs.getInt(kCashKey, 0), -std::int64_t(price)));
    });
    EnableReward();
    show_coins();
}

void ItemShop::TryForFreeButtonRewarded() {
    Ads_Manager* ads = Ads_Manager::instance;
    if (!ads || !eng::app().isOnline()) return;
    ads->ShowRewardedVideo(Ads_Manager::MakeReward(this, &ItemShop::TryForFreeButton));
}

void ItemShop::TryForFreeButton() {
    if (!hasItem(selectedIndex)) return;
    eng::Prefs& prefs = eng::prefs();
    prefs.commitTogether([&] {
        prefs.setInt(unlockKey(selectedIndex), 1);
        // Unlike a purchase, the advert also selects the item, in the same commit as its unlock.
        prefs.setInt(kind_.keyPrefix, selectedIndex);
        // A reward that arrives after the shop was closed is kept without showing a model on the menu.
        if (gameObject()->activeInHierarchy()) showSelected();
    });
}

void ItemShop::SelectBtn() {
    // The prefix without an index is the selection: with "PlayerDig" and item 2, "PlayerDig"
    // becomes 2, while "PlayerDig2" is that item's unlock flag.
    eng::prefs().setInt(kind_.keyPrefix, selectedIndex);
}

// ---- the confirmation and the no-money image ---------------------------------------------------

void ItemShop::EnableNoMoney() {
    show(noMoneyImage, true);
}

void ItemShop::DisableNoMoney() {
    show(noMoneyImage, false);
    cancelInvoke("DisableNoMoney");
}

void ItemShop::EnableReward() {
    if (!congratulationImage) return;
    // A second purchase starts the 1.5 s again.
    if (congratulationImage->activeInHierarchy()) {
        congratulationImage->setActive(false);
        // Without the cancel, the first purchase's pending call would hide the second confirmation
        // early: bought at 0 s and 1 s, it would vanish at 1.5 s instead of 2.5 s.
        cancelInvoke("DisableReward");
    }
    congratulationImage->setActive(true);
    invoke("DisableReward", kCongratulationSeconds);
}

void ItemShop::DisableReward() {
    show(congratulationImage, false);
    // When the image is closed before its time, this drops the call still waiting.
    cancelInvoke("DisableReward");
}

void ItemShop::show_coins() {
    if (MainMenuManager* menu = MainMenuManager::instance) menu->UpdateCoins();
}

// ---- keys and prices ---------------------------------------------------------------------------

std::string ItemShop::unlockKey(int index) const {
    return kind_.keyPrefix + std::to_string(index);
}

std::optional<int> ItemShop::priceOf(int index) const {
    // Index 0 is refused even if the table holds a number for it. With three entries, indices 1
    // and 2 have a price and index 3 gives none.
    if (index < 1 || std::size_t(index) >= kind_.prices.size()) return std::nullopt;
    return kind_.prices[std::size_t(index)];
}

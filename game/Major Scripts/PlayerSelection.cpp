#include "game/Major Scripts/PlayerSelection.h"

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(PlayerSelection, ItemShop) {
    r.field("CoinsPanel", &PlayerSelection::CoinsPanel);
    r.field("CatModels", &PlayerSelection::CatModels);
    r.method("NextCat", &PlayerSelection::NextCat);
}

namespace {

constexpr int kPrices[] = {0, 100, 300, 500, 700};
constexpr float kParadeSeconds = 0.25f;
const char* const kFirstSelectionKey = "FirstSelection";

} // namespace

PlayerSelection::PlayerSelection() : ItemShop({"PlayerDig", kPrices}) {}

void PlayerSelection::onCreate() {
    if (!instance) instance = this;
}

void PlayerSelection::opened() {
    eng::Prefs& prefs = eng::prefs();
    if (prefs.getInt(kFirstSelectionKey, 0) == 1) {
        StartSelection();
        return;
    }
    // Stored as the parade starts: it runs once per installation even when it is cut short.
    prefs.setInt(kFirstSelectionKey, 1);
    ShowCats();
}

void PlayerSelection::ShowCats() {
    if (!hasItem(curCat)) {
        StartSelection();
        return;
    }
    showModel(curCat, true);
    invoke("NextCat", kParadeSeconds);
}

void PlayerSelection::NextCat() {
    showModel(curCat, false);
    ++curCat;
    if (curCat < itemCount())
        ShowCats();
    else
        StartSelection();
}

void PlayerSelection::closing() {
    // Closed during the parade: it stops, so that no character is left standing on the menu.
    if (!isInvoking("NextCat")) return;
    cancelInvoke("NextCat");
    showModel(curCat, false);
}

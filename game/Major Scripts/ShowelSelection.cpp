/*
 * Sets up the tool shop with its own price list and preference key, starting the selection and
 * then asking for an advert at each opening.
 */
#include "game/Major Scripts/ShowelSelection.h"

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/registration.h"
#include "game/Major Scripts/MainMenuManager.h"

SN_REGISTER_COMPONENT(ShowelSelection, ItemShop) {
    r.field("coinsHolder", &ShowelSelection::coinsHolder);
    r.field("ShowelModels", &ShowelSelection::ShowelModels);
}

namespace {

constexpr int kPrices[] = {0, 100, 300, 500, 700, 800, 900};

} // namespace

ShowelSelection::ShowelSelection() : ItemShop({"PlayerShowel", kPrices}) {}

void ShowelSelection::onCreate() {
    if (!instance) instance = this;
}

void ShowelSelection::opened() {
    StartSelection();
    MainMenuManager::ShowInterstitialPlacement(1);
}

void ShowelSelection::Applymaterials(int index) {
    EnableParticles(index);
    // The key's spelling is part of the saved data; changing it would lose the stored tool.
    eng::prefs().setInt("SelectedShwel", index);
}

#pragma once

#include <vector>

#include "game/Major Scripts/ItemShop.h"

// The tool shop. Each opening asks for the menu's interstitial placement 1, and the tool shown
// last is stored under "SelectedShwel".
class ShowelSelection : public ItemShop {
public:
    SN_COMPONENT(ShowelSelection)

    // The first live tool shop.
    static inline eng::Ref<ShowelSelection> instance;

    // ---- editor-set ---------------------------------------------------------------------------
    eng::Ref<eng::GameObject> coinsHolder;
    std::vector<eng::Ref<eng::GameObject>> ShowelModels;

    ShowelSelection();
    void onCreate() override;

    // Shows tool `index` alone and stores it as the one shown last.
    void Applymaterials(int index);

protected:
    std::vector<eng::Ref<eng::GameObject>>& models() override { return ShowelModels; }
    eng::GameObject* coinDisplay() const override { return coinsHolder; }
    void opened() override;
    void showItem(int index) override { Applymaterials(index); }
};

#pragma once

#include <vector>

#include "game/Major Scripts/ItemShop.h"

// The character shop. At its very first opening the characters parade one after the other, a
// quarter of a second each, before the selection starts.
class PlayerSelection : public ItemShop {
public:
    SN_COMPONENT(PlayerSelection)

    // The first live character shop.
    static inline eng::Ref<PlayerSelection> instance;

    // ---- editor-set ---------------------------------------------------------------------------
    eng::Ref<eng::GameObject> CoinsPanel;
    std::vector<eng::Ref<eng::GameObject>> CatModels;

    // Where the parade is; never set back, so it runs at most once per run.
    int curCat = 0;

    PlayerSelection();
    void onCreate() override;

    void ShowCats();
    // Delayed-call target: the next character of the parade, or the selection after the last.
    void NextCat();

protected:
    std::vector<eng::Ref<eng::GameObject>>& models() override { return CatModels; }
    eng::GameObject* coinDisplay() const override { return CoinsPanel; }
    void opened() override;
    void closing() override;
};

// One operation of the game on a preference file, in a process of its own, killed (or made to
// fail a write) at a named point of the store's writes, as a phone kills a game at any moment.
//
//   store_kill_child OPERATION PREFS-FILE [kill:POINT | fail:POINT | kill:after]
//
// OPERATION is buy-character (item 1), buy-tool (item 1), try-for-free (the tool shop's reward for
// item 5) or claim (the first day of the calendar). kill:POINT raises SIGKILL when the store
// reaches POINT; fail:POINT makes that write fail as a full disk would; kill:after dies as soon as
// the operation has returned. Every point passed is printed, one a line, before it is acted on.

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/Major Scripts/DailyReward.h"
#include "game/Major Scripts/PlayerSelection.h"
#include "game/Major Scripts/ShowelSelection.h"

namespace {

eng::GameObject* make(eng::Engine& engine, const std::string& name, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = engine.world().createObject(name);
    if (parent) o->transform()->setParent(parent->transform(), false);
    return o;
}

// An open shop screen with seven models, showing item `index`; the other references stay empty.
template <class Shop> Shop* openShop(eng::Engine& engine, int index) {
    eng::GameObject* root = make(engine, "Shop");
    root->setActive(false);
    Shop* shop = root->addComponent<Shop>();
    make(engine, "Content", root)->setActive(false);
    std::vector<eng::Ref<eng::GameObject>> models;
    for (int i = 0; i < 7; ++i)
        models.emplace_back(make(engine, "Model " + std::to_string(i)));
    if constexpr (std::is_same_v<Shop, PlayerSelection>) {
        shop->CatModels = models;
    } else {
        shop->ShowelModels = models;
    }
    root->setActive(true);
    engine.step(1.0f / 60);
    shop->SelectCharacter(index);
    return shop;
}

DailyReward* startCalendar(eng::Engine& engine) {
    eng::GameObject* root = make(engine, "Daily Reward");
    root->setActive(false);
    DailyReward* calendar = root->addComponent<DailyReward>();
    calendar->rewards = {{RewardType::Coins, 100}, {RewardType::Tissue, 5}};
    for (int i = 0; i < 2; ++i)
        calendar->dayButtons.emplace_back(make(engine, "Day", root)->addComponent<eng::ui::Button>());
    root->setActive(true);
    engine.step(1.0f / 60);
    return calendar;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_kill_child OPERATION PREFS-FILE [kill:POINT | fail:POINT]\n");
        return 2;
    }
    const std::string operation = argv[1];
    const std::string action = argc > 3 ? argv[3] : "";

    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    config.prefsFile = argv[2];
    eng::Engine engine(config);
    engine.clock().setFixed(std::chrono::system_clock::from_time_t(1798761600)); // 2027-01-01 UTC
    engine.prefs().setInt("FirstSelection", 1);                                  // no parade

    PlayerSelection* characters = nullptr;
    ShowelSelection* tools = nullptr;
    DailyReward* calendar = nullptr;
    if (operation == "buy-character") {
        characters = openShop<PlayerSelection>(engine, 1);
    } else if (operation == "buy-tool") {
        tools = openShop<ShowelSelection>(engine, 1);
    } else if (operation == "try-for-free") {
        tools = openShop<ShowelSelection>(engine, 5);
    } else if (operation == "claim") {
        calendar = startCalendar(engine);
    } else {
        std::fprintf(stderr, "unknown operation %s\n", operation.c_str());
        return 2;
    }

    // From here on only the operation's own writes pass the points.
    eng::Prefs::setWritePointHook([&action](std::string_view point) {
        std::printf("%.*s\n", int(point.size()), point.data());
        std::fflush(stdout);
        if (action == "kill:" + std::string(point)) ::kill(::getpid(), SIGKILL);
        return action != "fail:" + std::string(point);
    });
    if (characters) characters->BuyButton();
    if (operation == "buy-tool") tools->BuyButton();
    if (operation == "try-for-free") tools->TryForFreeButton();
    if (calendar) calendar->ClaimReward();
    eng::Prefs::setWritePointHook({});
    if (action == "kill:after") ::kill(::getpid(), SIGKILL);
    return 0;
}

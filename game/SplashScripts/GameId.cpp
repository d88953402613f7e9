/*
 * Publishes gameid in onCreate, logging it first and then replacing whatever the preference held
 * before.
 */
#include "game/SplashScripts/GameId.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(GameId, eng::Component) {
    r.field("gameid", &GameId::gameid);
}

void GameId::onCreate() {
    eng::Log::info(gameid);
    eng::prefs().setString("GameId", gameid);
}

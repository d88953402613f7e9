#pragma once

#include <string>

#include "engine/core/component.h"

// Writes the build's game identifier, set in the scene, to the log and to the "GameId" preference
// each time it is created.
class GameId : public eng::Component {
public:
    SN_COMPONENT(GameId)

    std::string gameid;

    void onCreate() override;
};

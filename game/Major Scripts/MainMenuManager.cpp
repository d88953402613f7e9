#include "game/Major Scripts/MainMenuManager.h"

#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(MainMenuManager, eng::Component) {}

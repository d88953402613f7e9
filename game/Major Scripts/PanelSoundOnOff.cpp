/*
 * Registers the marker with no editable fields or callable methods.
 */
#include "game/Major Scripts/PanelSoundOnOff.h"

#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(PanelSoundOnOff, eng::Component) {}

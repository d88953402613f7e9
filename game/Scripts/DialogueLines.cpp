/*
 * Registers the marker component, with no fields or methods of its own.
 */
#include "game/Scripts/DialogueLines.h"

#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(DialogueLines, eng::Component) {}

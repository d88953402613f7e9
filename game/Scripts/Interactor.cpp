/*
 * Registers a component that has no fields and no behaviour.
 */
#include "game/Scripts/Interactor.h"

#include "engine/core/registration.h"

SN_REGISTER_COMPONENT(Interactor, eng::Component) {}

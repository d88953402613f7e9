/*
 * Gives interactables their default prompt and outline switching. Derived classes override what
 * differs, and an object without an outline or a scene without a UIManager is simply skipped.
 */
#include "game/Scripts/InteractableBase.h"

#include "engine/core/registration.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(InteractableBase, eng::Component) {
    r.field("displayName", &InteractableBase::displayName);
    r.field("objectOutline", &InteractableBase::objectOutline);
}

void InteractableBase::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show(displayName);
}

void InteractableBase::ShowOutline() {
    if (objectOutline) objectOutline->setEnabled(true);
}

void InteractableBase::HideOutlne() {
    if (objectOutline) objectOutline->setEnabled(false);
}

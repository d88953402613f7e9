#pragma once

// Something the player can use in the shop: the aim ray finds it on a collider's object or one of
// its ancestors, shows its prompt and outline, and calls UseBtn when the use button is pressed.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void GetInteractionPrompt() = 0;
    virtual void ShowOutline() = 0;
    virtual void HideOutlne() = 0;
    virtual void UseBtn() = 0;
};

#pragma once

#include "engine/core/component.h"

// A marker on the objects that hold a customer's lines; it does nothing itself.
class DialogueLines : public eng::Component {
public:
    SN_COMPONENT(DialogueLines)
};

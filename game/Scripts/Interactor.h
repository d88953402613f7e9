#pragma once

#include "engine/core/component.h"

// A marker some scene objects carry; nothing looks for it.
class Interactor : public eng::Component {
public:
    SN_COMPONENT(Interactor)
};

#pragma once

#include "engine/core/component.h"

namespace Strollkin {

// A trigger that destroys whatever enters it.
class Destroyer : public eng::Component {
public:
    SN_COMPONENT(Destroyer)

    void onTriggerEnter(eng::Collider& other) override;
};

} // namespace Strollkin

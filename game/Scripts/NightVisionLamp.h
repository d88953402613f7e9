#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/image.h"

// The lamp on the CCTV screen's night-vision button: lit while the camera shown sees in night
// vision, dark while it does not, so the button reads the way the picture is.
class NightVisionLamp : public eng::Component {
public:
    SN_COMPONENT(NightVisionLamp)

    eng::Ref<eng::ui::Image> lamp;
    eng::Color onColor{0.35f, 1.0f, 0.35f, 1};
    eng::Color offColor{0.2f, 0.22f, 0.2f, 1};

    void onUpdate() override;
    bool lit() const;
};

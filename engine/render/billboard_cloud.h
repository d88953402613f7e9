#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/billboards.h"

namespace eng {

// A fixed set of glowing motes rising and swirling in a column above the object (embers, dust in
// a lamp's beam). Deterministic in game time; a light decoration that needs no particle system.
class BillboardCloud : public Component, public BillboardSource {
public:
    SN_COMPONENT(BillboardCloud)

    int count = 24;
    float radius = 0.3f;
    float height = 1.0f;
    float size = 0.08f;
    float speed = 0.3f; // rise in units per second
    Color color{1.0f, 0.6f, 0.2f, 1};

    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

    std::span<const Billboard> billboards() const override { return motes_; }
    int billboardLayer() const override;

private:
    std::vector<Billboard> motes_;
};

} // namespace eng

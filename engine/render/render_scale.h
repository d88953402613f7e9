#pragma once

#include <vector>

namespace eng {

// The share of the screen's resolution that the 3D view is drawn at (the HUD is always drawn at
// full resolution). Adaptive by default: when frames come slower than the target rate the scale
// steps down, never below the floor that keeps the picture readable, and it steps back up when
// there is time to spare. Fixed, it stays where it is put (benchmarks, screenshots).
class RenderScale {
public:
    static constexpr float kTargetFrameSeconds = 1.0f / 60.0f;
    // The 3D view keeps at least this many lines, and at least half of the screen's.
    static constexpr int kFloorLines = 540;

    float scale() const { return scale_; }
    // The lowest scale for a screen this many pixels high.
    static float floorFor(int screenHeight);

    void setFixed(float scale);
    void setAdaptive();
    bool adaptive() const { return adaptive_; }

    // Called once a frame with the time since the previous frame and the screen's height; steps
    // the scale after a run of frames that are all slow, or all quick.
    void frameTook(float seconds, int screenHeight);

    // Every scale the view can take from now on a screen this many pixels high: the steps down
    // from full scale and up from the floor while adaptive, the one it holds while fixed.
    std::vector<float> reachable(int screenHeight) const;
    // The pixels across (or up) a view of `full` pixels takes at a scale: at least one.
    static int pixels(int full, float scale);

private:
    static constexpr int kFramesToDecide = 20;
    static constexpr float kStep = 0.1f;
    float scale_ = 1;
    bool adaptive_ = true;
    int slow_ = 0, quick_ = 0;
};

} // namespace eng

/*
 * Gathers triangles into one vertex list, cut into runs that share a texture and alpha flag, so
 * each run can be a single draw.
 */
#include "engine/ui/ui_batch.h"

namespace eng::ui {

void UiBatch::setTexture(Texture* texture, bool alphaOnly) {
    texture_ = texture;
    alphaOnly_ = alphaOnly;
}

void UiBatch::begin(std::size_t n) {
    // Must run before the vertices are pushed, because a new run's first index is the current list
    // size.
    if (runs_.empty() || runs_.back().texture != texture_ || runs_.back().alphaOnly != alphaOnly_)
        runs_.push_back({texture_, alphaOnly_, vertices_.size(), 0});
    runs_.back().count += n;
}

void UiBatch::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    begin(3);
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void UiBatch::quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void UiBatch::rect(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
    quad({lo, uvLo, color}, {{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, {hi, uvHi, color},
         {{lo.x, hi.y}, {uvLo.x, uvHi.y}, color});
}

} // namespace eng::ui

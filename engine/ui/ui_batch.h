#pragma once

#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/texture.h"

namespace eng::ui {

struct UiVertex {
    Vec2 position; // screen pixels from the bottom left
    Vec2 uv;
    Color color;
};

// The triangles of one frame's UI, in drawing order, split where the texture changes.
class UiBatch {
public:
    struct Run {
        Texture* texture; // null: white
        bool alphaOnly;   // the font atlas
        std::size_t first, count;
    };

    void clear() {
        vertices_.clear();
        runs_.clear();
    }
    void setTexture(Texture* texture, bool alphaOnly = false);
    // A quad from its four corners (bottom left, bottom right, top right, top left).
    void quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void rect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    void begin(std::size_t n);
    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
    Texture* texture_ = nullptr;
    bool alphaOnly_ = false;
};

} // namespace eng::ui

/*
 * Keeps both sizes at least 1, so 0 becomes 1.
 */
#include "engine/render/screen.h"

namespace eng {

void Screen::setSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

} // namespace eng

#pragma once

#include <utility>
#include <vector>

namespace eng {

// Sorts keeping the order of equal items, in place: std::stable_sort takes a heap buffer on every
// call, which the per-frame lists (cameras, draws, canvases) must not. Meant for short lists.
template <class T, class Less> void stableOrder(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

} // namespace eng

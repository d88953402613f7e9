#pragma once

#include <algorithm>
#include <vector>

namespace eng {

// The enabled instances of a component class, kept by their onEnable / onDisable so that the
// renderer never searches the world.
template <class T> class LiveList {
public:
    static std::vector<T*>& all() {
        static std::vector<T*> items;
        return items;
    }
    static void add(T* item) {
        auto& v = all();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void remove(T* item) {
        auto& v = all();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
};

} // namespace eng

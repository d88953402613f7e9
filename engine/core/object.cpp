/*
 * Hands out slots for live objects, reusing freed ones first, and bumps a slot's generation on
 * removal so that old handles stop matching.
 */
#include "engine/core/object.h"

namespace eng {

ObjectTable& ObjectTable::table() {
    static ObjectTable instance;
    return instance;
}

ObjectTable::Handle ObjectTable::add(Object* object) {
    ObjectTable& t = table();
    std::uint32_t slot;
    if (!t.free_.empty()) {
        slot = t.free_.back();
        t.free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots_.size());
        t.slots_.emplace_back();
    }
    t.slots_[slot].object = object;
    return Handle{slot, t.slots_[slot].generation};
}

void ObjectTable::remove(Handle handle) {
    ObjectTable& t = table();
    Slot& s = t.slots_[handle.slot];
    s.object = nullptr;
    // Steps over 0 when the counter wraps, since generation 0 marks the null handle.
    if (++s.generation == 0) s.generation = 1;
    t.free_.push_back(handle.slot);
}

} // namespace eng

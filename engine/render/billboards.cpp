#include "engine/render/billboards.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace eng {

namespace {
std::vector<BillboardSource*>& list() {
    static std::vector<BillboardSource*> v;
    return v;
}
} // namespace

const std::vector<BillboardSource*>& BillboardSource::sources() {
    return list();
}

// The renderer walks the list while it draws: sources come and go with their objects, on the
// main thread only.
void BillboardSource::registerSource() {
    SN_ASSERT_MAIN_THREAD("BillboardSource::registerSource");
    unregisterSource();
    list().push_back(this);
}

void BillboardSource::unregisterSource() {
    SN_ASSERT_MAIN_THREAD("BillboardSource::unregisterSource");
    list().erase(std::remove(list().begin(), list().end(), this), list().end());
}

} // namespace eng

#include "engine/render/billboards.h"

#include <algorithm>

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

void BillboardSource::registerSource() {
    unregisterSource();
    list().push_back(this);
}

void BillboardSource::unregisterSource() {
    list().erase(std::remove(list().begin(), list().end(), this), list().end());
}

} // namespace eng

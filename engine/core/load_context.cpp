/*
 * Tracks which object, component and field is being loaded so that errors can name the place, and
 * holds work back until runDeferred().
 */
#include "engine/core/load_context.h"

namespace eng {

std::string LoadContext::where() const {
    std::string w = file.empty() ? std::string("<memory>") : file;
    if (!object.empty()) w += ": object '" + object + "'";
    if (!component.empty()) w += ", component '" + component + "'";
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

void LoadContext::fail(std::string_view what) const {
    throw LoadError(where() + ": " + std::string(what));
}

void LoadContext::defer(std::function<void()> fn) {
    // The place is saved with the work, so a later fail() names where it was deferred.
    deferred_.push_back({object, component, field, std::move(fn)});
}

void LoadContext::runDeferred() {
    // Deferred work may defer more (a template's own references), so index rather than iterate.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        object = deferred_[i].object;
        component = deferred_[i].component;
        field = deferred_[i].field;
        // Moved out before the call, since the work may add entries and so relocate the stored
        // ones.
        auto fn = std::move(deferred_[i].fn);
        fn();
    }
    deferred_.clear();
    object.clear();
    component.clear();
    field.clear();
}

} // namespace eng

/*
 * Fills and reads intents as plain data; the setters return the intent itself so that calls can be
 * chained.
 */
#include "services/android/android_bridge.h"

#include <algorithm>

namespace svc::android {

Intent& Intent::setAction(std::string actionName) {
    action = std::move(actionName);
    return *this;
}

Intent& Intent::setData(std::string uri) {
    data = std::move(uri);
    return *this;
}

Intent& Intent::setType(std::string mimeType) {
    type = std::move(mimeType);
    return *this;
}

Intent& Intent::putExtra(std::string_view name, ExtraValue value) {
    // A replaced extra keeps its position, which counts because comparing two intents compares
    // their extras in order.
    auto it = std::find_if(extras.begin(), extras.end(), [name](const Extra& e) { return e.name == name; });
    if (it != extras.end())
        it->value = std::move(value);
    else
        extras.push_back({std::string(name), std::move(value)});
    return *this;
}

const std::string* Intent::textExtra(std::string_view name) const {
    // The pointer leads into this intent, so it holds only until the extras change.
    for (const Extra& e : extras)
        if (e.name == name) return std::get_if<std::string>(&e.value);
    return nullptr;
}

const std::vector<std::string>* Intent::textArrayExtra(std::string_view name) const {
    for (const Extra& e : extras)
        if (e.name == name) return std::get_if<std::vector<std::string>>(&e.value);
    return nullptr;
}

// Works on its own copy and leaves the action as it was, so a bridge still dispatches on it.
Intent Intent::createChooser(Intent target, std::string title) {
    target.chooserTitle = std::move(title);
    return target;
}

} // namespace svc::android

#pragma once

#include <string_view>

namespace svc {

// Names of values that identify the game to an ad network (ad unit identifiers, SDK keys, app
// identifiers): the files that need them keep them, the debug log shows "***" instead.
inline bool isPrivateValueName(std::string_view name) {
    return name.find("ad_unit") != std::string_view::npos || name.find("key") != std::string_view::npos ||
           name.ends_with("_id") || name.ends_with("Id");
}

} // namespace svc

#pragma once

#include <map>
#include <string>

namespace svc::remoteconfig {

// Attributes sent with a fetch so a server can pick the values for this player or build.
using Attributes = std::map<std::string, std::string>;

} // namespace svc::remoteconfig

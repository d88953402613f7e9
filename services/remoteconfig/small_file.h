#pragma once

#include <filesystem>
#include <string>

namespace svc::remoteconfig {

// Reads a regular file of at most 1 MiB through one open descriptor, so that what is checked is
// what is read: not a pipe or a device (which could be endless or never answer), and not a file
// swapped in between a check and the read. With `noFollow` a link at the last step is refused too.
// False when it cannot be used, with the reason as a predicate ("is not a regular file", "is
// larger than 1 MiB", "cannot be read: ...") for the caller to name the file in front of it.
bool readSmallFile(const std::filesystem::path& file, bool noFollow, std::string& text, std::string& problem);

} // namespace svc::remoteconfig

/*
 * Reads a file in blocks into a string, with problem serving as both the error text and the loop's
 * stop flag.
 */
#include "services/remoteconfig/small_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/remoteconfig/config_source.h"

namespace svc::remoteconfig {

// The bytes are appended to text, so it should come in empty; after a failure it may hold part of
// the file.
bool readSmallFile(const std::filesystem::path& file, bool noFollow, std::string& text, std::string& problem) {
    // Not waiting on a pipe that has no writer: the check below refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat seen {};
    problem.clear();
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) problem = "is not a regular file";
    while (problem.empty()) {
        char buffer[16 << 10];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
        // Checked after each block of 16384 bytes, so an oversized file is dropped at most one
        // block past the limit.
        if (text.size() > kMaxConfigBytes) problem = "is larger than 1 MiB";
    }
    ::close(fd);
    return problem.empty();
}

} // namespace svc::remoteconfig

#include "services/remoteconfig/config_cache.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "services/remoteconfig/config_source.h"
#include "services/remoteconfig/small_file.h"

namespace svc::remoteconfig {

namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The cache as the game wrote it: a regular file of at most 1 MiB, not a link (which could lead
// anywhere), a device or a pipe (which could be endless or never answer). False, with the reason,
// when it cannot be used; `missing` when there is none.
bool readCacheFile(const std::filesystem::path& file, std::string& text, std::string& problem,
                   bool& missing) {
    struct stat seen {};
    if (::lstat(file.c_str(), &seen) != 0) {
        missing = errno == ENOENT;
        problem = std::strerror(errno);
        return false;
    }
    if (S_ISLNK(seen.st_mode))
        problem = "it is a link, not the file the game wrote";
    else if (!S_ISREG(seen.st_mode))
        problem = "it is not a regular file";
    if (!problem.empty()) return false;
    // Opened without following a link, in case it was swapped since.
    if (readSmallFile(file, true, text, problem)) return true;
    problem = "it " + problem;
    return false;
}

} // namespace

ConfigCache::Loaded ConfigCache::load(const KeySchema& schema) const {
    Loaded out;
    std::string text;
    if (!readCacheFile(file_, text, out.error, out.missing)) {
        if (out.missing) out.error.clear();
        return out;
    }
    auto parsed = parseConfigDocument(text, schema);
    if (auto* error = std::get_if<std::string>(&parsed))
        out.error = *error;
    else
        out.values = std::move(std::get<nlohmann::json>(parsed));
    return out;
}

bool ConfigCache::save(const nlohmann::json& values, std::string& error) const {
    const std::filesystem::path temp = file_.string() + ".tmp";
    // Made new, never through a link: a temporary name left by an earlier run, or put there to point
    // at another file, is taken away (the link itself, not what it points to) and made again.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kCreate, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kCreate, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, values.dump(2) + "\n") && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), file_.c_str()) != 0) {
        error = std::strerror(written ? errno : savedErrno);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    if (const int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace svc::remoteconfig

#include "services/remoteconfig/config_cache.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <variant>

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

} // namespace

ConfigCache::Loaded ConfigCache::load(const KeySchema& schema) const {
    Loaded out;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        out.missing = true;
        return out;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        out.error = "it cannot be read";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = parseConfigDocument(text.str(), schema);
    if (auto* error = std::get_if<std::string>(&parsed))
        out.error = *error;
    else
        out.values = std::move(std::get<nlohmann::json>(parsed));
    return out;
}

bool ConfigCache::save(const nlohmann::json& values, std::string& error) const {
    const std::filesystem::path temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

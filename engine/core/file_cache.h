#pragma once

// Files read into something (a parsed model, decoded sound), shared between threads and kept by
// path, size and time of change, so a new version of a file is read anew. A file being read is
// not read twice: whoever asks for it meanwhile waits for that read. A scene's prefetch reads
// files ahead on worker threads (readAhead); those are kept until asked for (up to a limit of their
// own), then count among the ones asked for, of which the most recent `keptAsked` stay.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

namespace eng {

template <class T> class FileCache {
public:
    using Read = std::function<T()>;

    FileCache(std::size_t keptAsked, std::size_t keptAhead) : keptAsked_(keptAsked), keptAhead_(keptAhead) {}

    // The file read by `read`: kept, being read (then waited for), or read now. What `read` throws
    // reaches the caller; a read that failed on another thread is tried again here, so the error
    // is this caller's own.
    std::shared_ptr<const T> get(const std::filesystem::path& file, const Read& read) {
        return fetch(file, read, false);
    }

    // Reads the file for a get() to come, unless it is kept or being read, and gives what it read
    // (null when it read nothing), which stays waiting for the get(). Faults are dropped: the
    // get() meets them again and reports them.
    std::shared_ptr<const T> readAhead(const std::filesystem::path& file, const Read& read) {
        try {
            return fetch(file, read, true);
        } catch (...) {
            return nullptr;
        }
    }

private:
    using Shared = std::shared_future<std::shared_ptr<const T>>;
    struct Entry {
        std::filesystem::path file;
        std::uintmax_t size;
        std::filesystem::file_time_type changed;
        Shared value;
        long id;
        bool ahead; // read ahead and not asked for yet
    };

    std::shared_ptr<const T> fetch(const std::filesystem::path& file, const Read& read, bool ahead) {
        std::error_code sizeError, timeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        const auto changed = std::filesystem::last_write_time(file, timeError);
        if (sizeError || timeError) return ahead ? nullptr : std::make_shared<const T>(read());
        Shared pending;
        std::promise<std::shared_ptr<const T>> reading;
        long id = 0;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return e.file == file && e.size == size && e.changed == changed;
            });
            if (it != entries_.end()) {
                Entry hit = *it;
                hit.ahead = hit.ahead && ahead;
                entries_.erase(it);
                entries_.push_front(hit);
                pending = hit.value;
                trim();
            } else {
                id = ++nextId_;
                entries_.push_front({file, size, changed, reading.get_future().share(), id, ahead});
            }
        }
        if (pending.valid()) {
            if (ahead) return nullptr;
            try {
                return pending.get();
            } catch (...) {
                return std::make_shared<const T>(read());
            }
        }
        try {
            auto value = std::make_shared<const T>(read());
            reading.set_value(value);
            std::lock_guard lock(mutex_);
            trim();
            return value;
        } catch (...) {
            reading.set_exception(std::current_exception());
            std::lock_guard lock(mutex_);
            std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); // read again next time
            throw;
        }
    }

    // Drops the oldest entries past the limits (with the lock held). One being read stays until
    // its read is done: the readers that wait for it hold its value.
    void trim() {
        std::size_t asked = 0, ahead = 0;
        std::erase_if(entries_, [&](const Entry& e) {
            using namespace std::chrono_literals;
            if (e.value.wait_for(0s) != std::future_status::ready) return false;
            return e.ahead ? ++ahead > keptAhead_ : ++asked > keptAsked_;
        });
    }

    const std::size_t keptAsked_, keptAhead_;
    std::mutex mutex_;
    std::deque<Entry> entries_; // the most recently asked for first
    long nextId_ = 0;
};

} // namespace eng

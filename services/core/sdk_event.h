#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace svc {

// An event an SDK raises, often on its own thread. Handlers are added and removed from any thread;
// raise() calls every handler added before it began, in the order they were added, with no lock
// held, so a handler may add or remove handlers.
template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*handlers_);
        next->emplace_back(nextId_, std::move(handler));
        handlers_ = std::move(next);
        return nextId_++;
    }
    SdkEvent& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    void remove(int id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        for (const auto& entry : *handlers_)
            if (entry.first != id) next->push_back(entry);
        handlers_ = std::move(next);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_ = std::make_shared<const List>();
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(handlers_->size());
    }
    void raise(const Args&... args) const {
        std::shared_ptr<const List> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const auto& entry : *handlers)
            entry.second(args...);
    }

private:
    using List = std::vector<std::pair<int, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
    int nextId_ = 1;
};

} // namespace svc

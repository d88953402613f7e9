#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test {

// One accepted connection of a RawLoopbackServer, for its answer to write bytes on.
class RawConnection {
public:
    RawConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

    // False once the client has gone, the server stops, or the client has read nothing for 5 s.
    bool send(std::string_view bytes) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!bytes.empty()) {
            if (stopping_ || std::chrono::steady_clock::now() > giveUp) return false;
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
    // Waits, ending early when the server stops. False then.
    bool pause(std::chrono::milliseconds length) {
        const auto until = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < until) {
            if (stopping_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stopping_;
    }

private:
    int fd_;
    const std::atomic<bool>& stopping_;
};

// A server on the loopback interface that reads each request's head and answers with whatever
// `answer` writes on the socket, then closes the connection: for answers no HTTP server library
// would send. Every answer is bounded in bytes and time by the test that writes it, and ends
// early when the client goes or the server stops with the object.
class RawLoopbackServer {
public:
    using Answer = std::function<void(RawConnection&)>;

    RawLoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(listener_, 16) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~RawLoopbackServer() {
        stopping_ = true;
        acceptor_.join();
        for (std::thread& t : answering_)
            t.join();
        ::close(listener_);
    }

    // The answer for the connections accepted from now on.
    void answerWith(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    std::string url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            answering_.emplace_back([this, fd, answer] {
                if (readRequestHead(fd)) {
                    ++requests_;
                    RawConnection connection(fd, stopping_);
                    if (answer) answer(connection);
                }
                ::close(fd);
            });
        }
    }
    // Up to the empty line, at most 64 KiB and 5 s.
    bool readRequestHead(int fd) {
        std::string head;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (stopping_ || head.size() > (64 << 10) || std::chrono::steady_clock::now() > giveUp)
                return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            head.append(buffer, std::size_t(n));
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    Answer answer_;
    std::thread acceptor_;
    std::vector<std::thread> answering_; // only the acceptor adds, and it is joined first
};

} // namespace test

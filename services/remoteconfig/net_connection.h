#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;

namespace svc::remoteconfig {

class CancelSignal;

// One TCP connection, plain or TLS (the server's certificate and name checked against the
// system's authorities), on which every step (the name lookup, connecting, the handshake, each
// write and read) ends by one deadline fixed when it is made, or at once when the cancel signal
// is raised. Each failing call leaves the reason in error(), worded for the log.
class NetConnection {
public:
    using Clock = std::chrono::steady_clock;

    NetConnection(Clock::time_point deadline, const CancelSignal* cancel);
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // host is a name or an address (IPv6 without brackets).
    bool open(const std::string& host, int port, bool tls);
    bool writeAll(std::string_view data);
    // The number of bytes read into buffer, 0 when the server has closed the connection, or -1.
    long read(char* buffer, std::size_t size);

    const std::string& error() const { return error_; }

private:
    enum class Wait { Ready, TimedOut, Cancelled, Failed };
    Wait waitFor(short events);
    bool fail(std::string reason);
    bool failWait(Wait why);
    long failRead(Wait why);
    long failRead(std::string reason);
    bool connectTcp(const std::string& host, int port);
    bool startTls(const std::string& host);

    Clock::time_point deadline_;
    const CancelSignal* cancel_;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
    std::string error_;
    class SigpipeHeld;
    std::unique_ptr<SigpipeHeld> sigpipeHeld_;
};

} // namespace svc::remoteconfig

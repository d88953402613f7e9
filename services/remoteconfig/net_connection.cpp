/*
 * Runs one exchange with a server over a single non-blocking socket, plain or wrapped by OpenSSL.
 * open() resolves the name, tries its addresses in turn and, when asked, does the TLS handshake;
 * writeAll() and read() then use the fd_ and ssl_ it left. A call that would block goes to
 * waitFor(), which polls the socket together with the cancel descriptor up to the shared deadline,
 * and is then made again. Failures go through fail() and its variants, which store the text for
 * error() and give back the failing return value.
 */
#include "services/remoteconfig/net_connection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "services/remoteconfig/cancel_signal.h"

namespace svc::remoteconfig {

namespace {

using Clock = NetConnection::Clock;

// The name lookup cannot be interrupted, so it runs on a thread of its own that is left to finish
// by itself when the deadline passes or the exchange is cancelled; what it finds then is freed.
struct Lookup {
    // Shared by the waiting caller and the lookup thread, so it outlives whichever of them leaves
    // first. The mutex guards the other fields.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Set under the mutex when the caller gives up, so exactly one side ends up owning the address
    // list: the caller if the lookup finished first, the lookup thread otherwise.
    bool abandoned = false;
    int status = 0;
    addrinfo* found = nullptr;
};

enum class LookupResult { Found, NotFound, TimedOut, Cancelled };

// On Found the caller owns the list in found and must release it with freeaddrinfo. A cancel wins
// over a deadline that passes in the same slice.
LookupResult lookUp(const std::string& host, int port, Clock::time_point deadline, const CancelSignal* cancel,
                    addrinfo*& found) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    const std::string service = std::to_string(port);
    // An address needs no lookup and answers at once.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) return LookupResult::Found;

    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    auto lookup = std::make_shared<Lookup>();
    // Everything is captured by value, since this thread may still be running after lookUp has
    // returned and its locals are gone.
    std::thread([lookup, host, service, hints] {
        addrinfo* result = nullptr;
        const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        std::lock_guard lock(lookup->mutex);
        if (lookup->abandoned) {
            if (status == 0) ::freeaddrinfo(result);
        } else {
            lookup->status = status;
            lookup->found = status == 0 ? result : nullptr;
        }
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    for (;;) {
        // In slices, so that a cancel is seen within a moment.
        const auto until = std::min(deadline, Clock::now() + std::chrono::milliseconds(20));
        if (lookup->done.wait_until(lock, until, [&] { return lookup->finished; })) break;
        const bool cancelled = cancel && cancel->cancelled();
        if (cancelled || Clock::now() >= deadline) {
            // The wait returned with the mutex held again, so the result cannot slip in between
            // the last look at finished and this mark.
            lookup->abandoned = true;
            return cancelled ? LookupResult::Cancelled : LookupResult::TimedOut;
        }
    }
    found = lookup->found;
    return lookup->status == 0 && found ? LookupResult::Found : LookupResult::NotFound;
}

bool isAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace

// A write to a connection the server has closed raises SIGPIPE on the writing thread (OpenSSL
// writes with plain write()); it is held back on this thread while the connection lives and
// taken, rather than delivered, before the thread's mask is restored.
class NetConnection::SigpipeHeld {
public:
    // The signal mask belongs to the calling thread, so a connection has to be destroyed on the
    // thread that made it.
    SigpipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE that was pending before this connection is not its own to take, so the
        // destructor then leaves it pending.
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

private:
    sigset_t pipe_{}, old_{};
    bool pendingBefore_ = false;
};

NetConnection::NetConnection(Clock::time_point deadline, const CancelSignal* cancel)
    : deadline_(deadline), cancel_(cancel), sigpipeHeld_(std::make_unique<SigpipeHeld>()) {}

// The TLS goodbye is written through fd_, so the socket is closed last. sigpipeHeld_ is a member
// and goes after this body, so SIGPIPE is still held back during that write.
NetConnection::~NetConnection() {
    if (ssl_) {
        if (connected_) SSL_shutdown(ssl_); // one attempt, never waited for
        SSL_free(ssl_);
    }
    if (fd_ >= 0) ::close(fd_);
}

bool NetConnection::fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

long NetConnection::failRead(Wait why) {
    failWait(why);
    return -1;
}

long NetConnection::failRead(std::string reason) {
    fail(std::move(reason));
    return -1;
}

// For Failed the text comes from errno, so nothing that could change errno may run between the
// failed call and this one.
bool NetConnection::failWait(Wait why) {
    switch (why) {
    // connected_ turns true once TCP is up, so a handshake that runs out of time is reported as a
    // server that did not answer.
    case Wait::TimedOut:
        return fail(connected_ ? "the server did not answer in time"
                               : "no connection to the server within the time-out");
    case Wait::Cancelled:
        return fail("the fetch was stopped");
    case Wait::Failed:
    case Wait::Ready:
        break;
    }
    return fail(std::string("the connection failed: ") + std::strerror(errno));
}

NetConnection::Wait NetConnection::waitFor(short events) {
    for (;;) {
        if (cancel_ && cancel_->cancelled()) return Wait::Cancelled;
        // The cast cuts off fractions: with 0.6 ms left the count is 0, which already counts as
        // timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) return Wait::TimedOut;
        // poll ignores a negative descriptor, so without a cancel signal or its descriptor the
        // second entry keeps revents at 0.
        pollfd fds[2] = {{fd_, events, 0}, {cancel_ ? cancel_->fd() : -1, POLLIN, 0}};
        // Without a cancel descriptor the flag is looked at every 50 ms.
        const int slice = cancel_ && cancel_->fd() < 0 ? std::min<long>(left.count(), 50) : left.count();
        const int n = ::poll(fds, 2, std::max(1, slice));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wait::Failed;
        }
        if (fds[1].revents != 0) return Wait::Cancelled;
        if (fds[0].revents != 0) return Wait::Ready; // errors and hang-ups show in the next call
    }
}

// To be called once per object, before writeAll() and read(). After a failure the socket may still
// be held; the destructor releases it.
bool NetConnection::open(const std::string& host, int port, bool tls) {
    if (!connectTcp(host, port)) return false;
    connected_ = true;
    return !tls || startTls(host);
}

bool NetConnection::connectTcp(const std::string& host, int port) {
    addrinfo* found = nullptr;
    switch (lookUp(host, port, deadline_, cancel_, found)) {
    case LookupResult::Found:
        break;
    case LookupResult::NotFound:
        return fail("the server's name " + host + " cannot be resolved");
    case LookupResult::TimedOut:
        return fail("the server's name " + host + " was not resolved in time");
    case LookupResult::Cancelled:
        return fail("the fetch was stopped");
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    std::string lastError = "refused or unreachable";
    for (const addrinfo* a = found; a; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd_ < 0) continue;
        if (::connect(fd_, a->ai_addr, a->ai_addrlen) == 0) return true;
        if (errno == EINPROGRESS) {
            const Wait wait = waitFor(POLLOUT);
            // The deadline covers all addresses together, so running out of it ends the search
            // instead of moving on to the next address.
            if (wait == Wait::TimedOut || wait == Wait::Cancelled) return failWait(wait);
            // Ready means that the attempt is over, not that it worked; SO_ERROR gives the
            // outcome, 0 for connected.
            int socketError = 0;
            socklen_t length = sizeof socketError;
            if (wait == Wait::Ready && ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &socketError, &length) == 0 &&
                socketError == 0)
                return true;
            if (socketError != 0) lastError = std::strerror(socketError);
        } else {
            lastError = std::strerror(errno);
        }
        ::close(fd_);
        // Back to -1, so that the destructor does not close the same number again when it may
        // belong to another file.
        fd_ = -1;
    }
    return fail("no connection to the server (" + lastError + ")");
}

bool NetConnection::startTls(const std::string& host) {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                              &SSL_CTX_free);
    if (!context) return fail("no secure connection could be made (TLS is not available)");
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(context.get()) != 1)
        return fail(
            "no secure connection could be made (the system's certificate authorities cannot be read)");
    // SSL_new takes its own reference to the context, so releasing the context on return leaves
    // ssl_ usable.
    ssl_ = SSL_new(context.get());
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return fail("no secure connection could be made");
    X509_VERIFY_PARAM* check = SSL_get0_param(ssl_);
    // Refuses a wildcard that covers part of a label, such as w*, while a * standing for the whole
    // label still matches.
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // A name is sent to the server as SNI and matched against the names in the certificate. An
    // address may not be sent as SNI and is matched against the certificate's IP entries instead.
    const bool named = !isAddress(host);
    if (named ? (SSL_set_tlsext_host_name(ssl_, host.c_str()) != 1 ||
                 X509_VERIFY_PARAM_set1_host(check, host.c_str(), host.size()) != 1)
              : X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) != 1)
        return fail("no secure connection could be made (the server's name cannot be checked)");
    for (;;) {
        // SSL_get_error also looks at this thread's error queue, where an entry left by an earlier
        // call would make it misjudge this result.
        ERR_clear_error();
        const int result = SSL_connect(ssl_);
        if (result == 1) return true;
        const int why = SSL_get_error(ssl_, result);
        if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
            const Wait wait = waitFor(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
            if (wait != Wait::Ready) return failWait(wait);
            continue;
        }
        // Tells a refused certificate from other handshake failures; the result stays X509_V_OK
        // when the handshake broke off before a certificate was checked.
        if (SSL_get_verify_result(ssl_) != X509_V_OK)
            return fail("the server's certificate cannot be trusted");
        return fail("no secure connection could be made");
    }
}

bool NetConnection::writeAll(std::string_view data) {
    while (!data.empty()) {
        long n;
        if (ssl_) {
            ERR_clear_error();
            // SSL_write takes its length as an int, so large data goes in pieces: 2.5 MiB is sent
            // as 1 MiB, 1 MiB and 0.5 MiB.
            const int result = SSL_write(ssl_, data.data(), int(std::min<std::size_t>(data.size(), 1 << 20)));
            if (result <= 0) {
                const int why = SSL_get_error(ssl_, result);
                if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE)
                    return fail("the server closed the connection while the request was sent");
                const Wait wait = waitFor(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
                if (wait != Wait::Ready) return failWait(wait);
                // data is unchanged here, so the retry passes the same pointer and length, as
                // OpenSSL requires of a repeated write.
                continue;
            }
            n = result;
        } else {
            n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return fail("the server closed the connection while the request was sent");
                const Wait wait = waitFor(POLLOUT);
                if (wait != Wait::Ready) return failWait(wait);
                continue;
            }
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

long NetConnection::read(char* buffer, std::size_t size) {
    const int chunk = int(std::min<std::size_t>(size, 1 << 20));
    for (;;) {
        if (cancel_ && cancel_->cancelled()) return failRead(Wait::Cancelled);
        if (ssl_) {
            ERR_clear_error();
            // SSL_ERROR_SYSCALL is judged by errno below, where a value left from an earlier call
            // would turn a plain close into an error.
            errno = 0;
            const int result = SSL_read(ssl_, buffer, chunk);
            if (result > 0) return result;
            const int why = SSL_get_error(ssl_, result);
            if (why == SSL_ERROR_ZERO_RETURN) return 0;
            // A server that closes without the TLS goodbye ends the stream all the same; an answer
            // cut short by that is told by its length.
            if (why == SSL_ERROR_SYSCALL && ERR_peek_error() == 0 && errno == 0) return 0;
            if (why == SSL_ERROR_SSL &&
                ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING)
                return 0;
            if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE)
                return failRead("the secure connection broke off");
            const Wait wait = waitFor(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
            if (wait != Wait::Ready) return failRead(wait);
        } else {
            const long n = ::recv(fd_, buffer, std::size_t(chunk), 0);
            // 0 stands for the server's close, so size must not be 0: such a read would return 0
            // as well.
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return failRead(std::string("the connection broke off: ") + std::strerror(errno));
            const Wait wait = waitFor(POLLIN);
            if (wait != Wait::Ready) return failRead(wait);
        }
    }
}

} // namespace svc::remoteconfig

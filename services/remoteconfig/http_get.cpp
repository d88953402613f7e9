#include "services/remoteconfig/http_get.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

#include "services/remoteconfig/net_connection.h"

namespace svc::remoteconfig {

namespace {

constexpr std::size_t kMaxHead = 64 << 10;
constexpr std::size_t kMaxAnswer = kMaxConfigBytes + kMaxHead;
constexpr std::size_t kMaxChunkLine = 4096; // a chunk's size line or a trailer line

FetchResult failed(std::string why) {
    return {std::nullopt, std::move(why)};
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c > 0x20 && c < 0x7f && !std::strchr("()<>@,;:\\\"/[]?={}", c);
    });
}

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
}

// Reads the answer from the connection, keeping count of every byte against the one cap.
class AnswerReader {
public:
    explicit AnswerReader(NetConnection& connection) : connection_(connection) {}

    enum class Read { More, End, Failed, TooLarge };
    // Appends what the server sends next to `into`.
    Read readInto(std::string& into) {
        char buffer[16 << 10];
        // One byte past the cap tells an answer that is too large from one that ends there.
        const std::size_t room = kMaxAnswer - total_ + 1;
        const long n = connection_.read(buffer, std::min(sizeof buffer, room));
        if (n < 0) return Read::Failed;
        if (n == 0) return Read::End;
        total_ += std::size_t(n);
        if (total_ > kMaxAnswer) return Read::TooLarge;
        into.append(buffer, std::size_t(n));
        return Read::More;
    }
    const std::string& error() const { return connection_.error(); }

private:
    NetConnection& connection_;
    std::size_t total_ = 0;
};

const char* kTooLarge = "the body is larger than 1 MiB";

struct Head {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
};

// The end of the status line and headers (after the empty line), or npos. Lines may end in CRLF
// or LF alone.
std::size_t findHeadEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = text.find('\n', from); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == '\n') return i + 2;
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

std::optional<std::string> parseHead(std::string_view text, Head& head) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // "HTTP/1.1 200 OK": the version, a space, three digits, and a reason that may be empty.
    const std::string_view status = lines.empty() ? std::string_view() : lines.front();
    if (status.size() < 12 || !status.starts_with("HTTP/") || !std::isdigit((unsigned char)status[5]) ||
        status[6] != '.' || !std::isdigit((unsigned char)status[7]) || status[8] != ' ' ||
        !std::all_of(status.begin() + 9, status.begin() + 12,
                     [](unsigned char c) { return std::isdigit(c); }) ||
        (status.size() > 12 && status[12] != ' '))
        return "the server's answer is garbled (not an HTTP status line)";
    std::from_chars(status.data() + 9, status.data() + 12, head.status);
    if (head.status < 100)
        return "the server's answer is garbled (status " + std::to_string(head.status) + ")";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        const std::string_view name = lines[i].substr(0, colon);
        if (colon == std::string_view::npos || !isToken(name))
            return std::string("the server's answer is garbled (a header line without a name)");
        head.headers.emplace_back(lower(name), std::string(trim(lines[i].substr(colon + 1))));
    }
    return std::nullopt;
}

const std::string* findHeader(const Head& head, std::string_view name) {
    for (const auto& [key, value] : head.headers)
        if (key == name) return &value;
    return nullptr;
}

// The declared body length; every Content-Length header has to say the same digits.
std::optional<std::string> contentLength(const Head& head, std::optional<std::size_t>& length) {
    for (const auto& [key, value] : head.headers) {
        if (key != "content-length") continue;
        std::size_t parsed = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (value.empty() || error == std::errc::invalid_argument || end != value.data() + value.size() ||
            (length && *length != parsed))
            return std::string("the server's answer is garbled (its Content-Length)");
        if (error == std::errc::result_out_of_range) return std::string(kTooLarge);
        length = parsed;
    }
    return std::nullopt;
}

FetchResult readFailure(AnswerReader::Read how, const AnswerReader& reader, std::string cutOff) {
    switch (how) {
    case AnswerReader::Read::End:
        return failed(std::move(cutOff));
    case AnswerReader::Read::TooLarge:
        return failed(kTooLarge);
    case AnswerReader::Read::Failed:
    case AnswerReader::Read::More:
        break;
    }
    return failed(reader.error());
}

FetchResult readSized(AnswerReader& reader, std::string body, std::size_t length) {
    if (length > kMaxConfigBytes) return failed(kTooLarge);
    while (body.size() < length) {
        const auto how = reader.readInto(body);
        if (how != AnswerReader::Read::More)
            return readFailure(how, reader,
                               "the answer was cut off after " + std::to_string(body.size()) + " of " +
                                   std::to_string(length) + " bytes of its body");
    }
    body.resize(length); // the server closes the connection; anything after the body is not read
    return {std::move(body), {}};
}

FetchResult readToClose(AnswerReader& reader, std::string body) {
    for (;;) {
        if (body.size() > kMaxConfigBytes) return failed(kTooLarge);
        const auto how = reader.readInto(body);
        if (how == AnswerReader::Read::End)
            return body.size() > kMaxConfigBytes ? failed(kTooLarge) : FetchResult{std::move(body), {}};
        if (how != AnswerReader::Read::More) return readFailure(how, reader, {});
    }
}

// A chunked body: each chunk a hexadecimal size line, the bytes and an empty line; a chunk of size
// 0 and trailer lines up to an empty line end it.
class ChunkedBody {
public:
    ChunkedBody(AnswerReader& reader, std::string pending) : reader_(reader), pending_(std::move(pending)) {}

    FetchResult read() {
        std::string body;
        for (;;) {
            std::string_view line;
            if (auto problem = nextLine(line)) return *problem;
            const std::string_view digits = trim(line.substr(0, line.find(';')));
            std::size_t size = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            if (digits.empty() || error == std::errc::invalid_argument ||
                end != digits.data() + digits.size())
                return failed(kGarbled);
            if (error == std::errc::result_out_of_range || size > kMaxConfigBytes - body.size())
                return failed(kTooLarge);
            if (size == 0) break;
            while (size > 0) {
                if (pos_ == pending_.size())
                    if (auto problem = readMore()) return *problem;
                const std::size_t take = std::min(size, pending_.size() - pos_);
                body.append(pending_, pos_, take);
                pos_ += take;
                size -= take;
            }
            if (auto problem = nextLine(line)) return *problem;
            if (!line.empty()) return failed(kGarbled);
        }
        for (;;) { // trailers, not used
            std::string_view line;
            if (auto problem = nextLine(line)) return *problem;
            if (line.empty()) return {std::move(body), {}};
        }
    }

private:
    static constexpr const char* kGarbled = "the server's answer is garbled (its chunked body)";

    std::optional<FetchResult> readMore() {
        if (pos_ > 0) { // what was used is dropped, so the pending bytes stay few
            pending_.erase(0, pos_);
            pos_ = 0;
        }
        const auto how = reader_.readInto(pending_);
        if (how == AnswerReader::Read::More) return std::nullopt;
        return readFailure(how, reader_, "the answer was cut off in its chunked body");
    }

    std::optional<FetchResult> nextLine(std::string_view& line) {
        for (;;) {
            const std::size_t end = pending_.find('\n', pos_);
            if (end != std::string::npos) {
                line = std::string_view(pending_).substr(pos_, end - pos_);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                if (line.size() > kMaxChunkLine) return failed(kGarbled);
                pos_ = end + 1;
                return std::nullopt;
            }
            if (pending_.size() - pos_ > kMaxChunkLine) return failed(kGarbled);
            if (auto problem = readMore()) return problem;
        }
    }

    AnswerReader& reader_;
    std::string pending_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<HttpTarget> parseHttpUrl(std::string_view url) {
    HttpTarget out;
    if (url.starts_with("https://")) {
        out.tls = true;
        url.remove_prefix(8);
    } else if (url.starts_with("http://")) {
        url.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    const std::size_t pathStart = url.find_first_of("/?#");
    const std::string_view authority = url.substr(0, pathStart);
    std::string_view host = authority, port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
    });
    if (!hostOk || (host.find(':') != std::string_view::npos && !authority.starts_with('[')))
        return std::nullopt;
    out.port = out.tls ? 443 : 80;
    if (!port.empty()) {
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), out.port);
        if (error != std::errc() || end != port.data() + port.size() || out.port < 1 || out.port > 65535)
            return std::nullopt;
    }
    std::string_view path = pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
    path = path.substr(0, path.find('#'));
    if (!printable(path)) return std::nullopt;
    out.host = std::string(host);
    out.hostHeader = std::string(authority);
    out.path = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
    return out;
}

FetchResult httpGet(const HttpTarget& target, std::string_view acceptType,
                    std::chrono::steady_clock::time_point deadline, const CancelSignal* cancel) {
    NetConnection connection(deadline, cancel);
    if (!connection.open(target.host, target.port, target.tls)) return failed(connection.error());
    const std::string request = "GET " + target.path + " HTTP/1.1\r\nHost: " + target.hostHeader +
                                "\r\nAccept: " + std::string(acceptType) + "\r\nConnection: close\r\n\r\n";
    if (!connection.writeAll(request)) return failed(connection.error());

    AnswerReader reader(connection);
    std::string pending;
    for (;;) { // informational answers (1xx) come before the real one
        std::size_t headEnd = std::string::npos, scanned = 0;
        while ((headEnd = findHeadEnd(pending, scanned)) == std::string::npos) {
            if (pending.size() > kMaxHead)
                return failed("the server's status line and headers are longer than 64 KiB");
            scanned = pending.size() < 3 ? 0 : pending.size() - 3;
            const auto how = reader.readInto(pending);
            if (how != AnswerReader::Read::More)
                return readFailure(how, reader,
                                   pending.empty() ? "the server closed the connection without answering"
                                                   : "the answer was cut off in its status line or headers");
        }
        if (headEnd > kMaxHead) return failed("the server's status line and headers are longer than 64 KiB");
        Head head;
        if (auto problem = parseHead(std::string_view(pending).substr(0, headEnd), head))
            return failed(*problem);
        pending.erase(0, headEnd);
        if (head.status >= 100 && head.status < 200 && head.status != 101) continue;
        if (head.status < 200 || head.status >= 300)
            return failed("the server answered HTTP " + std::to_string(head.status));
        if (head.status == 204 || head.status == 205) return {std::string(), {}};

        if (const std::string* coding = findHeader(head, "transfer-encoding")) {
            if (lower(*coding) != "chunked")
                return failed("the server's answer uses a transfer coding the game does not read (" +
                              std::string(coding->substr(0, 40)) + ")");
            return ChunkedBody(reader, std::move(pending)).read();
        }
        std::optional<std::size_t> length;
        if (auto problem = contentLength(head, length)) return failed(*problem);
        return length ? readSized(reader, std::move(pending), *length)
                      : readToClose(reader, std::move(pending));
    }
}

} // namespace svc::remoteconfig

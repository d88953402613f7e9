/*
 * Plays an HTTP server byte by byte on the loopback address and checks what the config fetch makes
 * of it. Each test gives the server a function that writes raw bytes to the connection, then calls
 * fetchConfig, which ends with either a body or an error text. Returning from that function ends
 * the connection, which is how the cut-off answers are made. The cases cover framing that must be
 * read, answers that must be refused for a stated reason, and slow answers that must hit the
 * deadline. The last test closes the whole service while a fetch is stuck.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "services/remoteconfig/config_source.h"
#include "services/remoteconfig/remote_config.h"
#include "tests/services/raw_loopback_server.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace svc::remoteconfig;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::RawConnection;

// 24 bytes long, and the answers below rely on it: the chunk sizes 5 and hexadecimal 13 (19) add
// up to 24, and both "24 of 100 bytes" and "Content-Length: 24" spell it out. A change here needs
// all of them changed.
const std::string kBody = R"({"GameplayAdsDealy": 30})";

// Writes `piece` again and again, up to `times`, while the client keeps reading.
void repeat(RawConnection& c, const std::string& piece, int times) {
    // A failed send means the client has hung up, and that is what normally ends the loop; `times`
    // only bounds it if the client never does.
    for (int i = 0; i < times && c.send(piece); ++i) {
    }
}

struct Answer {
    const char* name;
    test::RawLoopbackServer::Answer write;
    const char* said; // in the fetch's error; empty for an answer that is read
};

// Answers that servers send and the fetch reads.
TEST(ConfigFetchTest, AnswersFramedAnyWayAServerMayAreRead) {
    const Answer answers[] = {
        {"a length",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" +
                    kBody);
         },
         ""},
        {"chunks with an extension and a trailer",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\n" + kBody.substr(0, 5) +
                    "\r\n");
             // Parts the answer in the middle of the body, so a reader that expects everything in
             // one read would fail here.
             c.pause(20ms);
             // The size is hexadecimal: 13 stands for the 19 bytes left after the first 5. The
             // zero chunk ends the body, and the trailer after it must be skipped and not read as
             // content.
             c.send("13\r\n" + kBody.substr(5) + "\r\n0\r\nX-Trailer: 1\r\n\r\n");
         },
         ""},
        {"no length, up to the close", [](RawConnection& c) { c.send("HTTP/1.0 200 OK\r\n\r\n" + kBody); },
         ""},
        {"after an informational answer, lines ending in LF alone",
         [](RawConnection& c) { c.send("HTTP/1.1 100 Continue\n\nHTTP/1.1 200 OK\nServer: x\n\n" + kBody); },
         ""},
    };
    test::RawLoopbackServer server;
    for (const Answer& a : answers) {
        server.answerWith(a.write);
        const FetchResult r = fetchConfig(server.url(), {}, {}, 2);
        // If the fetch failed, its error takes the body's place, so the mismatch printed says why.
        EXPECT_EQ(r.body.value_or(r.error), kBody) << a.name;
    }
}

// A server that misbehaves is cut off by the one size cap and the one deadline of the whole
// exchange, and the error says what it did.
TEST(ConfigFetchTest, AHostileOrBrokenAnswerIsRefusedForWhatItIs) {
    // Promises 100 bytes; the case that uses it sends the 24 of kBody and closes.
    const std::string lengthHead = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
    const Answer answers[] = {
        {"endless header lines",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\n");
             // About 58 MB in short lines, each harmless by itself, so the limit has to count the
             // headers as a whole and not line by line.
             repeat(c, "X-Padding: 0123456789abcdef\r\n", 2'000'000);
         },
         "status line and headers are longer than 64 KiB"},
        {"one endless header",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\nX-Padding: ");
             repeat(c, std::string(4096, 'a'), 10'000);
         },
         "status line and headers are longer than 64 KiB"},
        {"an endless status line",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 ");
             repeat(c, std::string(4096, 'O'), 10'000);
         },
         "status line and headers are longer than 64 KiB"},
        {"chunks without end",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             // Each chunk is well formed, hexadecimal 1000 being 4096 bytes, so only the running
             // total can stop it: 256 chunks make exactly 1 MiB and the next one goes over.
             repeat(c, "1000\r\n" + std::string(4096, ' ') + "\r\n", 10'000);
         },
         "larger than 1 MiB"},
        {"a body up to the close without end",
         [](RawConnection& c) {
             c.send("HTTP/1.0 200 OK\r\n\r\n");
             // No length is announced, so the cap has to work on the bytes as they arrive.
             repeat(c, std::string(4096, ' '), 10'000);
         },
         "larger than 1 MiB"},
        {"a length above the limit",
         [](RawConnection& c) { c.send("HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n{}"); },
         "larger than 1 MiB"},
        {"a length too long to count",
         [](RawConnection& c) {
             // More than 64 bits can hold. It has to be reported as too large, not wrap round to a
             // small length that would be accepted.
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n");
         },
         "larger than 1 MiB"},
        {"closed at once", [](RawConnection&) {}, "closed the connection without answering"},
        {"cut in the headers", [](RawConnection& c) { c.send("HTTP/1.1 200 OK\r\nContent-Le"); },
         "cut off in its status line or headers"},
        {"cut in the body", [&](RawConnection& c) { c.send(lengthHead + kBody); },
         "cut off after 24 of 100 bytes of its body"},
        {"cut in the chunks",
         [](RawConnection& c) {
             // Announces hexadecimal 40, 64 bytes, and closes after 4.
             c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n{\"a\"");
         },
         "cut off in its chunked body"},
        {"not HTTP", [](RawConnection& c) { c.send("SSH-2.0-OpenSSH_9.2\r\n\r\n"); },
         "garbled (not an HTTP status line)"},
        {"a header without a name", [](RawConnection& c) { c.send("HTTP/1.1 200 OK\r\nno colon\r\n\r\n{}"); },
         "garbled (a header line without a name)"},
        {"two lengths",
         [](RawConnection& c) {
             // The body fits the first length, so a reader that took either one without comparing
             // them could accept the answer or wait for a third byte.
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}");
         },
         "garbled (its Content-Length)"},
        {"a chunk size that is not hexadecimal",
         [](RawConnection& c) {
             c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n");
         },
         "garbled (its chunked body)"},
        {"an unknown coding",
         [](RawConnection& c) { c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n{}"); },
         "transfer coding the game does not read (gzip)"},
        {"a redirect",
         [](RawConnection& c) { c.send("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\n"); },
         "answered HTTP 302"},
    };
    test::RawLoopbackServer server;
    for (const Answer& a : answers) {
        server.answerWith(a.write);
        const FetchResult r = fetchConfig(server.url(), {}, {}, 2);
        // Both halves matter: no part of a refused answer may come back as a body, and the error
        // must name this fault and not just any failure.
        EXPECT_FALSE(r.body) << a.name;
        EXPECT_NE(r.error.find(a.said), std::string::npos) << a.name << ": " << r.error;
    }
}

// A byte every 0.2 s keeps each read short of any per-read time-out; the deadline of the whole
// exchange ends it, wherever the trickle is.
TEST(ConfigFetchTest, ATrickleEndsAtTheExchangesDeadline) {
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 24\r\n\r\n" + kBody;
    const struct {
        const char* where;
        // How much arrives in one piece before the trickle starts: 0 bytes, the 17 of the status
        // line with its line end, or the 39 up to the blank line. The trickle then falls in the
        // part named.
        std::size_t sentAtOnce;
    } cases[] = {{"the status line", 0}, {"the headers", 17}, {"the body", answer.size() - kBody.size()}};
    test::RawLoopbackServer server;
    for (const auto& c : cases) {
        server.answerWith([&](RawConnection& out) {
            out.send(answer.substr(0, c.sentAtOnce));
            // Stops as soon as a pause or a send fails, so the server does not go on with a client
            // that has left.
            for (std::size_t i = c.sentAtOnce; i < answer.size() && out.pause(200ms); ++i)
                if (!out.send(answer.substr(i, 1))) break;
        });
        const auto start = Clock::now();
        // Half a second for the whole exchange. Even the shortest trickle, 24 body bytes at 0.2 s
        // each, lasts 4.8 s, so a fetch that waited for the end would miss the 3 s bound below.
        const FetchResult r = fetchConfig(server.url(), {}, {}, 0.5);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_FALSE(r.body) << c.where;
        EXPECT_NE(r.error.find("did not answer in time"), std::string::npos) << c.where << ": " << r.error;
        // The whole answer would take 12 s or more.
        EXPECT_LT(took, 3.0) << c.where;
    }
}

class ConfigFetchServiceTest : public test::EngineTest {};

// Closing the game while the server trickles its headers: the service goes at once, without
// waiting out the fetch's deadline, and its completion is never heard.
TEST_F(ConfigFetchServiceTest, ClosingDuringAStuckFetchWaitsForNoNetworkThread) {
    test::RawLoopbackServer server;
    server.answerWith([](RawConnection& c) {
        // Up to 600 bytes at 0.1 s each, a minute in all, and never a line end, so the client
        // stays inside the status line for the whole test.
        for (int i = 0; i < 600 && c.send("X") && c.pause(100ms); ++i) {
        }
    });
    RemoteConfigOptions options;
    options.url = server.url();
    // As long as the trickle, so neither the deadline nor the server can end the fetch within the
    // second allowed below.
    options.timeoutSeconds = 60;
    options.cacheFile = std::filesystem::temp_directory_path() / "sn-fetch-never-written.json";
    auto config = std::make_unique<RemoteConfig>(options, engine->mainThread(), engine->app());
    bool heard = false;
    config->addFetchCompletedListener([&](const ConfigResponse&) { heard = true; });
    config->fetchConfigs({}, {});
    // Waits up to 2 s for the request to reach the server; closing any sooner could test a fetch
    // that had not begun.
    for (int i = 0; i < 200 && server.requests() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.requests(), 1);

    const auto start = Clock::now();
    // Destroys the service on this thread, so the time measured includes any wait for its network
    // thread.
    config.reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
    // Runs the main-thread queue once more, so a completion posted during the closing would be
    // heard here.
    frame();
    EXPECT_FALSE(heard);
    EXPECT_FALSE(std::filesystem::exists(options.cacheFile));
}

} // namespace

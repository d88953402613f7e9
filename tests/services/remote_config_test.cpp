#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "engine/core/log.h"
#include "services/remoteconfig/config_source.h"
#include "services/remoteconfig/remote_config.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace svc::remoteconfig;
namespace fs = std::filesystem;

const char* kGood = R"({"GameplayAdsDealy": 30, "AdBanner": true, "privacyLink": "https://example.com/p"})";

// A configuration server on the loopback interface, for the length of one test.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            lastQuery = req.params;
            res.set_content(kGood, "application/json");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content(kGood, "application/json");
        });
        server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                // A byte every 0.2 s: no single read times out, the whole answer does.
                for (int i = 0; i < 10 && sink.is_writable(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    if (!sink.write(" ", 1)) return false;
                }
                sink.done();
                return true;
            });
        });
        server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(kGood, "application/json"); // a good body does not save an error status
        });
        server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not json</html>", "text/html");
        });
        server.Get("/wrong-type", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"GameplayAdsDealy": "eighty", "AdBanner": true, "rateUsLink": null,
                                "privacyLink": "https://example.com/p"})",
                            "application/json");
        });
        // The bad value's quote is cut through a two-byte character.
        server.Get("/long-wrong-type", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "a";
            for (int i = 0; i < 60; ++i)
                text += "\u00e9";
            res.set_content(R"({"GameplayAdsDealy": ")" + text + R"(", "AdBanner": true})",
                            "application/json");
        });
        server.Get("/nested", [](const httplib::Request&, httplib::Response& res) {
            // A key of the server's own, quoted in the warning: on one line, and briefly.
            res.set_content(R"({"AdBanner": {"on": true}, "GameplayAdsDealy": 45, "x\n)" +
                                std::string(5000, 'x') + R"(": [1]})",
                            "application/json");
        });
        server.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"([{"GameplayAdsDealy": 45}])", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Bounded: the listening thread is up within moments.
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::multimap<std::string, std::string> query() {
        std::lock_guard lock(mutex);
        return lastQuery;
    }

    httplib::Server server;
    std::mutex mutex;
    std::multimap<std::string, std::string> lastQuery; // written on the server's threads
    int port = 0;
    std::thread thread;
};

class RemoteConfigTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/services/data"; }
    void SetUp() override {
        test::EngineTest::SetUp();
        dataDir =
            fs::temp_directory_path() / ("sn-remote-config-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        fs::remove_all(dataDir);
    }

    std::unique_ptr<RemoteConfig> make(const std::string& url) {
        RemoteConfigOptions o;
        o.url = url;
        o.timeoutSeconds = 0.5;
        o.schema = {{"GameplayAdsDealy", ValueType::Int}, {"AdBanner", ValueType::Bool}};
        o.cacheFile = dataDir / "cache.json";
        return std::make_unique<RemoteConfig>(o, engine->mainThread(), engine->app());
    }

    // One fetch, completed on the main thread as the game sees it.
    ConfigResponse fetch(RemoteConfig& config, const Attributes& user = {}, const Attributes& app = {}) {
        std::vector<ConfigResponse> heard;
        const std::thread::id main = std::this_thread::get_id();
        int id = config.addFetchCompletedListener([&](const ConfigResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            heard.push_back(r);
        });
        config.fetchConfigs(user, app);
        EXPECT_TRUE(heard.empty()) << "the fetch completes in a later frame, not inside the call";
        EXPECT_TRUE(config.waitForFetches());
        frame();
        config.removeFetchCompletedListener(id);
        EXPECT_EQ(heard.size(), 1u);
        return heard.empty() ? ConfigResponse{} : heard.front();
    }

    fs::path dataDir;
    LoopbackServer server;
};

TEST_F(RemoteConfigTest, ARemoteFetchGivesItsValuesAndSendsTheAttributes) {
    auto config = make(server.url("/config"));
    EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy", 80), 80) << "defaults before the first fetch";
    ConfigResponse r = fetch(*config, {{"player", "p1"}}, {{"build", "dev"}});
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(int(r.requestOrigin), 2);
    EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy"), 30);
    EXPECT_TRUE(config->appConfig().getBool("AdBanner"));
    EXPECT_EQ(config->appConfig().getString("privacyLink"), "https://example.com/p");
    EXPECT_EQ(config->appConfig().getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(config->appConfig().getBool("privacyLink")) << "a value of another type gives the default";
    const auto query = server.query();
    EXPECT_EQ(query.count("user.player"), 1u);
    ASSERT_EQ(query.count("app.build"), 1u);
    EXPECT_EQ(query.find("app.build")->second, "dev");
    EXPECT_TRUE(fs::exists(dataDir / "cache.json"));
    EXPECT_FALSE(fs::exists(dataDir / "cache.json.tmp"));
}

// Every way a fetch can fail falls back to the cache when there is one, else to the defaults, and
// says why in the log.
TEST_F(RemoteConfigTest, FailedFetchesFallBackToTheCacheOrTheDefaults) {
    // A pipe would never end (or never answer); a file past the cap is not read whole.
    const fs::path pipe = dataDir / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path large = dataDir / "large.json";
    std::ofstream(large) << "{\"pad\": \"" << std::string(kMaxConfigBytes, 'x') << "\"}";
    struct Case {
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {server.url("/slow"), "did not answer in time"},
        {server.url("/trickle"), "did not answer in time"},
        {server.url("/error"), "HTTP 500"},
        {server.url("/garbage"), "not JSON"},
        {server.url("/array"), "not a JSON object"},
        {"http://127.0.0.1:1/config", "no connection"},
        {"ftp://example.com/config", "only http, https and file"},
        {"file:///no/such/config.json", "the file cannot be read"},
        {"file://" + pipe.string(), "the file is not a regular file"},
        {"file://" + large.string(), "the file is larger than 1 MiB"},
    };
    for (bool cached : {false, true}) {
        if (cached) fetch(*make(server.url("/config")));
        for (const Case& c : cases) {
            eng::Log::clearCapture();
            auto config = make(c.url);
            ConfigResponse r = fetch(*config);
            EXPECT_EQ(r.status, ConfigRequestStatus::Failed) << c.url;
            EXPECT_EQ(r.requestOrigin, cached ? ConfigOrigin::Cached : ConfigOrigin::Default) << c.url;
            EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy"), cached ? 30 : 0) << c.url;
            EXPECT_TRUE(eng::Log::contains(c.reason)) << c.url << " should log: " << c.reason;
            EXPECT_TRUE(eng::Log::contains(cached ? "using the cached configuration" : "using the defaults"));
        }
    }
}

// Each key stands alone, as each typed getter reads its own: a bad value costs that key its
// default (said in the log, by name), the rest is used and it is what the cache keeps.
TEST_F(RemoteConfigTest, ABadValueCostsOnlyItsOwnKey) {
    struct Case {
        const char* path;
        int delay;   // GameplayAdsDealy as read, 80 being the getter's default
        bool banner; // AdBanner as read, false being the default
        std::vector<const char*> warnings;
    };
    const Case cases[] = {
        {"/wrong-type", 80, true, {"\"GameplayAdsDealy\" should be an integer", "\"rateUsLink\" holds null"}},
        {"/nested", 45, false, {"\"AdBanner\" holds object"}},
        {"/long-wrong-type", 80, true, {"\"GameplayAdsDealy\" should be an integer, not \"a\u00e9"}},
    };
    for (const Case& c : cases) {
        eng::Log::clearCapture();
        auto config = make(server.url(c.path));
        ConfigResponse r = fetch(*config);
        EXPECT_EQ(r.status, ConfigRequestStatus::Success) << c.path;
        EXPECT_EQ(r.requestOrigin, ConfigOrigin::Remote) << c.path;
        EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy", 80), c.delay) << c.path;
        EXPECT_EQ(config->appConfig().getBool("AdBanner"), c.banner) << c.path;
        for (const char* warning : c.warnings)
            EXPECT_TRUE(eng::Log::contains(warning)) << c.path << " should log: " << warning;
        EXPECT_TRUE(eng::Log::contains("that key keeps its default")) << c.path;
        for (const eng::LogLine& line : eng::Log::capture())
            EXPECT_LT(line.text.size(), 300u) << c.path;

        // Offline next time: the cache gives back exactly what was used.
        auto later = make(server.url("/error"));
        EXPECT_EQ(fetch(*later).requestOrigin, ConfigOrigin::Cached) << c.path;
        EXPECT_EQ(later->appConfig().values(), config->appConfig().values()) << c.path;
    }
}

TEST_F(RemoteConfigTest, AHalfWrittenCacheIsReportedAndNeverUsed) {
    fetch(*make(server.url("/config")));
    const std::string whole = [&] {
        std::ifstream in(dataDir / "cache.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(dataDir / "cache.json", std::ios::trunc) << whole.substr(0, whole.size() / 2);
    eng::Log::clearCapture();
    auto config = make(server.url("/error"));
    ConfigResponse r = fetch(*config);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy"), 0);
    EXPECT_TRUE(eng::Log::contains("cache.json cannot be used"));
    // The next good fetch replaces it.
    EXPECT_EQ(fetch(*make(server.url("/config"))).requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(fetch(*make(server.url("/error"))).requestOrigin, ConfigOrigin::Cached);
}

TEST_F(RemoteConfigTest, OfflineEveryFetchFailsAsANetworkFailure) {
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    for (const std::string& url : {server.url("/config"), std::string("file:data/config.json")}) {
        eng::Log::clearCapture();
        ConfigResponse r = fetch(*make(url));
        EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default) << url;
        EXPECT_TRUE(eng::Log::contains("the device is offline")) << url;
    }
    EXPECT_TRUE(server.query().empty()) << "nothing reached the server";
}

TEST_F(RemoteConfigTest, FileAddressesReadUnderTheAssetsOrAtAnAbsolutePath) {
    auto relative = make("file:data/config.json");
    EXPECT_EQ(fetch(*relative).requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(relative->appConfig().getInt("GameplayAdsDealy"), 45);
    auto absolute = make("file://" + (fs::path(assetsDir()) / "data/config.json").string());
    EXPECT_EQ(fetch(*absolute).requestOrigin, ConfigOrigin::Remote);
}

// A key and a certificate naming `altName` ("IP:127.0.0.1", "DNS:..."), signed by `issuer`, or by
// itself when there is none.
struct TestCertificate {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();

    TestCertificate(const char* altName, const TestCertificate* issuer, bool authority) {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), authority ? 1 : 2);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const char* common = authority ? "test authority" : "127.0.0.1";
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer->cert) : name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer ? issuer->cert : cert, cert, nullptr, nullptr, 0);
        const std::pair<int, const char*> extensions[] = {
            {NID_basic_constraints, authority ? "critical,CA:TRUE" : "CA:FALSE"},
            {NID_key_usage, authority ? "critical,keyCertSign" : "critical,digitalSignature,keyEncipherment"},
            {NID_subject_alt_name, altName},
        };
        for (const auto& [nid, value] : extensions) {
            if (!value) continue;
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(cert, issuer ? issuer->key : key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    void writePem(const fs::path& file) const {
        FILE* out = std::fopen(file.c_str(), "w");
        PEM_write_X509(out, cert);
        std::fclose(out);
    }
};

// The system's authorities, or the file of them that SSL_CERT_FILE names, for one test.
class TrustedAuthorities {
public:
    explicit TrustedAuthorities(const fs::path& file) {
        if (const char* old = std::getenv("SSL_CERT_FILE")) old_ = old;
        ::setenv("SSL_CERT_FILE", file.c_str(), 1);
    }
    ~TrustedAuthorities() {
        if (old_)
            ::setenv("SSL_CERT_FILE", old_->c_str(), 1);
        else
            ::unsetenv("SSL_CERT_FILE");
    }

private:
    std::optional<std::string> old_;
};

// https with the certificate checked: one that a trusted authority signed for this address is
// read; one that names another host, or that no authority signed, is refused before anything is
// asked of the server.
TEST_F(RemoteConfigTest, HttpsReadsOnlyFromAServerWhoseCertificateIsTrustedForItsAddress) {
    const TestCertificate authority(nullptr, nullptr, true);
    authority.writePem(dataDir / "authority.pem");
    const TrustedAuthorities trusted(dataDir / "authority.pem");
    const TestCertificate forThisAddress("IP:127.0.0.1", &authority, false);
    const TestCertificate forAnotherHost("DNS:config.example.com", &authority, false);
    const TestCertificate selfSigned("IP:127.0.0.1", nullptr, false);
    const struct {
        const char* name;
        const TestCertificate& certificate;
        bool trusted;
    } cases[] = {{"signed for 127.0.0.1", forThisAddress, true},
                 {"signed for another host", forAnotherHost, false},
                 {"signed by no authority", selfSigned, false}};
    for (const auto& c : cases) {
        httplib::SSLServer tls(c.certificate.cert, c.certificate.key);
        ASSERT_TRUE(tls.is_valid()) << c.name;
        std::atomic<bool> served = false;
        tls.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
            served = true;
            res.set_content(kGood, "application/json");
        });
        const int port = tls.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { tls.listen_after_bind(); });
        for (int i = 0; i < 500 && !tls.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        eng::Log::clearCapture();
        auto config = make("https://127.0.0.1:" + std::to_string(port) + "/config");
        ConfigResponse r = fetch(*config);
        tls.stop();
        thread.join();
        EXPECT_EQ(r.requestOrigin == ConfigOrigin::Remote, c.trusted) << c.name;
        EXPECT_EQ(served, c.trusted) << c.name;
        if (c.trusted)
            EXPECT_EQ(config->appConfig().getInt("GameplayAdsDealy"), 30);
        else
            EXPECT_TRUE(eng::Log::contains("certificate cannot be trusted")) << c.name;
    }
}

TEST_F(RemoteConfigTest, LogLinesShowNoQueryOrCredentials) {
    EXPECT_EQ(describeUrl("https://user:secret@config.example.com/v1/config?key=abc#x"),
              "https://config.example.com/v1/config");
    eng::Log::clearCapture();
    fetch(*make(server.url("/error?token=hunter2")));
    EXPECT_FALSE(eng::Log::contains("hunter2"));
}

TEST_F(RemoteConfigTest, ACompletionAfterTheServiceIsGoneIsDropped) {
    auto config = make(server.url("/config"));
    bool heard = false;
    config->addFetchCompletedListener([&](const ConfigResponse&) { heard = true; });
    config->fetchConfigs({}, {});
    config->waitForFetches();
    config.reset();
    frame();
    EXPECT_FALSE(heard);
}

} // namespace

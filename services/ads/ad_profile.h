#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace svc::ads {

// How the simulated network answers for one ad unit.
struct AdUnitBehaviour {
    bool fill = true;               // false: every load fails with failureCode
    int failFirst = 0;              // the first N loads fail with failureCode, later ones follow fill
    double latency = 0.5;           // seconds from a load request to its answer
    std::string failureCode;        // the network's name for the load error; empty: its no-fill code
    std::string displayFailureCode; // set: showing fails with this code
    double revenue = 0.001;         // US dollars paid per impression
    std::string networkName = "Simulated Network";
    std::string creative = "textures/test_advert.png";
    float seconds = 5; // how long a full-screen advert runs before it can be closed
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    // Banners and medium rectangles: a shown one loads a new advert this often (0: never), and a
    // failed load is tried again after retrySeconds, twice as long after each failure in a row
    // (at most kMaxRetrySeconds), as the networks' own SDKs do.
    double refreshSeconds = 30;
    double retrySeconds = 5;

    // Whether the load with this number (0 for the first) fails.
    bool loadFails(int attempt) const { return !fill || attempt < failFirst; }
    // The wait before the next try after `failures` failed loads in a row (1 or more).
    double retryDelay(int failures) const;
};

inline constexpr double kMaxRetrySeconds = 300;
// A profile's texts are copied into every advert event and analytics line: both are bounded.
inline constexpr std::size_t kMaxAdProfileBytes = 64 * 1024;
inline constexpr std::size_t kMaxAdProfileText = 200;

struct AdapterProfile {
    std::string className;
    bool ready = true;
    std::string description;
};

struct NetworkProfile {
    double initLatency = 0.2;
    AdUnitBehaviour defaults;
    std::map<std::string, AdUnitBehaviour, std::less<>> adUnits;
    std::vector<AdapterProfile> adapters; // reported at initialisation (the AdMob-style network)
    // As a real network, an ad unit the account does not have (or an empty identifier) fails every
    // load as an invalid request; "anyAdUnit": true serves every unit it does not list by the
    // defaults (a test's profile that does not care which units the game asks for).
    bool anyAdUnit = false;

    // How the unit answers: its own entry, else the defaults.
    const AdUnitBehaviour& unit(std::string_view adUnitId) const;
    // Whether the network serves the unit at all.
    bool knows(std::string_view adUnitId) const;
};

// The test-mode behaviour of both simulated ad networks, read from a JSON profile:
//   { "max":   { "initLatency": 0.2, "default": { ... }, "adUnits": { "UNIT": { ... } } },
//     "admob": { "initLatency": 0.2, "adapters": [ { "className": "...", "ready": true,
//                "description": "..." } ], "default": { ... }, "adUnits": { ... } } }
// with the fields of AdUnitBehaviour in "default" and per ad unit (a unit's fields override the
// defaults), and "anyAdUnit": true on a network that serves units it does not list. Unknown fields,
// wrong types, numbers out of range, unknown error-code names, texts longer than kMaxAdProfileText
// and a profile larger than kMaxAdProfileBytes are errors.
struct AdProfile {
    NetworkProfile max;
    NetworkProfile admob;

    // What a network does when its profile could not be read: it initialises and fills nothing.
    static AdProfile noFill();
};

std::variant<AdProfile, std::string> parseAdProfile(std::string_view text);

} // namespace svc::ads

/*
 * Turns a JSON test profile into the answers two simulated ad networks give, and looks those
 * answers up per ad unit. parseAdProfile seeds built-in values, then readNetwork and readBehaviour
 * overwrite the fields the text names, checking them with small helpers. A failed check throws
 * Bad, which parseAdProfile turns into the returned message, so a half-filled profile never
 * reaches the caller.
 */
#include "services/ads/ad_profile.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "services/ads/max_types.h"
#include "services/ads/mobile_ads_types.h"

namespace svc::ads {

// Doubles once per failure after the first, up to the cap: with retrySeconds 5, failures 1, 2 and
// 3 wait 5, 10 and 20 seconds, and the seventh reaches 320, cut to 300.
double AdUnitBehaviour::retryDelay(int failures) const {
    double delay = retrySeconds;
    for (int i = 1; i < failures && delay < kMaxRetrySeconds; ++i)
        delay *= 2;
    return std::min(delay, kMaxRetrySeconds);
}

const AdUnitBehaviour& NetworkProfile::unit(std::string_view adUnitId) const {
    auto it = adUnits.find(adUnitId);
    return it == adUnits.end() ? defaults : it->second;
}

bool NetworkProfile::knows(std::string_view adUnitId) const {
    // An empty identifier is refused before anyAdUnit is looked at, so even a network that serves
    // unlisted units rejects it.
    return !adUnitId.empty() && (anyAdUnit || adUnits.find(adUnitId) != adUnits.end());
}

AdProfile AdProfile::noFill() {
    AdProfile p;
    for (NetworkProfile* n : {&p.max, &p.admob}) {
        // Changing the defaults is enough: adUnits is empty here, so unit() falls back to them for
        // every identifier.
        n->defaults.fill = false;
        n->defaults.latency = 0;
        n->anyAdUnit = true; // every load answers "no fill", whichever unit it asks for
    }
    p.admob.adapters.push_back({"SimulatedMobileAdsAdapter", true, "Ready (no profile: nothing fills)"});
    return p;
}

namespace {

using Json = nlohmann::json;

struct Bad {
    std::string message;
};

// Hands j back so that a check and a read fit in one expression. The caller computes ok before the
// call, so that condition must itself cope with a wrong type, as the revenue check does by testing
// is_number() first.
const Json& expect(const Json& j, bool ok, const std::string& where, const char* what) {
    if (!ok) throw Bad{where + " should be " + what};
    return j;
}

// A whole number in [min, max], read without wrapping: the JSON library holds it in 64 bits.
int wholeNumber(const Json& v, long long min, long long max, const std::string& at) {
    bool fits = false;
    // Only max is compared here, which is enough because the callers pass a min of 0 or below.
    // With the int maximum as max, 3000000000 is refused instead of wrapping; 2.0 is a
    // floating-point value and fits neither branch.
    if (v.is_number_unsigned()) // also an integer to the library: tested first, as it may not fit
        fits = v.get<unsigned long long>() <= static_cast<unsigned long long>(max);
    else if (v.is_number_integer())
        fits = v.get<long long>() >= min && v.get<long long>() <= max;
    if (!fits)
        throw Bad{at + " should be a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max)};
    return static_cast<int>(v.get<long long>());
}

double secondsIn(const Json& v, double min, double max, const std::string& at) {
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
        char range[64];
        std::snprintf(range, sizeof range, " should be seconds from %g to %g", min, max);
        throw Bad{at + range};
    }
    return v.get<double>();
}

std::string shortText(const Json& v, const std::string& at, const char* what) {
    expect(v, v.is_string(), at, what);
    std::string s = v.get<std::string>();
    if (s.size() > kMaxAdProfileText)
        throw Bad{at + " is longer than " + std::to_string(kMaxAdProfileText) + " characters"};
    return s;
}

// Changes b in place, so a field the object leaves out keeps what b held before the call. isMax
// picks the error-code table that names are checked against.
void readBehaviour(const Json& j, AdUnitBehaviour& b, const std::string& where, bool isMax) {
    expect(j, j.is_object(), where, "an object");
    for (const auto& [key, v] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "fill")
            b.fill = expect(v, v.is_boolean(), at, "true or false").get<bool>();
        else if (key == "failFirst")
            b.failFirst = wholeNumber(v, 0, std::numeric_limits<int>::max(), at);
        else if (key == "latency")
            b.latency = secondsIn(v, 0, 600, at);
        else if (key == "failureCode" || key == "displayFailureCode") {
            const std::string name = shortText(v, at, "an error code name");
            const bool known =
                isMax ? maxErrorCodeFromName(name).has_value() : adErrorCodeFromName(name).has_value();
            if (!known) throw Bad{at + ": \"" + name + "\" is not an error code of this network"};
            (key == "failureCode" ? b.failureCode : b.displayFailureCode) = name;
        } else if (key == "revenue")
            b.revenue = expect(v, v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1000, at,
                               "a revenue from 0 to 1000")
                            .get<double>();
        else if (key == "network")
            b.networkName = shortText(v, at, "a text");
        else if (key == "creative")
            b.creative = shortText(v, at, "an image under the assets folder");
        else if (key == "seconds")
            b.seconds = static_cast<float>(secondsIn(v, 0, 120, at));
        else if (key == "rewardLabel")
            b.rewardLabel = shortText(v, at, "a text");
        else if (key == "rewardAmount")
            b.rewardAmount =
                wholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), at);
        else if (key == "refreshSeconds") {
            b.refreshSeconds = secondsIn(v, 0, 600, at);
            // Leaves two allowed stretches, 0 and 1 to 600: a value such as 0.5 passes secondsIn
            // and is refused here.
            if (b.refreshSeconds > 0 && b.refreshSeconds < 1)
                throw Bad{at + " should be 0 (never) or 1 or more"};
        } else if (key == "retrySeconds")
            b.retrySeconds = secondsIn(v, 0.1, kMaxRetrySeconds, at);
        else
            throw Bad{at + " is not a field of an ad unit"};
    }
}

void readNetwork(const Json& j, NetworkProfile& n, const std::string& where, bool isMax) {
    expect(j, j.is_object(), where, "an object");
    // The defaults first, so that every ad unit starts from them whatever the order in the file.
    if (j.contains("default")) readBehaviour(j["default"], n.defaults, where + ".default", isMax);
    for (const auto& [key, v] : j.items()) {
        const std::string at = where + "." + key;
        // Already read above; without this skip it would end in the unknown-field error.
        if (key == "default") continue;
        if (key == "initLatency")
            n.initLatency = secondsIn(v, 0, 600, at);
        else if (key == "anyAdUnit")
            n.anyAdUnit = expect(v, v.is_boolean(), at, "true or false").get<bool>();
        else if (key == "adUnits") {
            expect(v, v.is_object(), at, "an object of ad unit identifiers");
            for (const auto& [id, unit] : v.items()) {
                // Starts from a copy of the defaults: with a default latency of 2 and a unit
                // holding only "fill": false, the unit gets latency 2 and no fill.
                AdUnitBehaviour b = n.defaults;
                readBehaviour(unit, b, at + "[" + id + "]", isMax);
                n.adUnits[id] = std::move(b);
            }
        } else if (key == "adapters" && !isMax) {
            expect(v, v.is_array(), at, "a list");
            // Drops the adapter parseAdProfile put in, so the list in the text replaces it; an
            // empty list leaves none.
            n.adapters.clear();
            for (const Json& a : v) {
                // The key is tested before it is indexed, because operator[] on a const JSON
                // object must not be given a missing key.
                expect(a, a.is_object() && a.contains("className") && a["className"].is_string(), at,
                       "a list of objects with a \"className\"");
                AdapterProfile adapter;
                adapter.className = shortText(a["className"], at + ".className", "a text");
                for (const auto& [field, value] : a.items()) {
                    if (field == "className") continue;
                    if (field == "ready")
                        adapter.ready =
                            expect(value, value.is_boolean(), at + ".ready", "true or false").get<bool>();
                    else if (field == "description")
                        adapter.description = shortText(value, at + ".description", "a text");
                    else
                        throw Bad{at + "." + field + " is not a field of an adapter"};
                }
                n.adapters.push_back(std::move(adapter));
            }
        } else
            throw Bad{at + " is not a field of a network"};
    }
}

} // namespace

// Gives the profile or a message saying what is wrong. An empty object is accepted and yields two
// networks that know no ad unit.
std::variant<AdProfile, std::string> parseAdProfile(std::string_view text) {
    if (text.size() > kMaxAdProfileBytes)
        return "it is larger than " + std::to_string(kMaxAdProfileBytes / 1024) + " KiB";
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return std::string("it is not JSON");
    AdProfile profile;
    // Set before the text is read, so a "default" there can override it and listed units inherit
    // the result.
    profile.admob.defaults.refreshSeconds = 60; // the second network's own refresh rate
    profile.admob.adapters.push_back({"SimulatedMobileAdsAdapter", true, "Ready"});
    try {
        expect(doc, doc.is_object(), "the profile", "an object");
        for (const auto& [key, v] : doc.items()) {
            if (key == "max")
                readNetwork(v, profile.max, key, true);
            else if (key == "admob")
                readNetwork(v, profile.admob, key, false);
            else
                throw Bad{key + " is not a network of the profile (max, admob)"};
        }
    } catch (const Bad& bad) {
        return bad.message;
    } catch (const nlohmann::json::exception& e) {
        return std::string(e.what());
    }
    return profile;
}

} // namespace svc::ads

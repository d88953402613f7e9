#include "services/ads/ad_profile.h"

#include <nlohmann/json.hpp>

#include "services/ads/max_types.h"
#include "services/ads/mobile_ads_types.h"

namespace svc::ads {

const AdUnitBehaviour& NetworkProfile::unit(std::string_view adUnitId) const {
    auto it = adUnits.find(adUnitId);
    return it == adUnits.end() ? defaults : it->second;
}

AdProfile AdProfile::noFill() {
    AdProfile p;
    for (NetworkProfile* n : {&p.max, &p.admob}) {
        n->defaults.fill = false;
        n->defaults.latency = 0;
    }
    p.admob.adapters.push_back({"SimulatedMobileAdsAdapter", true, "Ready (no profile: nothing fills)"});
    return p;
}

namespace {

using Json = nlohmann::json;

struct Bad {
    std::string message;
};

const Json& expect(const Json& j, bool ok, const std::string& where, const char* what) {
    if (!ok) throw Bad{where + " should be " + what};
    return j;
}

void readBehaviour(const Json& j, AdUnitBehaviour& b, const std::string& where, bool isMax) {
    expect(j, j.is_object(), where, "an object");
    for (const auto& [key, v] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "fill")
            b.fill = expect(v, v.is_boolean(), at, "true or false").get<bool>();
        else if (key == "failFirst")
            b.failFirst =
                expect(v, v.is_number_integer() && v.get<int>() >= 0, at, "a whole number, 0 or more")
                    .get<int>();
        else if (key == "latency")
            b.latency = expect(v, v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 600, at,
                               "seconds from 0 to 600")
                            .get<double>();
        else if (key == "failureCode" || key == "displayFailureCode") {
            const std::string name = expect(v, v.is_string(), at, "an error code name").get<std::string>();
            const bool known =
                isMax ? maxErrorCodeFromName(name).has_value() : adErrorCodeFromName(name).has_value();
            if (!known) throw Bad{at + ": \"" + name + "\" is not an error code of this network"};
            (key == "failureCode" ? b.failureCode : b.displayFailureCode) = name;
        } else if (key == "revenue")
            b.revenue =
                expect(v, v.is_number() && v.get<double>() >= 0, at, "a revenue of 0 or more").get<double>();
        else if (key == "network")
            b.networkName = expect(v, v.is_string(), at, "a text").get<std::string>();
        else if (key == "creative")
            b.creative = expect(v, v.is_string(), at, "an image under the assets folder").get<std::string>();
        else if (key == "seconds")
            b.seconds = expect(v, v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 120, at,
                               "seconds from 0 to 120")
                            .get<float>();
        else if (key == "rewardLabel")
            b.rewardLabel = expect(v, v.is_string(), at, "a text").get<std::string>();
        else if (key == "rewardAmount")
            b.rewardAmount = expect(v, v.is_number_integer(), at, "a whole number").get<int>();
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
        if (key == "default") continue;
        if (key == "initLatency")
            n.initLatency = expect(v, v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 600, at,
                                   "seconds from 0 to 600")
                                .get<double>();
        else if (key == "adUnits") {
            expect(v, v.is_object(), at, "an object of ad unit identifiers");
            for (const auto& [id, unit] : v.items()) {
                AdUnitBehaviour b = n.defaults;
                readBehaviour(unit, b, at + "[" + id + "]", isMax);
                n.adUnits[id] = std::move(b);
            }
        } else if (key == "adapters" && !isMax) {
            expect(v, v.is_array(), at, "a list");
            n.adapters.clear();
            for (const Json& a : v) {
                expect(a, a.is_object() && a.contains("className") && a["className"].is_string(), at,
                       "a list of objects with a \"className\"");
                AdapterProfile adapter;
                adapter.className = a["className"].get<std::string>();
                for (const auto& [field, value] : a.items()) {
                    if (field == "className") continue;
                    if (field == "ready")
                        adapter.ready =
                            expect(value, value.is_boolean(), at + ".ready", "true or false").get<bool>();
                    else if (field == "description")
                        adapter.description = expect(value, value.is_string(), at + ".description", "a text")
                                                  .get<std::string>();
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

std::variant<AdProfile, std::string> parseAdProfile(std::string_view text) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return std::string("it is not JSON");
    AdProfile profile;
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

/*
 * Turns a JSON settings text into the store links and hands out one shared copy: get() reads the
 * asset and passes it to parse(), whose exceptions it catches and logs.
 */
#include "game/Major Scripts/StoreLinks.h"

#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/json_reading.h"
#include "engine/core/log.h"

StoreLinks StoreLinks::parse(const std::string& text) {
    const nlohmann::json doc = eng::parseDataJson(text, kAsset);
    if (!doc.is_object()) throw std::runtime_error(std::string(kAsset) + " should hold an object");
    StoreLinks links;
    auto read = [&doc](const char* key, std::string& field) {
        auto it = doc.find(key);
        // An absent key leaves its field empty; a key holding something other than text, null
        // included, throws.
        if (it == doc.end()) return;
        if (!it->is_string()) throw std::runtime_error(std::string("store link ") + key + " should be text");
        field = it->get<std::string>();
    };
    read("crossPromotionUrl", links.crossPromotionUrl);
    read("feedbackEmail", links.feedbackEmail);
    read("shareStoreLink", links.shareStoreLink);
    return links;
}

const StoreLinks& StoreLinks::get() {
    // The static is filled once, so blank links after a failure stay blank until the game
    // restarts.
    static const StoreLinks links = [] {
        try {
            return parse(eng::Assets::readText(kAsset));
        } catch (const std::exception& e) {
            eng::Log::warning(std::string("Store links cannot be read, the store buttons open nothing: ") + e.what());
            return StoreLinks{};
        }
    }();
    return links;
}

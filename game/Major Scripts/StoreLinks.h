#pragma once

#include <string>

// The game's own store addresses, set per build in assets/data/store_links.json:
//   { "crossPromotionUrl": "...", "feedbackEmail": "...", "shareStoreLink": "..." }
// Read once, on first use. A missing or damaged file leaves the addresses empty, with a warning;
// an empty address opens nothing.
struct StoreLinks {
    std::string crossPromotionUrl;
    std::string feedbackEmail;
    std::string shareStoreLink;

    static constexpr const char* kAsset = "data/store_links.json";

    static const StoreLinks& get();
    // The links in a settings text; throws with a message naming the fault.
    static StoreLinks parse(const std::string& text);
};

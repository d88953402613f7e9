#pragma once

#include <string_view>

namespace svc::ads {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

// The format as ad-info records name it: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
std::string_view adFormatLabel(AdFormat format);
// The format in words for the caption of a test advert: "Interstitial".
std::string_view adFormatTitle(AdFormat format);
inline bool isFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

} // namespace svc::ads

/*
 * Maps an ad format to its two spellings, one for ad-info records and one for captions.
 */
#include "services/ads/ad_format.h"

namespace svc::ads {

std::string_view adFormatLabel(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::MRec:
        return "MREC";
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::AppOpen:
        // Leaves the switch for the final return, which also answers for a value outside the
        // enumeration, so the function has a result on every path.
        break;
    }
    return "APPOPEN";
}

std::string_view adFormatTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::MRec:
        return "Medium rectangle";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::AppOpen:
        break;
    }
    return "App open";
}

} // namespace svc::ads

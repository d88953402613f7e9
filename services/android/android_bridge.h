#pragma once

#include <string>

namespace svc::android {

// The phone's activities that the rating screen starts: a feedback mail, a text shared through
// the system's chooser and the Wi-Fi settings screen. Each returns whether the activity started;
// a failure has no visible effect.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual bool sendEmail(const std::string& address, const std::string& subject,
                           const std::string& body) = 0;
    virtual bool shareText(const std::string& text, const std::string& chooserTitle) = 0;
    virtual bool openWifiSettings() = 0;
};

} // namespace svc::android

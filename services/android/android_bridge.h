#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace svc::android {

// An android.content.Intent as the game builds one: an action, a data URI, a MIME type, extras
// holding a text or an array of texts, and, once wrapped by createChooser, the chooser's title.
struct Intent {
    // The values of the intent class's constants that the game uses.
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* ACTION_SENDTO = "android.intent.action.SENDTO";
    static constexpr const char* EXTRA_EMAIL = "android.intent.extra.EMAIL";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

    using ExtraValue = std::variant<std::string, std::vector<std::string>>;
    struct Extra {
        std::string name;
        ExtraValue value;
        bool operator==(const Extra&) const = default;
    };

    std::string action;
    std::string data;
    std::string type;
    std::vector<Extra> extras;
    std::optional<std::string> chooserTitle;

    Intent() = default;
    explicit Intent(std::string actionName) : action(std::move(actionName)) {}

    Intent& setAction(std::string actionName);
    Intent& setData(std::string uri);
    Intent& setType(std::string mimeType);
    // A later value of the same name replaces the earlier one, whatever its kind.
    Intent& putExtra(std::string_view name, ExtraValue value);
    // The extra's text, or null when it is missing or an array.
    const std::string* textExtra(std::string_view name) const;
    // The extra's array, or null when it is missing or a single text.
    const std::vector<std::string>* textArrayExtra(std::string_view name) const;

    // The intent shown through the system's chooser under `title`.
    static Intent createChooser(Intent target, std::string title);

    bool operator==(const Intent&) const = default;
};

// The settings screens' actions (android.provider.Settings) that the game opens.
struct Settings {
    static constexpr const char* ACTION_WIFI_SETTINGS = "android.settings.WIFI_SETTINGS";
};

// The phone's activities, started on the game's current activity. startActivity returns whether
// an activity took the intent; a failure has no visible effect.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual bool startActivity(const Intent& intent) = 0;
};

} // namespace svc::android

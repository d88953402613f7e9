/*
 * Turns keys and gamepad buttons into text and key names back into keys, using tables indexed by
 * enum value. The two name tables are also handed to EnumNames during static initialisation, which
 * is how scene fields get their spellings. The short aliases sit in a list of their own that
 * keyFromName searches last, and they are not among the names given to EnumNames.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/field_traits.h"

namespace eng {

namespace {

// Entry i names the Key whose value is i, so the order must follow the enum in key.h. Leaving one
// out still compiles: the names after the gap move down by one and the last entry becomes an empty
// string.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Semicolon",
    "Quote",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "BackQuote",
    "AppBack",
};

// Bound to the order of GamepadButton in the same way. Changing a spelling here changes what is
// registered for scene files, not the on-screen labels.
constexpr std::array<std::string_view, kGamepadButtonCount> kPadNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"Shift", Key::LeftShift},  {"Ctrl", Key::LeftControl}, {"Control", Key::LeftControl},
    {"Alt", Key::LeftAlt},      {"Enter", Key::Return},     {"Esc", Key::Escape},
    {"Up", Key::UpArrow},       {"Down", Key::DownArrow},   {"Left", Key::LeftArrow},
    {"Right", Key::RightArrow}, {"Back", Key::AppBack},
};

// Scene files name keys the same way (a key-code field reads "LeftControl").
[[maybe_unused]] const bool keyNamesRegistered = [] {
    std::vector<std::pair<std::string, int>> names;
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        names.emplace_back(kKeyNames[i], static_cast<int>(i));
    EnumNames::add(typeid(Key), std::move(names));
    std::vector<std::pair<std::string, int>> pads;
    for (std::size_t i = 0; i < kPadNames.size(); ++i)
        pads.emplace_back(kPadNames[i], static_cast<int>(i));
    EnumNames::add(typeid(GamepadButton), std::move(pads));
    return true;
}();

} // namespace

// A value past the table, such as Key::Count, reads as "None".
std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

std::optional<Key> keyFromName(std::string_view name) {
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    // Starts at 1 to pass over None, so the text "None" gives nullopt just like an unknown word.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (equalsIgnoreCase(kKeyNames[i], name)) return static_cast<Key>(i);
    for (const auto& alias : kAliases)
        if (equalsIgnoreCase(alias.name, name)) return alias.key;
    return std::nullopt;
}

// The labels follow the enum order too; a value out of range gives an empty text.
std::string_view gamepadButtonLabel(GamepadButton button) {
    constexpr std::array<std::string_view, kGamepadButtonCount> kLabels = {
        "A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right"};
    const auto i = static_cast<std::size_t>(button);
    return i < kLabels.size() ? kLabels[i] : std::string_view{};
}

} // namespace eng

#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace svc {

// Names of an enumeration's values, as an SDK spells them in its error lines.
template <class E, std::size_t N> using NameTable = std::array<std::pair<E, std::string_view>, N>;

template <class E, std::size_t N>
std::string_view nameIn(const NameTable<E, N>& table, E value, std::string_view fallback) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return fallback;
}

template <class E, std::size_t N>
std::optional<E> valueIn(const NameTable<E, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

} // namespace svc

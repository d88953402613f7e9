#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Coin balances stop at the 32-bit limits instead of wrapping round to the other end.
inline std::int32_t saturatedSum(std::int64_t a, std::int64_t b) {
    return std::int32_t(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

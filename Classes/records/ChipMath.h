#pragma once
// Chip sums that cannot wrap: a wallet, a table or the stored account at the largest
// amount stays there when credited, instead of turning into a huge debt.
#include <cstdint>
#include <limits>

inline int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

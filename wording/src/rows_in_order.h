#pragma once

#include <cstddef>

namespace ruvo::wording {

// Whether a table keyed by an enumeration has one row for every value from the first to last,
// in the enumeration's order, so that a look-up is an index.
template <typename Row, std::size_t N, typename Key>
[[nodiscard]] constexpr bool RowsInOrder(const Row (&table)[N], Key Row::*member, Key last) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].*member) != i) {
            return false;
        }
    }
    return static_cast<std::size_t>(last) + 1 == N;
}

}  // namespace ruvo::wording

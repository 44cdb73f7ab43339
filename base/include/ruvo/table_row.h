#pragma once

#include <cstddef>

namespace ruvo {

// The row of a constexpr table whose key member equals `key`; null when no row has it. Tables
// of data stand in for switch statements, and this is their one look-up.
template <typename Row, std::size_t N, typename Key>
[[nodiscard]] constexpr const Row* FindRow(const Row (&table)[N], Key Row::*member, Key key) {
    for (const Row& row : table) {
        if (row.*member == key) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace ruvo

#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

// Tables of data stand in for switch statements: one row per value of an enumeration, in the
// order of its values, so that the row of a value is found by its index. Each table proves at
// compile time that it has exactly one row per value, in order,
//
//     static_assert(HasRowPerValue(kFaultWords, &FaultWords::fault));
//
// so that a value added to the enumeration does not build until its row is written: no look-up
// ever falls back to another row.
namespace ruvo {

namespace detail {

// Enumerations of up to this many values can key a table.
inline constexpr std::size_t kMostTableRows = 256;

// Whether `Value` is one of its enumeration's named values. The compiler spells the template
// argument in the function's signature: a named value by its name, any other as a cast,
// "(Enum)7" (GCC and Clang alike). Were the spelling ever different, every count would come out
// wrong, and every table's check would fail to build rather than pass.
template <auto Value>
constexpr bool IsNamedValue() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view kArgument = "Value = ";
    constexpr std::size_t at = signature.rfind(kArgument);
    return at != std::string_view::npos && signature[at + kArgument.size()] != '(';
}

// The number of named values from 0 up; 0 when they do not follow one another from 0.
template <typename Enum, std::size_t... Index>
constexpr std::size_t CountNamedValues(std::index_sequence<Index...>) {
    constexpr bool named[] = {IsNamedValue<static_cast<Enum>(Index)>()...};
    std::size_t count = 0;
    while (count < sizeof...(Index) && named[count]) {
        ++count;
    }
    for (std::size_t i = count; i < sizeof...(Index); ++i) {
        if (named[i]) {
            return 0;
        }
    }
    return count;
}

}  // namespace detail

// The number of values of an enumeration whose values are 0, 1, 2 and so on.
template <typename Enum>
requires std::is_enum_v<Enum>
inline constexpr std::size_t kValueCount =
    detail::CountNamedValues<Enum>(std::make_index_sequence<detail::kMostTableRows>());

// Whether `table` has one row for each value of its key's enumeration, in the order of the
// values.
template <typename Row, std::size_t N, typename Enum>
[[nodiscard]] constexpr bool HasRowPerValue(const Row (&table)[N], Enum Row::*key) {
    if (N != kValueCount<Enum>) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].*key) != i) {
            return false;
        }
    }
    return true;
}

// The row of `value` in a table that HasRowPerValue.
template <typename Row, std::size_t N, typename Enum>
[[nodiscard]] constexpr const Row& RowOf(const Row (&table)[N], Enum value) {
    return table[static_cast<std::size_t>(value)];
}

}  // namespace ruvo

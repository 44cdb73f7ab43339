#include "ruvo/table_row.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ruvo {
namespace {

enum class Colour { Red, Green, Blue };
enum class Gapped { First, Second, Tenth = 9 };
enum class Single { Only };

struct ColourName {
    Colour colour;
    std::string_view name;
};

constexpr ColourName kNames[] = {
    {Colour::Red, "red"},
    {Colour::Green, "green"},
    {Colour::Blue, "blue"},
};
static_assert(HasRowPerValue(kNames, &ColourName::colour));

// The check counts the enumeration's values itself, so a value with no row (last or not), one
// with two, and rows out of order are all refused.
constexpr ColourName kLastMissing[] = {{Colour::Red, "red"}, {Colour::Green, "green"}};
constexpr ColourName kFirstMissing[] = {{Colour::Green, "green"}, {Colour::Blue, "blue"}};
constexpr ColourName kTwice[] = {
    {Colour::Red, "red"}, {Colour::Green, "green"}, {Colour::Blue, "blue"}, {Colour::Blue, "b"}};
constexpr ColourName kSwapped[] = {
    {Colour::Red, "red"}, {Colour::Blue, "blue"}, {Colour::Green, "green"}};
static_assert(!HasRowPerValue(kLastMissing, &ColourName::colour));
static_assert(!HasRowPerValue(kFirstMissing, &ColourName::colour));
static_assert(!HasRowPerValue(kTwice, &ColourName::colour));
static_assert(!HasRowPerValue(kSwapped, &ColourName::colour));

// Values are counted from 0 up; an enumeration with a gap keys no table.
static_assert(kValueCount<Colour> == 3);
static_assert(kValueCount<Single> == 1);
static_assert(kValueCount<Gapped> == 0);

TEST(TableRowTest, EachValueFindsItsOwnRow) {
    for (const ColourName& row : kNames) {
        EXPECT_EQ(RowOf(kNames, row.colour).name, row.name);
    }
}

}  // namespace
}  // namespace ruvo

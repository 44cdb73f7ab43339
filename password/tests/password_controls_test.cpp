/*
 * Checks the password controls' state machine by replaying presses on a fresh PasswordControls.
 * Each table row runs its presses through Apply, then compares the three flags and the four May...
 * queries with the row's Expected values. A separate test checks the EntryStep each ToggleEntry
 * returns, and that entry and mask are refused once locked.
 */
#include "ruvo/password/password_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruvo::password {
namespace {

// One press of a password control, with the password typed so far where it matters.
enum class Press { Mask, Lock, EntryWithText, EntryEmpty };

struct Expected {
    bool entering, locked, masked;
    // The table rows fill these seven fields by position, so their order here must match the rows'
    // order.
    bool random, mask, entry, lock;  // what the state then allows
};

struct Sequence {
    const char* name;
    std::vector<Press> presses;
    Expected after;
};

// EntryWithText passes false and EntryEmpty passes true as ToggleEntry's second argument, which
// says whether the typed password is empty.
void Apply(PasswordControls& controls, Press press) {
    switch (press) {
        case Press::Mask:
            ToggleMask(controls);
            break;
        case Press::Lock:
            ToggleLock(controls);
            break;
        case Press::EntryWithText:
            ToggleEntry(controls, false);
            break;
        case Press::EntryEmpty:
            ToggleEntry(controls, true);
            break;
    }
}

// For example, "Locked" is one Lock press: entering is false, locked is true, masked stays true,
// and only the lock control may be pressed again.
const Sequence kSequences[] = {
    {"AtStart", {}, {false, false, true, true, true, true, true}},
    {"Entry", {Press::EntryWithText}, {true, false, true, false, true, true, false}},
    {"EntryEndsWithAPassword",
     {Press::EntryEmpty, Press::EntryWithText},
     {false, false, true, true, true, true, true}},
    {"EmptyPasswordKeepsEntry",
     {Press::EntryWithText, Press::EntryEmpty},
     {true, false, true, false, true, true, false}},
    {"MaskToggledDuringEntry",
     {Press::EntryWithText, Press::Mask},
     {true, false, false, false, true, true, false}},
    {"EntryForbidsLocking",
     {Press::EntryWithText, Press::Lock},
     {true, false, true, false, true, true, false}},
    {"Locked", {Press::Lock}, {false, true, true, false, false, false, true}},
    {"LockFreezesMaskAndEntry",
     {Press::Mask, Press::Lock, Press::Mask, Press::EntryWithText},
     {false, true, false, false, false, false, true}},
    {"UnlockRestoresAll", {Press::Lock, Press::Lock}, {false, false, true, true, true, true, true}},
};

class PasswordControlsSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(PasswordControlsSequence, EndsInTheExpectedState) {
    PasswordControls controls;
    for (const Press press : GetParam().presses) {
        Apply(controls, press);
    }
    const Expected& e = GetParam().after;
    EXPECT_EQ(controls.entering, e.entering);
    EXPECT_EQ(controls.locked, e.locked);
    EXPECT_EQ(controls.masked, e.masked);
    EXPECT_EQ(controls.MayDrawRandom(), e.random);
    EXPECT_EQ(controls.MayToggleMask(), e.mask);
    EXPECT_EQ(controls.MayToggleEntry(), e.entry);
    EXPECT_EQ(controls.MayToggleLock(), e.lock);
}

// Each row's name becomes its test's suffix, so names must be unique and valid test-name
// characters.
INSTANTIATE_TEST_SUITE_P(Table, PasswordControlsSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PasswordControls, EntryStepsSayWhatTheWindowHasToDo) {
    PasswordControls controls;
    EXPECT_EQ(ToggleEntry(controls, false), EntryStep::Started);
    // An empty password does not end entry (RefusedEmpty), so the next call, with text, is the one
    // that ends it.
    EXPECT_EQ(ToggleEntry(controls, true), EntryStep::RefusedEmpty);
    EXPECT_EQ(ToggleEntry(controls, false), EntryStep::Ended);
    // This is an ASSERT because the two checks after it only hold once the controls are locked.
    ASSERT_TRUE(ToggleLock(controls));
    EXPECT_EQ(ToggleEntry(controls, false), EntryStep::NotAllowed);
    EXPECT_FALSE(ToggleMask(controls));
}

}  // namespace
}  // namespace ruvo::password

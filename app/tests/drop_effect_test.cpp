#include "ruvo/app/drop_effect.h"

#include <gtest/gtest.h>

namespace ruvo::app {
namespace {

struct EffectCase {
    Qt::KeyboardModifiers keys;
    Qt::DropActions allowed;
    Qt::DropAction expected;
};

constexpr Qt::DropActions kAll = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
constexpr Qt::KeyboardModifiers kNoKeys = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

TEST(DropEffectTest, FollowsTheKeyTable) {
    const EffectCase cases[] = {
        {kNoKeys, kAll, Qt::CopyAction},
        {kNoKeys, Qt::MoveAction | Qt::LinkAction, Qt::MoveAction},
        {kNoKeys, Qt::LinkAction, Qt::LinkAction},
        {kNoKeys, Qt::IgnoreAction, Qt::IgnoreAction},
        {kCtrl, kAll, Qt::CopyAction},
        {kCtrl, Qt::MoveAction | Qt::LinkAction, Qt::IgnoreAction},
        {kShift, kAll, Qt::MoveAction},
        {kShift, Qt::CopyAction | Qt::LinkAction, Qt::IgnoreAction},
        {kCtrlShift, kAll, Qt::IgnoreAction},
        // Other modifiers do not change the choice.
        {Qt::AltModifier, Qt::LinkAction, Qt::LinkAction},
    };
    for (const EffectCase& c : cases) {
        EXPECT_EQ(DropEffectFor(c.keys, c.allowed), c.expected)
            << "keys " << c.keys.toInt() << " allowed " << c.allowed.toInt();
    }
}

}  // namespace
}  // namespace ruvo::app

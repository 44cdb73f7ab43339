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

// Whatever the keys, the answer is a copy or nothing: a move answered to a file manager makes
// it delete the document, even after the window has refused it.
TEST(DropEffectTest, OffersACopyOrNothing) {
    const EffectCase cases[] = {
        {kNoKeys, kAll, Qt::CopyAction},
        {kNoKeys, Qt::CopyAction, Qt::CopyAction},
        {kNoKeys, Qt::MoveAction | Qt::LinkAction, Qt::IgnoreAction},
        {kNoKeys, Qt::LinkAction, Qt::IgnoreAction},
        {kNoKeys, Qt::IgnoreAction, Qt::IgnoreAction},
        {kCtrl, kAll, Qt::CopyAction},
        {kCtrl, Qt::MoveAction | Qt::LinkAction, Qt::IgnoreAction},
        {kShift, kAll, Qt::CopyAction},
        {kShift, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {kShift, Qt::MoveAction, Qt::IgnoreAction},
        {kCtrlShift, kAll, Qt::IgnoreAction},
        // Other modifiers do not change the choice.
        {Qt::AltModifier, kAll, Qt::CopyAction},
        {Qt::AltModifier | kShift, Qt::LinkAction, Qt::IgnoreAction},
    };
    for (const EffectCase& c : cases) {
        EXPECT_EQ(DropEffectFor(c.keys, c.allowed), c.expected)
            << "keys " << c.keys.toInt() << " allowed " << c.allowed.toInt();
    }
}

}  // namespace
}  // namespace ruvo::app

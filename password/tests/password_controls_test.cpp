#include "ruvo/password/password_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ruvo::password {
namespace {

constexpr std::uint32_t kRed = 255;
constexpr std::uint32_t kBlack = 0;
const std::string kDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// The controls as the window lays them out at start, kept in plain fields.
class FakeView : public PasswordControlsView {
public:
    std::string text = kDefaultPassword;
    std::map<PasswordButton, std::string> captions = {
        {PasswordButton::Random, "随机加解密码"},
        {PasswordButton::ShowOrHide, "显示加解密码"},
        {PasswordButton::OwnPassword, "自设加解密码"},
        {PasswordButton::Lock, "锁    定"},
    };
    std::map<PasswordButton, bool> enabled = {
        {PasswordButton::Random, true},
        {PasswordButton::ShowOrHide, true},
        {PasswordButton::OwnPassword, true},
        {PasswordButton::Lock, true},
    };
    bool coverVisible = true;
    bool hintVisible = false;
    std::uint32_t colour = kBlack;
    bool masked = true;
    std::vector<std::pair<std::string, std::string>> warnings;

    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    std::string Caption(PasswordButton b) const override { return captions.at(b); }
    void SetCaption(PasswordButton b, const std::string& c) override { captions[b] = c; }
    void SetButtonEnabled(PasswordButton b, bool e) override { enabled[b] = e; }
    void SetLabelVisible(PasswordLabel l, bool v) override {
        (l == PasswordLabel::Cover ? coverVisible : hintVisible) = v;
    }
    void SetTextColour(std::uint32_t c) override { colour = c; }
    void SetMasked(bool m) override { masked = m; }
    void ShowWarning(const std::string& t, const std::string& title) override {
        warnings.emplace_back(t, title);
    }
};

// One row of the state table: what the captions, buttons, labels and colour show.
struct ButtonState {
    std::string ownCaption;
    std::string lockCaption;
    bool randomEnabled, showEnabled, ownEnabled, lockEnabled;
    bool coverVisible, hintVisible;
    std::uint32_t colour;
    bool operator==(const ButtonState&) const = default;
};

ButtonState StateOf(const FakeView& v) {
    return {v.captions.at(PasswordButton::OwnPassword),
            v.captions.at(PasswordButton::Lock),
            v.enabled.at(PasswordButton::Random),
            v.enabled.at(PasswordButton::ShowOrHide),
            v.enabled.at(PasswordButton::OwnPassword),
            v.enabled.at(PasswordButton::Lock),
            v.coverVisible,
            v.hintVisible,
            v.colour};
}

const ButtonState kNormal{"自设加解密码", "锁    定", true, true, true, true, true, false, kBlack};
const ButtonState kEntry{"保存自设密码", "锁    定", false, true, true, false, false, true, kRed};
const ButtonState kLocked{"自设加解密码", "解    锁", false, false, false,
                          true,           true,       false, kBlack};

TEST(PasswordControls, OwnPasswordEntryEmptiesTheBoxAndEndsOnlyWithText) {
    FakeView view;
    OnOwnPasswordClicked(view);
    EXPECT_EQ(StateOf(view), kEntry);
    EXPECT_EQ(view.text, "");

    OnOwnPasswordClicked(view);  // an empty own password is refused, entry goes on
    EXPECT_EQ(StateOf(view), kEntry);
    ASSERT_EQ(view.warnings.size(), 1u);
    EXPECT_EQ(view.warnings[0].first, "加解密密码不能为空数据");
    EXPECT_EQ(view.warnings[0].second, "错误提示：");

    view.text = " ";  // blanks are a password like any other
    OnOwnPasswordClicked(view);
    EXPECT_EQ(StateOf(view), kNormal);
    EXPECT_EQ(view.text, " ");
    EXPECT_EQ(view.warnings.size(), 1u);
}

TEST(PasswordControls, LockFreezesTheThreeButtonsAndLeavesTheRest) {
    FakeView view;
    OnShowOrHideClicked(view);  // shown before locking
    OnLockClicked(view);
    EXPECT_EQ(StateOf(view), kLocked);
    EXPECT_FALSE(view.masked);
    EXPECT_EQ(view.text, kDefaultPassword);

    OnLockClicked(view);
    EXPECT_EQ(StateOf(view), kNormal);
    EXPECT_FALSE(view.masked);
}

TEST(PasswordControls, ShowOrHideTogglesInNormalAndEntry) {
    FakeView view;
    OnShowOrHideClicked(view);
    EXPECT_FALSE(view.masked);
    EXPECT_EQ(view.captions[PasswordButton::ShowOrHide], "隐藏加解密码");

    OnOwnPasswordClicked(view);
    OnShowOrHideClicked(view);
    EXPECT_TRUE(view.masked);
    EXPECT_EQ(view.captions[PasswordButton::ShowOrHide], "显示加解密码");
    EXPECT_EQ(StateOf(view), kEntry);

    // Any caption other than the show caption masks.
    view.captions[PasswordButton::ShowOrHide] = "something else";
    OnShowOrHideClicked(view);
    EXPECT_TRUE(view.masked);
    EXPECT_EQ(view.captions[PasswordButton::ShowOrHide], "显示加解密码");
}

TEST(PasswordControls, RandomPasswordReplacesOnlyTheText) {
    FakeView view;
    OnRandomPasswordClicked(view);
    EXPECT_EQ(view.text.size(), 38u);
    EXPECT_NE(view.text, kDefaultPassword);
    EXPECT_EQ(StateOf(view), kNormal);
    EXPECT_TRUE(view.masked);
}

TEST(PasswordControls, CaptionsAreComparedByteForByte) {
    FakeView view;
    view.captions[PasswordButton::Lock] = "锁   定";  // three blanks: not the lock caption
    OnLockClicked(view);
    EXPECT_EQ(StateOf(view), kNormal);  // taken as unlock: everything enabled

    view.captions[PasswordButton::OwnPassword] = "自设加解密码 ";
    view.text = "x";
    OnOwnPasswordClicked(view);  // taken as the end of an entry
    EXPECT_EQ(view.text, "x");
    EXPECT_EQ(StateOf(view), kNormal);
}

}  // namespace
}  // namespace ruvo::password

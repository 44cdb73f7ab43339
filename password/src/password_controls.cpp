#include "ruvo/password/password_controls.h"

#include <string_view>

#include "ruvo/password/random_password.h"

namespace ruvo::password {

namespace {

// Captions of the toggling buttons; each button's caption is its state.
constexpr std::string_view kShowCaption = "显示加解密码";
constexpr std::string_view kHideCaption = "隐藏加解密码";
constexpr std::string_view kOwnPasswordCaption = "自设加解密码";
constexpr std::string_view kSaveOwnPasswordCaption = "保存自设密码";
constexpr std::string_view kLockCaption = "锁    定";
constexpr std::string_view kUnlockCaption = "解    锁";

constexpr std::string_view kEmptyPasswordText = "加解密密码不能为空数据";
constexpr std::string_view kEmptyPasswordTitle = "错误提示：";

// Text colours, 0x00BBGGRR.
constexpr std::uint32_t kEntryColour = 0x000000FF;   // red
constexpr std::uint32_t kNormalColour = 0x00000000;  // black

void StartOwnPasswordEntry(PasswordControlsView& view) {
    view.SetText({});
    view.SetButtonEnabled(PasswordButton::Random, false);
    view.SetButtonEnabled(PasswordButton::Lock, false);
    view.SetLabelVisible(PasswordLabel::Cover, false);
    view.SetLabelVisible(PasswordLabel::Hint, true);
    view.SetTextColour(kEntryColour);
    view.SetCaption(PasswordButton::OwnPassword, std::string(kSaveOwnPasswordCaption));
}

void EndOwnPasswordEntry(PasswordControlsView& view) {
    if (view.Text().empty()) {
        // Only the empty text is refused; entry goes on.
        view.ShowWarning(std::string(kEmptyPasswordText), std::string(kEmptyPasswordTitle));
        return;
    }
    view.SetLabelVisible(PasswordLabel::Cover, true);
    view.SetLabelVisible(PasswordLabel::Hint, false);
    view.SetTextColour(kNormalColour);
    view.SetButtonEnabled(PasswordButton::Random, true);
    view.SetButtonEnabled(PasswordButton::Lock, true);
    view.SetCaption(PasswordButton::OwnPassword, std::string(kOwnPasswordCaption));
}

void SetLockedButtonsEnabled(PasswordControlsView& view, bool enabled) {
    view.SetButtonEnabled(PasswordButton::Random, enabled);
    view.SetButtonEnabled(PasswordButton::ShowOrHide, enabled);
    view.SetButtonEnabled(PasswordButton::OwnPassword, enabled);
}

}  // namespace

void OnRandomPasswordClicked(PasswordControlsView& view) {
    // The system source does not fail on a working system; if it ever does, the box keeps
    // its password rather than receiving a weak one.
    if (const auto password = MakeRandomPassword()) {
        view.SetText(*password);
    }
}

void OnShowOrHideClicked(PasswordControlsView& view) {
    if (view.Caption(PasswordButton::ShowOrHide) == kShowCaption) {
        view.SetMasked(false);
        view.SetCaption(PasswordButton::ShowOrHide, std::string(kHideCaption));
    } else {
        view.SetMasked(true);
        view.SetCaption(PasswordButton::ShowOrHide, std::string(kShowCaption));
    }
}

void OnOwnPasswordClicked(PasswordControlsView& view) {
    if (view.Caption(PasswordButton::OwnPassword) == kOwnPasswordCaption) {
        StartOwnPasswordEntry(view);
    } else {
        EndOwnPasswordEntry(view);
    }
}

void OnLockClicked(PasswordControlsView& view) {
    if (view.Caption(PasswordButton::Lock) == kLockCaption) {
        SetLockedButtonsEnabled(view, false);
        view.SetCaption(PasswordButton::Lock, std::string(kUnlockCaption));
    } else {
        SetLockedButtonsEnabled(view, true);
        view.SetCaption(PasswordButton::Lock, std::string(kLockCaption));
    }
}

}  // namespace ruvo::password

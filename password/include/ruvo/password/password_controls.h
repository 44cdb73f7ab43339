#pragma once

#include <cstdint>
#include <string>

#include "ruvo/password/password_box.h"

namespace ruvo::password {

// The four buttons of the settings page that act on the password box.
enum class PasswordButton {
    Random,       // randomPasswordButton
    ShowOrHide,   // showPasswordButton
    OwnPassword,  // ownPasswordButton
    Lock,         // lockButton
};

// The two transparent labels that own-password entry swaps.
enum class PasswordLabel {
    Cover,  // passwordCoverLabel, lies over the password box
    Hint,   // ownPasswordHintLabel, the hint shown during own-password entry
};

// The controls as the button logic sees them. Captions, texts and titles are UTF-8; the
// password box text (from PasswordBox) is GB18030 bytes. Colours are 0x00BBGGRR.
class PasswordControlsView : public PasswordBox {
public:
    [[nodiscard]] virtual std::string Caption(PasswordButton button) const = 0;
    virtual void SetCaption(PasswordButton button, const std::string& caption) = 0;
    virtual void SetButtonEnabled(PasswordButton button, bool enabled) = 0;
    virtual void SetLabelVisible(PasswordLabel label, bool visible) = 0;
    virtual void SetTextColour(std::uint32_t colourBbggrr) = 0;
    virtual void SetMasked(bool masked) = 0;
    // A modal box owned by the main window, exclamation icon, one OK button.
    virtual void ShowWarning(const std::string& text, const std::string& title) = 0;
};

// Click handlers; each button keeps its state in its own caption.
void OnRandomPasswordClicked(PasswordControlsView& view);
void OnShowOrHideClicked(PasswordControlsView& view);
void OnOwnPasswordClicked(PasswordControlsView& view);
void OnLockClicked(PasswordControlsView& view);

}  // namespace ruvo::password

#pragma once

#include <string>

namespace ruvo::password {

// The password box as the persistence logic sees it: its real text as GB18030 bytes,
// also while it is masked. The window implements it over its edit box; tests over a string.
class PasswordBox {
public:
    virtual ~PasswordBox() = default;
    [[nodiscard]] virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace ruvo::password

#pragma once

#include <string>
#include <utility>

#include "ruvo/password/password_box.h"

namespace ruvo::testing {

// A password box that is only its text.
class StringBox : public password::PasswordBox {
public:
    explicit StringBox(std::string text) : text_(std::move(text)) {}
    [[nodiscard]] std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

}  // namespace ruvo::testing

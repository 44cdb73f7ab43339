#include "ruvo/documents/strong_password.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ruvo/platform/encoding.h"

namespace ruvo::documents {
namespace {

std::string Gb18030(const char* utf8) {
    return platform::Utf8ToGb18030(utf8).value();
}

// A password typed with a Chinese input method's full-width letters and digits keys like the
// ASCII one; what could key otherwise under a later Unicode, or was never meant, is refused.
TEST(StrongPasswordTest, KeyBytesAreTheStableUtf8Form) {
    const struct {
        const char* typed;
        StrongPasswordRefusal refusal;
        const char* bytes;
    } cases[] = {
        {"Ｒｕｖｏ２０２６", StrongPasswordRefusal::None, "Ruvo2026"},
        {"密码１２３", StrongPasswordRefusal::None, "密码123"},
        {"QWERTY", StrongPasswordRefusal::None, "QWERTY"},
        {" 两端的空格 ", StrongPasswordRefusal::None, " 两端的空格 "},
        {"", StrongPasswordRefusal::Empty, ""},
        {"tab\there", StrongPasswordRefusal::Control, ""},
        {"\u0378", StrongPasswordRefusal::Unassigned, ""},
        {"\ufffd", StrongPasswordRefusal::Replacement, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const StrongPassword password = StrongPasswordBytes(Gb18030(c.typed));
        EXPECT_EQ(password.refusal, c.refusal);
        EXPECT_EQ(password.bytes, c.bytes);
    }
    // Bytes that are no GB18030 character.
    EXPECT_EQ(StrongPasswordBytes("\x81").refusal, StrongPasswordRefusal::Unassigned);
}

}  // namespace
}  // namespace ruvo::documents

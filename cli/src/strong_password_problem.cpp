#include "ruvo/cli/strong_password_problem.h"

#include <string>

#include "ruvo/documents/strong_password.h"
#include "ruvo/password/password_store.h"
#include "ruvo/table_row.h"

namespace ruvo::cli {

namespace {

using documents::StrongPasswordRefusal;
using wording::Text;

struct RefusalWords {
    StrongPasswordRefusal refusal;
    std::optional<Text> text;
};

constexpr RefusalWords kRefusalWords[] = {
    {StrongPasswordRefusal::None, {}},
    {StrongPasswordRefusal::Empty, Text::EmptyPasswordRefused},
    {StrongPasswordRefusal::Unassigned, Text::StrongPasswordUnassigned},
    {StrongPasswordRefusal::Control, Text::StrongPasswordControl},
    {StrongPasswordRefusal::Replacement, Text::StrongPasswordReplacement},
};

static_assert(HasRowPerValue(kRefusalWords, &RefusalWords::refusal));

// The same key as one of the default passwords: the built-in one and the one the settings name.
bool KeysAsDefault(const std::string& keyBytes) {
    for (const std::string& defaultPassword :
         {std::string(password::kBuiltInDefaultPassword), password::DefaultPassword()}) {
        if (documents::StrongPasswordBytes(defaultPassword).bytes == keyBytes) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Text> StrongPasswordProblem(std::string_view password) {
    const documents::StrongPassword strong = documents::StrongPasswordBytes(password);
    if (strong.refusal != StrongPasswordRefusal::None) {
        return RowOf(kRefusalWords, strong.refusal).text;
    }
    if (KeysAsDefault(strong.bytes)) {
        return Text::StrongDefaultPassword;
    }
    return std::nullopt;
}

}  // namespace ruvo::cli

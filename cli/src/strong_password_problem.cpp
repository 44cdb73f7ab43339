/*
 * Decides whether a password may be used for strong encryption and, if not, which PasswordProblem
 * explains it. StrongPasswordProblem first asks StrongPasswordBytes for a refusal and maps it
 * through a table to a problem. A password it accepts is still refused when it gives the same key
 * as the built-in default or the settings' default password.
 */
#include "ruvo/cli/strong_password_problem.h"

#include <string>

#include "ruvo/documents/strong_password.h"
#include "ruvo/password/password_store.h"
#include "ruvo/table_row.h"

namespace ruvo::cli {

namespace {

using documents::StrongPasswordRefusal;

struct RefusalProblem {
    StrongPasswordRefusal refusal;
    PasswordProblem problem;
};

constexpr RefusalProblem kRefusalProblems[] = {
    {StrongPasswordRefusal::None, PasswordProblem::None},
    {StrongPasswordRefusal::Empty, PasswordProblem::Empty},
    {StrongPasswordRefusal::Unassigned, PasswordProblem::StrongUnassigned},
    {StrongPasswordRefusal::Control, PasswordProblem::StrongControl},
    {StrongPasswordRefusal::Replacement, PasswordProblem::StrongReplacement},
};

static_assert(HasRowPerValue(kRefusalProblems, &RefusalProblem::refusal));

// The same key as one of the default passwords: the built-in one and the one the settings name.
bool KeysAsDefault(std::string_view password) {
    return documents::KeysAlike(password, password::kBuiltInDefaultPassword) ||
           documents::KeysAlike(password, password::DefaultPassword());
}

}  // namespace

PasswordProblem StrongPasswordProblem(std::string_view password) {
    const documents::StrongPassword strong = documents::StrongPasswordBytes(password);
    if (strong.refusal != StrongPasswordRefusal::None) {
        return RowOf(kRefusalProblems, strong.refusal).problem;
    }
    // Refusals are checked first, so an empty password reports Empty rather than StrongDefault.
    return KeysAsDefault(password) ? PasswordProblem::StrongDefault : PasswordProblem::None;
}

}  // namespace ruvo::cli

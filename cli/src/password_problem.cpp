/*
 * Turns a PasswordFailure into the one line of words shown to the user. A constant table pairs
 * each PasswordProblem with the words to translate, what fills their places, and an optional fixed
 * reason. PasswordProblemLine looks up the failure's row and, when the row has no words, falls
 * back to the saved password's own words for the failure's saved status. It takes the reason from
 * the row, or from strerror of the failure's system error, and fills the places by the row's
 * Places kind.
 */
#include "ruvo/cli/password_problem.h"

#include <cstring>
#include <optional>

#include "ruvo/cli/words.h"
#include "ruvo/table_row.h"
#include "ruvo/wording/printable_name.h"
#include "ruvo/wording/saved_password_words.h"

namespace ruvo::cli {

namespace {

using wording::Text;

// What fills the places of a problem's words.
enum class Places {
    None,
    FileAndReason,  // %1 the password file's name, %2 the reason
    Reason,         // %1 the reason
    SettingsPath,   // the settings file's path follows the words
};

struct ProblemWords {
    PasswordProblem problem;
    std::optional<Text> words;  // none: the saved password's own words (SavedPasswordWords)
    Places places = Places::None;
    std::optional<Text> reason = {};  // none: the system's words for its errno
};

// The two TooLarge rows share the Unreadable words and differ only by a fixed reason in place of
// the errno text; None and SavedUnusable carry no words, so the saved status supplies them.
constexpr ProblemWords kProblemWords[] = {
    {PasswordProblem::None, {}},
    {PasswordProblem::NoTerminal, Text::NoTerminal},
    {PasswordProblem::NoPasswordTyped, Text::NoPasswordTyped},
    {PasswordProblem::PasswordsDiffer, Text::PasswordsDiffer},
    {PasswordProblem::FileUnreadable, Text::PasswordFileUnreadable, Places::FileAndReason},
    {PasswordProblem::FileTooLarge, Text::PasswordFileUnreadable, Places::FileAndReason,
     Text::PasswordSourceTooLarge},
    {PasswordProblem::InputUnreadable, Text::PasswordInputUnreadable, Places::Reason},
    {PasswordProblem::InputTooLarge, Text::PasswordInputUnreadable, Places::Reason,
     Text::PasswordSourceTooLarge},
    {PasswordProblem::HoldsZeroByte, Text::PasswordHoldsZeroByte},
    {PasswordProblem::NotUtf8, Text::PasswordNotUtf8},
    {PasswordProblem::Empty, Text::EmptyPasswordRefused},
    {PasswordProblem::NoHomeFolder, Text::NoHomeFolder},
    {PasswordProblem::SavedUnusable, {}, Places::SettingsPath},
    {PasswordProblem::KeptMissing, Text::KeptPasswordMissing},
    {PasswordProblem::KeptUnavailable, Text::KeptPasswordUnavailable},
    {PasswordProblem::StrongUnassigned, Text::StrongPasswordUnassigned},
    {PasswordProblem::StrongControl, Text::StrongPasswordControl},
    {PasswordProblem::StrongReplacement, Text::StrongPasswordReplacement},
    {PasswordProblem::StrongDefault, Text::StrongDefaultPassword},
};

// The table is checked against the problem values at compile time, before RowOf looks a problem up
// in it.
static_assert(HasRowPerValue(kProblemWords, &ProblemWords::problem));

}  // namespace

std::string PasswordProblemLine(const PasswordFailure& failure, const std::string& passwordFile) {
    const ProblemWords& row = RowOf(kProblemWords, failure.problem);
    // A row's own words come first; only rows without words take the saved status's words, and
    // those may be none as well.
    const std::optional<Text> words =
        row.words ? row.words : wording::SavedPasswordWords(failure.savedStatus);
    // The reason is built for every row, even rows that place none; without a fixed reason it is
    // the system's text for failure.systemError.
    const std::string reason =
        row.reason ? Translate(*row.reason) : std::string(std::strerror(failure.systemError));
    switch (row.places) {
        case Places::None:
            break;
        case Places::FileAndReason:
            // Dereferencing words is sound here because both FileAndReason rows carry their own
            // words; the file name passes through PrintableName before it fills %1.
            return Translate(*words, {wording::PrintableName(passwordFile), reason});
        case Places::Reason:
            return Translate(*words, {reason});
        // The settings path is printed even when the saved status gives no words, and then stands
        // alone with no leading space.
        case Places::SettingsPath:
            // The tool never goes on with an empty password in place of the saved one.
            return (words ? Translate(*words) + " " : std::string()) +
                   wording::PrintableName(failure.settingsPath);
    }
    // Rows that place nothing end here; the None row yields an empty line unless the saved status
    // supplies words.
    return words ? Translate(*words) : std::string();
}

}  // namespace ruvo::cli

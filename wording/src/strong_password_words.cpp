/*
 * Maps each strong-password refusal to the Text that explains it. Refusal::None has no text, so
 * StrongPasswordWords returns an empty optional when nothing was refused. The static_assert stops
 * the build if HasRowPerValue rejects the table.
 */
#include "ruvo/wording/strong_password_words.h"

#include "ruvo/table_row.h"

namespace ruvo::wording {
namespace {

using Refusal = documents::StrongPasswordRefusal;

struct RefusalWords {
    Refusal refusal;
    std::optional<Text> text;
};

constexpr RefusalWords kRefusalWords[] = {
    {Refusal::None, {}},
    {Refusal::Empty, Text::EncryptionNeedsPassword},
    {Refusal::Unassigned, Text::StrongPasswordUnassigned},
    {Refusal::Control, Text::StrongPasswordControl},
    {Refusal::Replacement, Text::StrongPasswordReplacement},
};

static_assert(HasRowPerValue(kRefusalWords, &RefusalWords::refusal));

}  // namespace

std::optional<Text> StrongPasswordWords(Refusal refusal) {
    return RowOf(kRefusalWords, refusal).text;
}

}  // namespace ruvo::wording

/*
 * Turns a password given as GB18030 bytes into the stable UTF-8 bytes a strong key is derived
 * from, or into a refusal. Empty input, bytes that do not convert, and text that StableForm
 * refuses are each mapped to a StrongPasswordRefusal, the last through kRefusals. KeysAlike
 * compares two passwords by those stable bytes.
 */
#include "ruvo/documents/strong_password.h"

#include <optional>

#include "ruvo/platform/encoding.h"
#include "ruvo/platform/unicode_form.h"
#include "ruvo/table_row.h"

namespace ruvo::documents {
namespace {

using platform::UnicodeRefusal;

struct RefusalRow {
    UnicodeRefusal unicode;
    StrongPasswordRefusal refusal;
};

// GB18030 holds every Unicode character, so bytes that are no UTF-8 after the conversion were
// no character to begin with.
constexpr RefusalRow kRefusals[] = {
    {UnicodeRefusal::None, StrongPasswordRefusal::None},
    {UnicodeRefusal::NotUtf8, StrongPasswordRefusal::Unassigned},
    {UnicodeRefusal::Unassigned, StrongPasswordRefusal::Unassigned},
    {UnicodeRefusal::Control, StrongPasswordRefusal::Control},
    {UnicodeRefusal::Replacement, StrongPasswordRefusal::Replacement},
};
static_assert(HasRowPerValue(kRefusals, &RefusalRow::unicode));

}  // namespace

StrongPassword StrongPasswordBytes(std::string_view gb18030) {
    if (gb18030.empty()) {
        return {.refusal = StrongPasswordRefusal::Empty};
    }
    const std::optional<std::string> utf8 = platform::Gb18030ToUtf8(gb18030);
    if (!utf8) {
        return {.refusal = StrongPasswordRefusal::Unassigned};
    }
    platform::StableText stable = platform::StableForm(*utf8);
    if (stable.refusal != UnicodeRefusal::None) {
        return {.refusal = RowOf(kRefusals, stable.refusal).refusal};
    }
    return {.bytes = std::move(stable.utf8)};
}

// Alike only when both are fit and their stable bytes match, so two inputs whose stable forms
// agree count as one key, and two refused passwords never match.
bool KeysAlike(std::string_view first, std::string_view second) {
    const StrongPassword one = StrongPasswordBytes(first);
    const StrongPassword other = StrongPasswordBytes(second);
    return one.refusal == StrongPasswordRefusal::None &&
           other.refusal == StrongPasswordRefusal::None && one.bytes == other.bytes;
}

}  // namespace ruvo::documents

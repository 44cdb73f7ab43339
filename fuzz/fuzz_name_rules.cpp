// The name rules on any bytes, in both path styles: no crash, no read out of bounds, and
// every part they find is a part of the path.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/documents/name_rules.h"
#include "ruvo/platform/path_style.h"

namespace {

using ruvo::platform::PathStyle;

constexpr std::size_t kMaxSearchLength = 16;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckSearch(std::string_view text, std::string_view what, PathStyle style) {
    const auto first = ruvo::platform::FindFirst(text, what, style);
    const auto last = ruvo::platform::FindLast(text, what, style);
    Require(first.has_value() == last.has_value());
    if (first) {
        Require(*first <= *last && *last + what.size() <= text.size());
        Require(text.substr(*first, what.size()) == what);
        Require(text.substr(*last, what.size()) == what);
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t step = ruvo::platform::CharacterSize(text, at, style);
        Require(step >= 1 && at + step <= text.size());
        at += step;
    }
}

void CheckPlan(const ruvo::documents::CopyPlan& plan, std::string_view path, PathStyle style) {
    if (plan.refusal != ruvo::documents::NameRefusal::None) {
        Require(plan.copyPath.empty());
        return;
    }
    Require(plan.copyPath.starts_with(ruvo::documents::GetFolderPart(path, style)));
    Require(plan.copyPath.ends_with(plan.extension));
}

// Every copy encryption names decrypts again, so that --delete never leaves a copy the tool
// will not open. UTF-8 stepping never lets the marker's hyphen join a character before it; a
// GBK name ending in a lone lead byte is no name at all and is left out.
void CheckRoundTrip(const ruvo::documents::CopyPlan& encrypted, PathStyle style) {
    if (style != PathStyle::Posix || encrypted.refusal != ruvo::documents::NameRefusal::None ||
        encrypted.baseName.empty()) {
        return;
    }
    const ruvo::documents::CopyPlan decrypted =
        ruvo::documents::PlanDecryptedCopy(encrypted.copyPath, style);
    Require(decrypted.refusal == ruvo::documents::NameRefusal::None);
    Require(decrypted.extension == encrypted.extension);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvo::fuzz::FuzzInput input(data, size);
    const PathStyle style = input.Byte() % 2 == 0 ? PathStyle::Windows : PathStyle::Posix;
    const std::string_view what = input.Piece(kMaxSearchLength);
    const std::string_view path = input.Rest();

    const std::string folder = ruvo::documents::GetFolderPart(path, style);
    const std::string base = ruvo::documents::GetBaseName(path, style);
    const std::string extension = ruvo::documents::GetExtension(path, style);
    Require(path.starts_with(folder));
    Require(path.ends_with(extension));
    Require(path.find(base) != std::string_view::npos);
    Require(ruvo::platform::FindFileName(path, style) <= path.size());
    Require(ruvo::platform::FindExtension(path, style) <= path.size());

    for (const std::string_view marker : {ruvo::documents::EncryptionMarker(style),
                                          ruvo::documents::DecryptionMarker(style), what}) {
        const std::string before = ruvo::documents::GetTextBeforeMarker(path, marker, style);
        Require(path.starts_with(before));
    }
    (void)ruvo::documents::CountsAsEncrypted(base, style);
    CheckSearch(path, what, style);
    const ruvo::documents::CopyPlan encrypted = ruvo::documents::PlanEncryptedCopy(path, style);
    CheckPlan(encrypted, path, style);
    CheckRoundTrip(encrypted, style);
    CheckPlan(ruvo::documents::PlanDecryptedCopy(path, style), path, style);
    return 0;
}

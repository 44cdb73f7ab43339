#include "ruvo/documents/copy_plan.h"

#include "ruvo/documents/name_rules.h"
#include "ruvo/documents/texts.h"

namespace ruvo::documents {
namespace {

// Both boxes are set before the name is judged, so a refused drop still shows them.
CopyPlan NameParts(std::string_view dropText, PathStyle style) {
    CopyPlan plan;
    plan.nameBox = GetBaseName(dropText, style);
    plan.extensionBox = GetExtension(dropText, style);
    return plan;
}

Message Refusal(std::string_view text) {
    return {std::string(text), std::string(texts::kRefusalTitle)};
}

}  // namespace

CopyPlan PlanEncryptedCopy(std::string_view dropText, PathStyle style) {
    CopyPlan plan = NameParts(dropText, style);
    if (CountsAsEncrypted(plan.nameBox, style)) {
        plan.refusal = Refusal(texts::kAlreadyEncrypted);
        return plan;
    }
    plan.copyPath = GetFolderPart(dropText, style) + plan.nameBox +
                    std::string(EncryptionMarker(style)) + plan.extensionBox;
    return plan;
}

CopyPlan PlanDecryptedCopy(std::string_view dropText, PathStyle style) {
    CopyPlan plan = NameParts(dropText, style);
    const std::string prefix = GetTextBeforeMarker(plan.nameBox, EncryptionMarker(style), style);
    if (prefix.empty()) {
        plan.refusal = Refusal(texts::kNotEncrypted);
        return plan;
    }
    plan.copyPath = GetFolderPart(dropText, style) + prefix + std::string(DecryptionMarker(style)) +
                    plan.extensionBox;
    return plan;
}

}  // namespace ruvo::documents

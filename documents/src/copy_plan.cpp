/*
 * Plans a document's copy from its path by splitting off folder, base name and extension, then
 * building the copy path in the same folder. An encrypted copy keeps the base name and adds the
 * encryption marker before the extension, while a decrypted copy keeps only the prefix
 * GetEncryptedPrefix yields and adds the decryption marker.
 */
#include "ruvo/documents/copy_plan.h"

#include "ruvo/documents/name_rules.h"

namespace ruvo::documents {
namespace {

// Both parts are set before the name is judged, so a refused document still shows them.
CopyPlan NameParts(std::string_view path, PathStyle style) {
    CopyPlan plan;
    plan.baseName = GetBaseName(path, style);
    plan.extension = GetExtension(path, style);
    return plan;
}

}  // namespace

CopyPlan PlanEncryptedCopy(std::string_view path, PathStyle style) {
    CopyPlan plan = NameParts(path, style);
    // A base name already counting as encrypted is refused, and copyPath stays unset.
    if (CountsAsEncrypted(plan.baseName, style)) {
        plan.refusal = NameRefusal::AlreadyEncrypted;
        return plan;
    }
    plan.copyPath = GetFolderPart(path, style) + plan.baseName +
                    std::string(EncryptionMarker(style)) + plan.extension;
    return plan;
}

CopyPlan PlanDecryptedCopy(std::string_view path, PathStyle style) {
    CopyPlan plan = NameParts(path, style);
    const std::string prefix = GetEncryptedPrefix(plan.baseName, style);
    // An empty prefix means the base name is not taken for encrypted, so the plan is refused.
    if (prefix.empty()) {
        plan.refusal = NameRefusal::NotEncrypted;
        return plan;
    }
    plan.copyPath =
        GetFolderPart(path, style) + prefix + std::string(DecryptionMarker(style)) + plan.extension;
    return plan;
}

CopyPlan PlanCopy(Operation operation, std::string_view path, PathStyle style) {
    switch (operation) {
        case Operation::Encryption:
            return PlanEncryptedCopy(path, style);
        case Operation::Decryption:
            return PlanDecryptedCopy(path, style);
        case Operation::Verification:
            break;
    }
    // Verification writes no copy, so its plan holds only the name parts, with neither refusal nor
    // copy path.
    return NameParts(path, style);
}

}  // namespace ruvo::documents

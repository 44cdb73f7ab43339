#include "ruvo/documents/drop_flow.h"

namespace ruvo::documents {

DropOutcome EncryptDroppedDocument(const DropRequest& /*request*/) {
    return {};
}

DropOutcome DecryptDroppedDocument(const DropRequest& /*request*/) {
    return {};
}

}  // namespace ruvo::documents

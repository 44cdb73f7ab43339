#pragma once

#include <string>
#include <string_view>

#include "flow_workspace.h"
#include "ruvo/documents/document_flow.h"

namespace ruvo::documents {

// EncryptDocument or DecryptDocument in a workspace the caller keeps, so that the documents of
// a batch share buffers and threads.
[[nodiscard]] DocumentOutcome RunFlow(Operation operation, const std::string& path,
                                      std::string_view password, const FlowOptions& options,
                                      FlowWorkspace& workspace);

}  // namespace ruvo::documents

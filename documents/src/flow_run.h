#pragma once

#include <string>
#include <string_view>

#include "flow_workspace.h"
#include "ruvo/documents/document_flow.h"
#include "written_copies.h"

namespace ruvo::documents {

// EncryptDocument or DecryptDocument in a workspace the caller keeps, so that the documents of
// a batch share buffers and threads. The copy joins the batch's written copies, and a copy
// already among them is never replaced, even when options allow replacing.
[[nodiscard]] DocumentOutcome RunFlow(Operation operation, const std::string& path,
                                      std::string_view password, const FlowOptions& options,
                                      FlowWorkspace& workspace, WrittenCopies& writtenCopies);

}  // namespace ruvo::documents

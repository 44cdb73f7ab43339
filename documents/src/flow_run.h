#pragma once

#include <string>
#include <string_view>

#include "flow_workspace.h"
#include "kept_files.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/platform/document_place.h"

namespace ruvo::documents {

// EncryptDocument or DecryptDocument in a workspace the caller keeps, so that the documents of
// a batch share buffers and threads. A kept file is never replaced, even where options allow
// replacing, and the copy written joins the kept files.
[[nodiscard]] DocumentOutcome RunFlow(Operation operation, const platform::DocumentPlace& place,
                                      std::string_view password, const FlowOptions& options,
                                      FlowWorkspace& workspace, KeptFiles& kept);

}  // namespace ruvo::documents

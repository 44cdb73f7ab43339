#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/documents/document_flow.h"
#include "ruvo/platform/document_place.h"

// Many documents through one flow, as a command-line batch hands them over. Several small
// documents are handled at a time, each worker keeping its buffers and reading and writing
// threads from document to document; the outcomes still come out in the order of the paths,
// as if the documents had been handled one after the other. Documents of the same name (the
// same document given twice, or its namesakes in other folders) are never handled at once,
// so that which of them finds its copy's name taken is the same as one after the other.
namespace ruvo::documents {

struct BatchCallbacks {
    // Now and then while a document is transformed, on the thread handling it: the
    // document's index in the paths, bytes done and bytes in all.
    std::function<void(std::size_t index, std::int64_t done, std::int64_t total)> progress = {};
    // Every outcome, on the calling thread, in the order of the paths; the outcome of a
    // document is given once all those before it have been given.
    std::function<void(std::size_t index, const DocumentOutcome& outcome)> finished = {};
};

// Handles every path as EncryptDocument or DecryptDocument would (options.progress is not
// used; see the callbacks) and returns once every outcome has been given. Whatever
// options.replaceExisting allows, a file at a copy's name is never replaced when it is one of
// keep (files the caller runs on, such as its password file) or a copy the batch wrote itself:
// the document then fails as CopyNameHeld by an OwnFile.
void HandleDocuments(Operation operation, const std::vector<std::string>& paths,
                     std::string_view password, const FlowOptions& options,
                     const BatchCallbacks& callbacks, const std::vector<std::string>& keep = {});

// The same for documents found earlier: each is handled only where it was found and while it
// is the one noted there (see document_place.h); otherwise it fails as unreadable, Replaced.
void HandleDocuments(Operation operation, const std::vector<platform::DocumentPlace>& places,
                     std::string_view password, const FlowOptions& options,
                     const BatchCallbacks& callbacks, const std::vector<std::string>& keep = {});

}  // namespace ruvo::documents

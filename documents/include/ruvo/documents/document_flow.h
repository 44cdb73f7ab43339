#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ruvo/documents/cancel_token.h"
#include "ruvo/documents/document_outcome.h"
#include "ruvo/documents/strong_keys.h"

namespace ruvo::documents {

// Documents are read, transformed and written in pieces of this many bytes, so that memory stays
// bounded whatever their size.
inline constexpr std::size_t kDefaultChunkSize = std::size_t{4} << 20;

// How a document is handled, beside its path and password.
struct FlowOptions {
    bool deleteOriginal = false;
    // Whether a plain file of the user's at the copy's name may be replaced. Without it such
    // a file is left alone and nothing is written. A read-only file, another user's file and
    // a folder are never replaced.
    bool replaceExisting = false;
    // Called now and then with bytes done and bytes in all while a document is transformed.
    std::function<void(std::int64_t done, std::int64_t total)> progress = {};
    // Bytes of the document held in memory at a time, rounded down to whole 8-byte blocks.
    std::size_t chunkSize = kDefaultChunkSize;
    // Looked at between pieces; once it is set the flow stops with Fault::Cancelled, its copy
    // unnamed and gone and the document untouched, whether or not it was to be deleted. It
    // must outlive the flow. None: the flow runs to its end.
    const CancelToken* cancel = nullptr;
    // The format an encryption writes. A decryption reads either, as the document's first
    // bytes tell.
    Format format = Format::Exchange;
    // The run's strong-format keys (see strong_keys.h), which must outlive the flow. None: the
    // flow derives its own for its one document.
    StrongKeys* strongKeys = nullptr;
};

// The password is the GB18030 bytes of what the user typed. The path is one document's, in
// the file system's encoding.
[[nodiscard]] DocumentOutcome EncryptDocument(const std::string& path, std::string_view password,
                                              const FlowOptions& options);
[[nodiscard]] DocumentOutcome DecryptDocument(const std::string& path, std::string_view password,
                                              const FlowOptions& options);

// Reads an encrypted document through under the password and writes nothing: a strong file's
// password and every chunk's seal, an exchange-format file's length and padding (all that
// format can tell). The outcome ends Verified, or Failed with the fault a decryption would give.
[[nodiscard]] DocumentOutcome VerifyDocument(const std::string& path, std::string_view password,
                                             const FlowOptions& options);

// The copy a flow would replace: its path when a plain file the user may replace already has
// the copy's name; nothing for a free name, a refused name, or a name held by something that
// is never replaced (the flow itself reports those).
[[nodiscard]] std::optional<std::string> EncryptedCopyToReplace(const std::string& path);
[[nodiscard]] std::optional<std::string> DecryptedCopyToReplace(const std::string& path);

}  // namespace ruvo::documents

#pragma once

#include "container_stream.h"

// The strong format's streams, beside the exchange format's in container_stream.h and with the
// same pieces, threads, checks and cancel. A piece is two chunks, sealed or opened at once on
// two threads; the key comes from the run's StrongKeys, derived once for the run.
namespace ruvo::documents {

// Seals the document into a strong copy under a fresh file key.
[[nodiscard]] FlowFailure SealToCopy(const Stream& stream, const CopyTarget& copy);

// Opens a strong file into a copy that is named only once every chunk's seal held.
[[nodiscard]] FlowFailure OpenToCopy(const Stream& stream, const CopyTarget& copy);

// Opens every chunk of a strong file and writes nothing.
[[nodiscard]] FlowFailure VerifySealed(const Stream& stream);

}  // namespace ruvo::documents

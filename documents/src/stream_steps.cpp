/*
 * Two read checks every stream shares: each reads once, turns a read error into a read failure,
 * and reports kChanged when the count read differs from the count expected.
 */
#include "stream_steps.h"

namespace ruvo::documents::stream {

using platform::DocumentReader;
using platform::FileError;

FlowFailure ExpectEnd(DocumentReader& reader) {
    // One byte is enough, since any byte read means the document grew.
    std::array<std::uint8_t, 1> probe{};
    const DocumentReader::Piece piece = reader.Read(probe);
    if (piece.error != FileError::None) {
        return ReadFailure(piece.error);
    }
    return piece.count == 0 ? FlowFailure{} : kChanged;
}

FlowFailure ReadExactly(DocumentReader& reader, std::span<std::uint8_t> buffer) {
    const DocumentReader::Piece piece = reader.Read(buffer);
    if (piece.error != FileError::None) {
        return ReadFailure(piece.error);
    }
    return piece.count == buffer.size() ? FlowFailure{} : kChanged;
}

}  // namespace ruvo::documents::stream

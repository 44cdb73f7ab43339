/*
 * Drives ContainerEncoder and ContainerDecoder as streams for tests. The input is cut into pieces
 * of the requested sizes. Each piece goes through its own output buffer, sized by the codec's
 * OutputBound, and the written bytes are joined. Drive holds the shared loop, while EncodeInPieces
 * and DecodeInPieces only build the codec and name its step.
 */
#include "codec_pieces.h"

#include <algorithm>

namespace ruvo::cipher::testing {
namespace {

// Runs `step` (Encode or Decode) over the pieces, gathering what it writes.
template <typename Codec, typename Step>
Decoded Drive(Codec& codec, ByteView input, const std::vector<std::size_t>& pieces, Step step) {
    Decoded result;
    // Leftover input becomes one last piece: for 10 bytes and pieces {3, 4}, the sizes are {3, 4,
    // 3}.
    std::vector<std::size_t> sizes = pieces;
    std::size_t given = 0;
    for (const std::size_t size : pieces) {
        given += size;
    }
    if (given < input.size()) {
        sizes.push_back(input.size() - given);
    }
    for (const std::size_t size : sizes) {
        // Pieces that reach past the input are clamped, so 10 bytes cut as {8, 8} give pieces of 8
        // and 2.
        const ByteView piece = input.first(std::min(size, input.size()));
        input = input.subspan(piece.size());
        Bytes out(codec.OutputBound(piece.size()));
        const CodecStep done = step(codec, piece, out);
        // The first fault ends the run and keeps the bytes written before it.
        if (!done.ok()) {
            result.fault = done.fault;
            return result;
        }
        result.data.insert(result.data.end(), out.begin(),
                           out.begin() + static_cast<std::ptrdiff_t>(done.written));
    }
    return result;
}

}  // namespace

Bytes EncodeInPieces(ByteView data, std::string_view password,
                     const std::vector<std::size_t>& pieces) {
    ContainerEncoder encoder(data.size(), password);
    return Drive(encoder, data, pieces,
                 [](ContainerEncoder& e, ByteView piece, std::span<std::uint8_t> out) {
                     return e.Encode(piece, out);
                 })
        .data;
}

Decoded DecodeInPieces(ByteView container, std::string_view password,
                       const std::vector<std::size_t>& pieces) {
    ContainerDecoder decoder(container.size(), password);
    // A size that no container has is refused at construction, before any byte is read.
    if (decoder.fault() != ContainerFault::None) {
        return {decoder.fault(), {}};
    }
    return Drive(decoder, container, pieces,
                 [](ContainerDecoder& d, ByteView piece, std::span<std::uint8_t> out) {
                     return d.Decode(piece, out);
                 });
}

}  // namespace ruvo::cipher::testing

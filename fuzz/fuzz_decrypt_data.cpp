// The container decoder on any bytes under any password, driven as the document flows drive it:
// the container cut into pieces at points the input chooses, each piece through an output
// buffer of its own. No crash, no access out of bounds; the pieces give exactly what
// DecryptData gives on the whole, and what is accepted encrypts back, in pieces as well, to a
// container of the same size that deciphers to the same data.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "ruvo/bytes.h"
#include "ruvo/cipher/container.h"
#include "ruvo/cipher/container_codec.h"

namespace {

using ruvo::Bytes;
using ruvo::ByteView;
using ruvo::cipher::CodecStep;
using ruvo::cipher::ContainerFault;

constexpr std::size_t kMaxPasswordLength = 64;
constexpr int kMaxCuts = 8;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Piece sizes read from the input: a count, then two bytes for each.
std::vector<std::size_t> Cuts(ruvo::fuzz::FuzzInput& input) {
    std::vector<std::size_t> cuts(input.Byte() % (kMaxCuts + 1));
    for (std::size_t& cut : cuts) {
        cut = input.Byte() | std::size_t{input.Byte()} << 8;
    }
    return cuts;
}

// Feeds `input` to the codec a cut at a time and the rest at the end; nothing when a piece
// is refused.
template <typename Codec, typename Step>
std::optional<Bytes> InPieces(Codec& codec, ByteView input, const std::vector<std::size_t>& cuts,
                              Step step) {
    Bytes result;
    for (std::size_t turn = 0; turn <= cuts.size(); ++turn) {
        const std::size_t size =
            turn < cuts.size() ? std::min(cuts[turn], input.size()) : input.size();
        const ByteView piece = input.first(size);
        input = input.subspan(size);
        const std::size_t bound = codec.OutputBound(size);
        Require(bound < size + 16);  // a partial block held over, and the padding
        Bytes out(bound);
        const CodecStep done = step(codec, piece, out);
        if (!done.ok()) {
            return std::nullopt;
        }
        Require(done.written <= bound);
        result.insert(result.end(), out.begin(), out.begin() + done.written);
    }
    Require(codec.IsComplete());
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvo::fuzz::FuzzInput input(data, size);
    const std::string_view password = input.Piece(kMaxPasswordLength);
    const std::vector<std::size_t> cuts = Cuts(input);
    const ByteView container = ruvo::AsBytes(input.Rest());

    ruvo::cipher::ContainerDecoder decoder(container.size(), password);
    Require((decoder.fault() == ContainerFault::Incomplete) == (container.size() % 8 != 0));
    const Bytes whole = ruvo::cipher::DecryptData(container, password);
    if (decoder.fault() != ContainerFault::None) {
        Require(whole.empty());
        return 0;
    }
    const auto plain = InPieces(decoder, container, cuts,
                                [](auto& codec, ByteView piece, std::span<std::uint8_t> out) {
                                    return codec.Decode(piece, out);
                                });
    Require(plain ? *plain == whole : whole.empty());
    if (!plain) {
        Require(decoder.fault() == ContainerFault::WrongPassword);
        return 0;
    }
    Require(decoder.dataLength() == plain->size());
    if (plain->empty()) {
        Require(container.empty());
        return 0;
    }
    Require(plain->size() < container.size());  // the container holds a header besides
    ruvo::cipher::ContainerEncoder encoder(plain->size(), password);
    const auto again = InPieces(encoder, *plain, cuts,
                                [](auto& codec, ByteView piece, std::span<std::uint8_t> out) {
                                    return codec.Encode(piece, out);
                                });
    Require(again && again->size() == container.size() &&
            ruvo::cipher::DecryptData(*again, password) == *plain &&
            *again == ruvo::cipher::EncryptData(*plain, password));
    return 0;
}

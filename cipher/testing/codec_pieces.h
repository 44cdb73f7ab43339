#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ruvo/bytes.h"
#include "ruvo/cipher/container_codec.h"

// The container codec driven as a stream: the input cut into pieces of the given sizes (what
// is left over goes as one last piece), each piece through an output buffer of its own.
namespace ruvo::cipher::testing {

[[nodiscard]] Bytes EncodeInPieces(ByteView data, std::string_view password,
                                   const std::vector<std::size_t>& pieces);

struct Decoded {
    ContainerFault fault = ContainerFault::None;
    Bytes data;
};

[[nodiscard]] Decoded DecodeInPieces(ByteView container, std::string_view password,
                                     const std::vector<std::size_t>& pieces);

}  // namespace ruvo::cipher::testing

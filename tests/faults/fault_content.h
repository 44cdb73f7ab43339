#pragma once

#include <unistd.h>

#include <cstddef>
#include <string_view>

#include "ruvo/bytes.h"

namespace ruvo::testing {

// The access() calls that bracket a save in a trace of the fault driver.
inline constexpr std::string_view kBeginMarker = "ruvo-fault-save-begins";
inline constexpr std::string_view kEndMarker = "ruvo-fault-save-ends";

// Marks the save's start on construction and its end on destruction.
class SaveMarkers {
public:
    SaveMarkers() { (void)::access(kBeginMarker.data(), F_OK); }
    ~SaveMarkers() { (void)::access(kEndMarker.data(), F_OK); }
    SaveMarkers(const SaveMarkers&) = delete;
    SaveMarkers& operator=(const SaveMarkers&) = delete;
};

// What the driver writes: a pattern that no old content of the tests matches in any prefix.
inline Bytes NewContent(std::size_t size) {
    Bytes content(size);
    for (std::size_t i = 0; i < size; ++i) {
        content[i] = static_cast<std::uint8_t>('a' + i % 26);
    }
    return content;
}

}  // namespace ruvo::testing

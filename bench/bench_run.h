#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ruvo::bench {

// The password every run keys the cipher with.
inline constexpr std::string_view kPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// Registers function as "name/size", timed by the wall clock, so that runs spread over several
// threads compare with the others.
inline void Register(const char* name, std::int64_t size, auto function, auto... arguments) {
    std::string fullName = name;
    fullName += '/';
    fullName += std::to_string(size);
    benchmark::RegisterBenchmark(fullName.c_str(), function, size, arguments...)->UseRealTime();
}

}  // namespace ruvo::bench

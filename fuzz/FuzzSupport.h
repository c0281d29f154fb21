#pragma once
// What every fuzz target shares: one quiet engine for the code that logs or reads resources,
// and the entry point each target defines.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// Starts the engine once (a temporary data folder, no echo of the log). Call at the top of
/// every target.
void Setup();

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// A fault the target found: prints `what` and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz

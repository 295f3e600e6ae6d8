// Fuzz targets: one entry per loader. A fuzz build gives each target file its own libFuzzer binary; the test
// run links every target into one program and replays the committed corpus through each entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct CFuzzTargetRow {
  const char* name;  // also the name of its corpus folder and dictionary
  FuzzEntry entry;
};

bool RegisterFuzzTarget(const char* name, FuzzEntry entry);
// Every target linked into this program, in registration order.
const std::vector<CFuzzTargetRow>& FuzzTargets();

#ifdef ORVANEL_LIBFUZZER
#define ORVANEL_FUZZ_MAIN(entry)                                                            \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {     \
    return entry(data, size);                                                              \
  }
#else
#define ORVANEL_FUZZ_MAIN(entry)
#endif

// ORVANEL_FUZZ_TARGET(name) { body using data and size; return 0; }
#define ORVANEL_FUZZ_TARGET(name)                                                           \
  static int FuzzOne_##name(const std::uint8_t* data, std::size_t size);                   \
  [[maybe_unused]] static const bool kFuzzRegistered_##name = RegisterFuzzTarget(#name, FuzzOne_##name); \
  ORVANEL_FUZZ_MAIN(FuzzOne_##name)                                                         \
  static int FuzzOne_##name(const std::uint8_t* data, std::size_t size)

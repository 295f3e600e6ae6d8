// The library's entry, for in-process callers.
#pragma once

#include <cstdint>

extern "C" int ExeMain(void* instance, std::uint32_t ignored, const char* commandLine);

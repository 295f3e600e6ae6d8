// The framework's last-error text: operations that must not print leave the text of their failure here.
#include "framework/last_error.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
char g_lastError[kLastErrorSize];
}

void SetLastErrorText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_lastError, sizeof(g_lastError), format, args);
  va_end(args);
}

void SetLastErrorJoined(std::initializer_list<std::string_view> pieces) {
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    const std::size_t n = std::min(piece.size(), sizeof(g_lastError) - 1 - at);
    std::memcpy(g_lastError + at, piece.data(), n);
    at += n;
  }
  g_lastError[at] = '\0';
}

const char* GetLastErrorText() { return g_lastError; }

void ClearLastErrorText() { g_lastError[0] = '\0'; }

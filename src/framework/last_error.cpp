// The framework's last-error text: operations that must not print leave the text of their failure here.
#include "framework/last_error.h"

#include <cstdarg>
#include <cstdio>

namespace {
char g_lastError[kLastErrorSize];
}

void SetLastErrorText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_lastError, sizeof(g_lastError), format, args);
  va_end(args);
}

const char* GetLastErrorText() { return g_lastError; }

void ClearLastErrorText() { g_lastError[0] = '\0'; }

// The framework's last-error text: operations that must not print leave the text of their failure here.
#pragma once

#include "framework/console.h"

constexpr int kLastErrorSize = 512;

// Formats into the shared buffer, cutting at its size; the key-input object prints it after "UI ERROR:".
void SetLastErrorText(const char* format, ...) ORVANEL_PRINTF(1, 2);
const char* GetLastErrorText();
void ClearLastErrorText();

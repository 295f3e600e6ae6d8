// The framework's last-error text: operations that must not print leave the text of their failure here.
#pragma once

#include <initializer_list>
#include <string_view>

#include "framework/console.h"

constexpr int kLastErrorSize = 512;

// Formats into the shared buffer, cutting at its size; the key-input object prints it after "UI ERROR:".
void SetLastErrorText(const char* format, ...) ORVANEL_PRINTF(1, 2);
// The pieces one after another, cut at the buffer's size as SetLastErrorText cuts: for texts built of names
// alone, with no formatting to do.
void SetLastErrorJoined(std::initializer_list<std::string_view> pieces);
const char* GetLastErrorText();
void ClearLastErrorText();

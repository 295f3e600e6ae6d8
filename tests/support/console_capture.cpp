// Test support: collects what the console layer prints while no text display is current.
#include "support/console_capture.h"

#include <utility>

ConsoleCapture::ConsoleCapture() : previous_(SetConsoleSink(this)) {}

ConsoleCapture::~ConsoleCapture() { SetConsoleSink(previous_); }

std::string ConsoleCapture::Take() { return std::exchange(text_, std::string()); }

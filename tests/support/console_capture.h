// Test support: collects what the console layer prints while no text display is current.
#pragma once

#include <cstddef>
#include <string>

#include "framework/console.h"

// Installed as the console's sink while it lives; the sink it replaced comes back afterwards.
class ConsoleCapture : public CConsoleSink {
 public:
  ConsoleCapture();
  ~ConsoleCapture() override;
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  void WriteText(const char* text, std::size_t length) override { text_.append(text, length); }
  // The text collected since the last take.
  std::string Take();

 private:
  CConsoleSink* previous_;
  std::string text_;
};

// A power's own message text with its number put in: data text, so it is filled here and never used as a format.
#include "world/power_message.h"

#include "framework/console.h"

std::string FillPowerMessage(const char* text, int number, bool withNumber) {
  std::string out;
  if (!text) return out;
  bool numberPlaced = !withNumber;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      out += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 'd' && !numberPlaced) {
      out += std::to_string(number);
      numberPlaced = true;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

void PrintPowerMessage(const char* text, int number, bool withNumber) {
  PrintMessage("%s", FillPowerMessage(text, number, withNumber).c_str());
}

// A power's own message text with its number put in: data text, so it is filled here and never used as a format.
#pragma once

#include <string>

// The first "%d" becomes the number when withNumber is set (else it stays as written), "%%" becomes "%", and
// every other "%" stays as written.
std::string FillPowerMessage(const char* text, int number, bool withNumber);
// Prints the filled text as one line.
void PrintPowerMessage(const char* text, int number, bool withNumber);

// A power's own message: its number goes into the first "%d" only, and the text is never a format.
#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"
#include "world/power_message.h"

namespace {

TEST(PowerMessageTest, TheNumberFillsTheFirstPercentDAndOtherPercentsStayAsWritten) {
  struct Case {
    const char* text;
    bool withNumber;
    const char* expected;
  };
  const Case cases[] = {
      {"%s%n took %d%%", true, "%s%n took 7%"},
      {"%d and %d", true, "7 and %d"},
      {"%d%% poisoned", false, "%d% poisoned"},
      {"100%", true, "100%"},
      {"%%d", true, "%d"},
      {"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPowerMessage(c.text, 7, c.withNumber), c.expected) << c.text;
  EXPECT_EQ(FillPowerMessage(nullptr, 7, true), "");
}

TEST(PowerMessageTest, PrintingEndsTheLineWithTheFilledText) {
  ConsoleCapture capture;
  PrintPowerMessage("%s%n took %d%%", 7, true);
  EXPECT_EQ(capture.Take(), "%s%n took 7%\n");
}

}  // namespace

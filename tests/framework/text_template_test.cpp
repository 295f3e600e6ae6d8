// Tests of the template filler: values fill only conversions of their own type, nothing reaches printf.
#include "framework/text_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FillTemplate, FillsConversionsThatFitTheirValue) {
  const std::vector<CTemplateArg> nameAndTwo = {CTemplateArg::Text("sword"), CTemplateArg::Number(12),
                                                CTemplateArg::Number(3)};
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Buy %s for %d (%d)? ", "Buy sword for 12 (3)? "},
      {"%n%s%s", "%nsword%s"},           // "%n" is no conversion; the next value is a number, not a text
      {"%d %s", "%d sword"},             // a number conversion cannot take the text
      {"100%% %s", "100% sword"},
      {"%s costs %5d|%-4d|", "sword costs    12|3   |"},
      {"%s %03i %+d", "sword 012 +3"},
      {"%.2s %ld %lld", "sw 12 3"},
      {"%s %d %d %d %s", "sword 12 3 %d %s"},  // conversions beyond the values stay as they stand
      {"%", "%"},
      {"trailing %5", "trailing %5"},
      {"%8s|%-8s|", "   sword|%-8s|"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTemplate(c.text, nameAndTwo), c.expected) << c.text;
}

TEST(FillTemplate, UnsignedAndShortSizesCutAsPrintfWould) {
  const std::vector<CTemplateArg> args = {CTemplateArg::Number(-1), CTemplateArg::Number(70000),
                                          CTemplateArg::Number(300)};
  EXPECT_EQ(FillTemplate("%u %hd %hhu", args), "4294967295 4464 44");
}

TEST(FillTemplate, HugeWidthsAreBoundedAndNullIsEmpty) {
  const std::vector<CTemplateArg> args = {CTemplateArg::Number(7), CTemplateArg::Text(nullptr)};
  const std::string filled = FillTemplate("%99999999999d%s", args);
  EXPECT_EQ(filled.size(), static_cast<std::size_t>(kMaxTemplateWidth));
  EXPECT_EQ(filled.back(), '7');
  EXPECT_EQ(FillTemplate(nullptr, args), "");
}

}  // namespace

// The text display: word wrap, the ring, scroll-back, fonts, sizing and attributes, judged by what is on screen.
#include "framework/text_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/window.h"
#include "support/headless.h"

namespace {

// The stock fixed font of the headless platform: 7 x 15 pixel cells.
constexpr int kCellWidth = 7;
constexpr int kCellHeight = 15;

class TextDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
    plat::Get().ValidateWindow(GetMainWindow());
    Make(40, 5, 20);
  }
  void Make(int columns, int rows, int lines) {
    ASSERT_EQ(d.SetWindow(GetMainWindow(), 0, 0), 1);
    ASSERT_EQ(d.SetMaxSize(columns, rows), 1);
    ASSERT_EQ(d.InitBuffer(lines), 1);
    ASSERT_EQ(d.SetDefaultFont(1), 1);
    ASSERT_EQ(d.charWidth, kCellWidth);
  }
  std::string Screen(int row, int count = 40) {
    return Headless().ScreenText(0, row * kCellHeight, count, kCellWidth);
  }
  std::string Ring(int line) { return std::string(d.RingLine(line), static_cast<std::size_t>(d.columns)); }
  static std::string Padded(const std::string& text, std::size_t width = 40) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
  }
  CTextDisplay d;
};

TEST_F(TextDisplayTest, WordWrapAtFortyColumns) {
  std::string words;
  for (int i = 0; i < 17; ++i) words += "abcde ";
  struct Case {
    const char* name;
    std::string text;
    int margin;
    std::vector<std::string> rows;
    int cursorRow, cursorColumn;
  } cases[] = {
      {"short words break after a blank", words.substr(0, 100), 0,
       {"abcde abcde abcde abcde abcde abcde ", "abcde abcde abcde abcde abcde abcde ", "abcde abcde abcde abcde abcd"}, 2, 28},
      {"a long word is cut at the edge", "ab " + std::string(45, 'W'), 0,
       {"ab " + std::string(37, 'W'), std::string(8, 'W')}, 1, 8},
      {"exactly a line ends it", std::string(40, 'x'), 0, {std::string(40, 'x'), ""}, 1, 0},
      {"continuation lines start at the margin", "abcdef ghijklmnopqrstuvwxyz ABCDEFGHIJKL MNOP", 4,
       {"    abcdef ghijklmnopqrstuvwxyz ", "    ABCDEFGHIJKL MNOP"}, 1, 21},
      {"empty text", "", 0, {""}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.Clear();
    ASSERT_EQ(d.SetMargin(c.margin), 1);
    EXPECT_EQ(d.WriteWrapped(c.text.c_str(), 0), 1);
    for (std::size_t row = 0; row < c.rows.size(); ++row) EXPECT_EQ(Screen(static_cast<int>(row)), Padded(c.rows[row]));
    EXPECT_EQ(d.cursorRow, c.cursorRow);
    EXPECT_EQ(d.cursorColumn, c.cursorColumn);
    EXPECT_EQ(d.caretX, c.cursorColumn * kCellWidth);
  }
  // A requested line end after a text that filled the line adds an empty line; null text does nothing.
  d.Clear();
  EXPECT_EQ(d.WriteWrapped(std::string(40, 'y').c_str(), 1), 1);
  EXPECT_EQ(d.cursorRow, 2);
  EXPECT_EQ(d.WriteWrapped(nullptr, 1), 1);
  EXPECT_EQ(d.cursorRow, 2);
  EXPECT_EQ(d.WriteWrapped("", 1), 1);
  EXPECT_EQ(d.cursorRow, 3);
}

TEST_F(TextDisplayTest, ACursorLeftOfTheMarginNeverOverrunsALine) {
  d.leftMargin = 30;  // the cursor stands at 0, left of the margin
  std::string text(70, 'z');
  EXPECT_EQ(d.WriteWrapped(text.c_str(), 0), 1);
  EXPECT_EQ(Screen(0), std::string(40, 'z'));
  EXPECT_EQ(Screen(1), Padded(std::string(30, ' ') + std::string(10, 'z')));
  EXPECT_EQ(Screen(2), Padded(std::string(30, ' ') + std::string(10, 'z')));
  EXPECT_EQ(Screen(3), Padded(std::string(30, ' ') + std::string(10, 'z')));
  EXPECT_EQ(d.cursorRow, 4);
}

TEST_F(TextDisplayTest, TheRingWrapsAndReusesItsOldestLine) {
  Make(40, 5, 6);
  d.Clear();
  for (int i = 0; i < 8; ++i) d.WriteWrapped(("line" + std::to_string(i)).c_str(), 1);
  EXPECT_EQ(d.wrapped, 1);
  EXPECT_EQ(d.currentLine, 2);
  EXPECT_EQ(d.linesUsed, 6);
  const char* expected[] = {"line4", "line5", "line6", "line7", ""};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(Screen(row), Padded(expected[row])) << row;
  // Keep line leaves the reused line as it was.
  EXPECT_EQ(Ring(3), Padded("line3"));
  d.SetKeepLine(1);
  d.NewLine();
  EXPECT_EQ(Ring(3), Padded("line3"));
  d.SetKeepLine(0);
  d.NewLine();
  EXPECT_EQ(Ring(4), Padded(""));
}

TEST_F(TextDisplayTest, ScrollBackIsClampedToTheOldestLineAndTheHistoryMark) {
  d.caretEnabled = 1;
  ASSERT_EQ(d.CreateCaret(), 1);
  ASSERT_TRUE(Headless().Caret().Visible());
  // Fewer lines than rows: nothing to look at.
  d.WriteWrapped("L0", 1);
  EXPECT_EQ(d.ScrollBackPages(-1), 1);
  EXPECT_EQ(d.scrollOffset, 0);
  for (int i = 1; i < 11; ++i) d.WriteWrapped(std::string("L").append(std::to_string(i)).c_str(), 1);
  ASSERT_EQ(d.linesUsed, 12);
  struct Step {
    int by;
    int offset;
    const char* topRow;
  } steps[] = {{-5, -5, "L2"}, {-5, -7, "L0"}, {-100, -7, "L0"}, {3, -4, "L3"}, {100, 0, "L7"}, {5, 0, "L7"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.by);
    EXPECT_EQ(d.ScrollBack(s.by), 1);
    EXPECT_EQ(d.scrollOffset, s.offset);
    EXPECT_EQ(Screen(0, 2), s.topRow);
    EXPECT_EQ(Headless().Caret().Visible(), s.offset == 0);
  }
  // Writing ends the look back.
  d.ScrollBack(-3);
  EXPECT_FALSE(Headless().Caret().Visible());
  d.WriteWrapped("now", 0);
  EXPECT_EQ(d.scrollOffset, 0);
  EXPECT_TRUE(Headless().Caret().Visible());
  EXPECT_EQ(Screen(4, 3), "now");
  // After moving back to an earlier line, later lines can be looked at up to the history mark.
  ASSERT_EQ(d.SetLine(2), 1);
  EXPECT_EQ(d.historyMark, 12);
  EXPECT_EQ(d.ScrollBack(100), 1);
  EXPECT_EQ(d.scrollOffset, 7);
  EXPECT_EQ(Screen(0, 2), "L7");
}

TEST_F(TextDisplayTest, ProportionalFacesFallBackToAFixedPreset) {
  CFontDef config;
  config.faceName = "Arial";
  config.height = 15;
  int attempts = -1;
  // Scale 1: preset 1 is the stock fixed font.
  ASSERT_EQ(d.SetFontFromConfig(&config, 1, &attempts), 1);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(d.font, 0u);
  EXPECT_EQ(d.stockFont, plat::kStockSystemFixedFont);
  EXPECT_EQ(d.charWidth, 7);
  EXPECT_EQ(d.charHeight, 15);
  EXPECT_STREQ(config.faceName, "Arial");
  // Scale 2: preset 1 is created at twice its height.
  ASSERT_EQ(d.SetFontFromConfig(&config, 2, &attempts), 1);
  EXPECT_EQ(attempts, 1);
  EXPECT_NE(d.font, 0u);
  EXPECT_EQ(d.charHeight, 30);
  EXPECT_EQ(d.charWidth, 15);
  // Accepted as it is; the width comes from the widest character unless the blank is asked for.
  config.flags = kFontAcceptProportional;
  ASSERT_EQ(d.SetFontFromConfig(&config, 1, &attempts), 1);
  EXPECT_EQ(attempts, 0);
  EXPECT_EQ(d.charWidth, 9);
  config.flags = kFontAcceptProportional | kFontWidthFromBlank;
  ASSERT_EQ(d.SetFontFromConfig(&config, 1, &attempts), 1);
  EXPECT_EQ(d.charWidth, 7);
  // A fixed face is taken at once.
  CFontDef courier;
  CTextDisplay::GetFontPreset(&courier, 2);
  ASSERT_EQ(d.SetFont(&courier, 1, &attempts), 1);
  EXPECT_EQ(attempts, 0);
  EXPECT_EQ(d.charHeight, 15);
}

TEST_F(TextDisplayTest, AFontThatCannotBeCreatedLeavesTheOldOneInUse) {
  ASSERT_EQ(d.SetFontPreset(2, 2), 1);
  plat::FontHandle old = d.font;
  ASSERT_NE(old, 0u);
  Headless().FailNext(plat::Failure::CreateFont);
  EXPECT_EQ(d.SetFontPreset(3, 2), 0);
  EXPECT_EQ(d.font, old);
  EXPECT_EQ(d.charHeight, 30);
  EXPECT_EQ(d.WriteWrapped("still drawn", 0), 1);
  EXPECT_EQ(Headless().ScreenText(0, 0, 11, 15), "still drawn");
}

TEST_F(TextDisplayTest, ResizeKeepsLinesAndClampsTheCursorAndMargin) {
  ASSERT_EQ(d.AllocAttributes(), 1);
  for (int i = 0; i < 3; ++i) d.WriteWrapped(("line" + std::to_string(i) + std::string(30, '.')).c_str(), 1);
  ASSERT_EQ(d.SetMargin(30), 1);
  d.WriteWrapped("abcde", 0);
  ASSERT_EQ(d.cursorColumn, 35);
  d.BlankScreen();
  // Narrower: the ring stays; cursor and margin are pulled inside the line.
  ASSERT_EQ(d.Resize(20, 0), 1);
  EXPECT_EQ(d.ringSize, 800);
  EXPECT_EQ(d.cursorColumn, 19);
  EXPECT_EQ(d.leftMargin, 19);
  EXPECT_EQ(d.caretX, 19 * kCellWidth);
  EXPECT_EQ(d.WriteWrapped("0123456789", 0), 1);
  EXPECT_EQ(d.EraseLeft(3), 1);
  d.WriteClipped("XYZXYZ", 0);
  EXPECT_EQ(d.cursorColumn, 20);
  EXPECT_EQ(d.StoreAttribute(0), 0);
  // Nothing was drawn right of the narrower lines.
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Headless().ScreenText(20 * kCellWidth, row * kCellHeight, 20, kCellWidth).find_first_not_of(' '),
              std::string::npos)
        << row;
  }
  // Wider than the ring holds: a new ring with every line's text at the same line number.
  d.Clear();
  for (int i = 0; i < 4; ++i) d.WriteWrapped(("row" + std::to_string(i)).c_str(), 1);
  ASSERT_EQ(d.Resize(60, 8), 1);
  EXPECT_EQ(d.ringSize, 60 * 20);
  EXPECT_EQ(d.rows, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ring(i), Padded("row" + std::to_string(i), 60));
  // Beyond the 16-bit ring size: refused, nothing changed.
  EXPECT_EQ(d.Resize(4000, 0), 0);
  EXPECT_EQ(d.columns, 60);
}

TEST_F(TextDisplayTest, RingSizesAreChecked) {
  CTextDisplay e;
  e.SetWindow(GetMainWindow(), 0, 0);
  EXPECT_EQ(e.InitBuffer(10), 0);  // no size yet
  e.SetMaxSize(40, 5);
  EXPECT_EQ(e.InitBuffer(0), 0);
  EXPECT_TRUE(e.ring.empty());
  ASSERT_EQ(e.InitBuffer(3), 1);  // every row gets a line
  EXPECT_EQ(e.ringLines, 5);
  ASSERT_EQ(e.InitBuffer(1000), 1);  // 40000 characters do not fit: cut
  EXPECT_EQ(e.ringLines, 819);
  EXPECT_LE(static_cast<std::size_t>(e.ringSize), kMaxRingSize);
}

TEST_F(TextDisplayTest, EraseAndAttributesStayInsideTheLastLineOfTheRing) {
  d.AllocAttributes();
  ASSERT_EQ(d.SetLine(d.ringLines - 1), 1);
  EXPECT_EQ(d.WriteClipped(std::string(50, 'q').c_str(), 0), 1);
  ASSERT_EQ(d.cursorColumn, 40);
  EXPECT_EQ(d.SetAttribute(1), 0);
  d.ApplyAttribute(1);
  EXPECT_EQ(d.EraseLeft(3), 1);
  EXPECT_EQ(Ring(d.ringLines - 1), std::string(37, 'q') + "   ");
  EXPECT_EQ(d.cursorColumn, 37);
}

TEST_F(TextDisplayTest, RedrawStartsFromTheBaseColoursAndKeepsTheLiveOnes) {
  ASSERT_EQ(d.AllocAttributes(), 1);
  d.WriteWrapped("ab", 0);
  ASSERT_EQ(d.SetAttribute(1), 1);  // swapped from here on, never swapped back
  d.WriteWrapped("cd", 0);
  auto background = [&](int column) { return Headless().Pixel(column * kCellWidth + 1, 1); };
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(d.textColor[0], 0);
    EXPECT_EQ(d.backColor[0], 255);
    EXPECT_EQ(background(0), 0x000000u);
    EXPECT_EQ(background(2), 0xFFFFFFu);
    EXPECT_EQ(d.Redraw(), 1);
  }
  // A pair of marks gives back exactly the colours that were in force.
  d.ApplyAttribute(1);
  EXPECT_EQ(d.textColor[0], 255);
  EXPECT_EQ(d.backColor[0], 0);
}

TEST_F(TextDisplayTest, DeleteBackCrossesLineStarts) {
  d.WriteHardWrapped(std::string(45, 'k').c_str(), 0);
  ASSERT_EQ(d.cursorRow, 1);
  ASSERT_EQ(d.cursorColumn, 5);
  EXPECT_EQ(d.DeleteBack(7, 1), 1);  // keep: only moves
  EXPECT_EQ(d.cursorRow, 0);
  EXPECT_EQ(d.cursorColumn, 38);
  EXPECT_EQ(Screen(1, 5), "kkkkk");
  d.WriteHardWrapped("kk", 0);  // back where it was
  d.WriteHardWrapped("kkkkk", 0);
  EXPECT_EQ(d.DeleteBack(7), 1);
  EXPECT_EQ(d.cursorColumn, 38);
  EXPECT_EQ(Screen(0), std::string(38, 'k') + "  ");
  EXPECT_EQ(Screen(1), Padded(""));
}

}  // namespace

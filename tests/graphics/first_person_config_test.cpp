// The first-person display file: each keyword, refused values and a missing file.
#include "graphics/first_person_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Writes display settings to DATA1/VConfig.dat, loads them into a display and checks both the
// values and the console text. Load does one such round and leaves the text in log. The display
// lives as long as the test, so a later Load acts on what earlier ones set.
class FirstPersonConfigTest : public ::testing::Test {
 protected:
  int Load(const std::string& text) {
    dir.Write("DATA1/VConfig.dat", text);
    ConsoleCapture capture;
    const int result = LoadCVMDisplayConfig(&display, 1);
    log = capture.Take();
    return result;
  }

  WorkFolder dir;
  CMVDisplay display;
  std::string log;
};

TEST_F(FirstPersonConfigTest, KeywordsSetTheDisplay) {
  // The comment line, the extra word after SIDE, the unknown keyword and the value on the line
  // after ROWS must not upset the load.
  ASSERT_EQ(Load("# view\nSIZE: 128 64\nROFFSET: 2 3\nSIDE: 32 16 extra\nROWS:\n 6\nOTHER: 1\nBORDER: TILE 4\n"),
            1)
      << log;
  int w = 0, h = 0;
  display.GetTargetSize(&w, &h);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(display.GetDepth(), 6);
  int x = 0, y = 0;
  display.GetDistancePlacement(1, &x, &y, nullptr);
  // One step away: the offset plus one side, 2 + 32 = 34 across and 3 + 16 = 19 down.
  EXPECT_EQ(x, 34);
  EXPECT_EQ(y, 19);
}

TEST_F(FirstPersonConfigTest, RefusedLinesStopTheLoadAndKeepEarlierValues) {
  // Values just outside a limit, missing values, unknown words, and numbers too big for their
  // type, such as 70000 for a 16-bit id.
  const char* cases[] = {
      "ROWS: 0\n",         "ROWS: 256\n",       "SIZE: 0 5\n",        "SIZE: 4097 5\n", "SIZE: 10\n",
      "ROFFSET: -1 0\n",   "SIDE: 1 -2\n",      "BORDER: SOMETIMES\n", "BORDER: FRAME\n", "BORDER: 70000\n",
      "SIZE: 99999999999 1\n",
  };
  for (const char* text : cases) {
    EXPECT_EQ(Load(std::string("SIZE: 64 32\n") + text), 0) << text;
    EXPECT_EQ(log, "ERROR (LoadCVMDisplayConfig): Failed\n") << text;
    // No line sets a valid depth, so the starting value of 12 must remain.
    EXPECT_EQ(display.GetDepth(), 12) << text;
    int w = 0;
    display.GetTargetSize(&w, nullptr);
    EXPECT_EQ(w, 64) << text;
  }
  ConsoleCapture capture;
  EXPECT_EQ(LoadCVMDisplayConfig(nullptr, 1), 0);
  EXPECT_EQ(LoadCVMDisplayConfig(&display, 0), 0);
  EXPECT_EQ(LoadCVMDisplayConfig(&display, 2), 0);
  // Three calls fail, but only two of them print.
  EXPECT_EQ(capture.Take(),
            "ERROR (LoadCVMDisplayConfig): Failed\nERROR (LoadCVMDisplayConfig): Failed\n");
  // Once the display is made, its size and depth no longer change.
  ASSERT_EQ(display.Init(0, 0, 1), 1);
  EXPECT_EQ(Load("ROWS: 5\n"), 0);
  EXPECT_EQ(display.GetDepth(), 12);
}

TEST_F(FirstPersonConfigTest, BorderWords) {
  struct Case {
    const char* text;
    std::uint8_t mode;
    std::uint16_t id;
  };
  // A bare number means a frame, and TILE 0 amounts to no border.
  const Case cases[] = {{"BORDER: NONE\n", kFPBorderNone, 0},
                        {"BORDER: FRAME 3\n", kFPBorderFrame, 3},
                        {"BORDER: 7\n", kFPBorderFrame, 7},
                        {"BORDER: TILE 9\n", kFPBorderTile, 9},
                        {"BORDER: TILE 0\n", kFPBorderNone, 0}};
  std::uint8_t mode = 99;
  display.GetBorder(&mode, nullptr);
  EXPECT_EQ(mode, kFPBorderLineBox);
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), 1) << c.text << log;
    // Set to 99 so that an expected 0 must have been written by GetBorder.
    std::uint16_t id = 99;
    display.GetBorder(&mode, &id);
    EXPECT_EQ(mode, c.mode) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
  }
}

}  // namespace

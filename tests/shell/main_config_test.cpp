// The main configuration file: every key, its rules, comments, includes and line ends.
#include <gtest/gtest.h>

#include <string>

#include "framework/console.h"
#include "shell/game_ui.h"
#include "support/headless.h"
#include "support/work_folder.h"

namespace {

// Writes configuration text into a work folder, has a new CGameUI read it, and compares the
// fields, the return value and the collected warnings. Since each case starts from a new object, a
// field that a line failed to set shows its default. Two kinds of trouble are kept apart: a bad
// value leaves the read successful, while a failed include stops it with 0. The tests write the
// file before reading it, and cases in a loop overwrite the same "main.cfg".
class MainConfigTest : public HeadlessTest {
 protected:
  void Write(const std::string& name, const std::string& text) const { folder.Write(name, text); }
  // Puts a carriage return before each line feed, so "a\nb" becomes "a\r\nb". The input must have
  // plain line feeds, or the returns would be doubled.
  static std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  // googletest builds a new fixture for each test, so every test has its own folder object.
  WorkFolder folder;
};

// Shared by the field test and the reset test, so a value changed here must be changed in both.
// TDNOAUTO has no colon and SBNOAUTO has one, as both forms are accepted. The unknown key at the
// end is passed over without a warning.
const char* const kFullConfig =
    "# a comment line: WINDOW: FULL\n"
    "WINDOW: FULL\n"
    "WINDOWSIZE: 1024 700\n"
    "SCALE: 2\n"
    "SCALERATIO: 0.5 0.25\n"
    "FPSCALE: 3\n"
    "VMSCALE: 4\n"
    "FONTSIZE: 1\n"
    "TDNOAUTO\n"
    "TDPOS: 10 500\n"
    "TDSIZE: 80 20\n"
    "TDBUFFER: 200\n"
    "FSFONTSIZE: 3\n"
    "FSBUFFER: 60\n"
    "SBFONTSIZE: 1\n"
    "SBNOAUTO:\n"
    "SBPOS: 600 8\n"
    "SBSIZE: 20 6\n"
    "SCREENPOS: 4 5\n"
    "SCREENPOSREL: 0.5 0\n"
    "SCREENSIZE: 11 9\n"
    "FSDRAW: 257\n"
    "/*\n"
    "TIMER: 5\n"
    "*/\n"
    "DATASET: 3\n"
    "TITLE: The Vale of Orvanel\n"
    "TIMER: 250\n"
    "TIMERCOUNTMAX: 47\n"
    "OHANIMFREQ: 2\n"
    "FPANIMFREQ: 3\n"
    "VMANIMFREQ: 4\n"
    "INPUTMODE: INSERT\n"
    "UNKNOWNKEY: 12\n";

TEST_F(MainConfigTest, EveryKeySetsItsFieldWithLfOrCrlf) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    Write("main.cfg", crlf ? Crlf(kFullConfig) : kFullConfig);
    // Created inside the loop, so the CRLF pass cannot succeed on fields set by the LF pass.
    CGameUI ui;
    ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
    EXPECT_EQ(ui.fullScreen, 1);
    EXPECT_EQ(ui.windowWidth, 1024);
    EXPECT_EQ(ui.windowHeight, 700);
    EXPECT_EQ(ui.scale, 2);
    EXPECT_FLOAT_EQ(ui.scaleRatioX, 0.5f);
    EXPECT_FLOAT_EQ(ui.scaleRatioY, 0.25f);
    EXPECT_EQ(ui.fpScale, 3);
    EXPECT_EQ(ui.vmScale, 4);
    EXPECT_EQ(ui.tdFontSize, 1);
    EXPECT_EQ(ui.tdAuto, 0);
    EXPECT_EQ(ui.tdX, 10);
    EXPECT_EQ(ui.tdY, 500);
    EXPECT_EQ(ui.tdCols, 80);
    EXPECT_EQ(ui.tdRows, 20);
    EXPECT_EQ(ui.tdBufferLines, 200);
    EXPECT_EQ(ui.fsFontSize, 3);
    EXPECT_EQ(ui.fsBufferLines, 60);
    EXPECT_EQ(ui.sbFontSize, 1);
    EXPECT_EQ(ui.sbAuto, 0);
    EXPECT_EQ(ui.sbX, 600);
    EXPECT_EQ(ui.sbY, 8);
    EXPECT_EQ(ui.sbCols, 20);
    EXPECT_EQ(ui.sbRows, 6);
    EXPECT_EQ(ui.screenX, 4);
    EXPECT_EQ(ui.screenY, 5);
    EXPECT_FLOAT_EQ(ui.screenRelX, 0.5f);
    EXPECT_FLOAT_EQ(ui.screenRelY, 0.0f);
    EXPECT_EQ(ui.screenCols, 11);
    EXPECT_EQ(ui.screenRows, 9);
    // The 257 in the file comes back as 1.
    EXPECT_EQ(ui.fsDraw, 1);
    EXPECT_EQ(ui.dataSet, 3);
    ASSERT_NE(ui.title, nullptr);
    EXPECT_STREQ(ui.title.get(), "The Vale of Orvanel");
    EXPECT_EQ(ui.timerPeriod, 250);
    EXPECT_EQ(ui.timerCountMax, 47);
    EXPECT_EQ(ui.ohAnimFreq, 2);
    EXPECT_EQ(ui.fpAnimFreq, 3);
    EXPECT_EQ(ui.vmAnimFreq, 4);
    // The input mode is read through a free function, not from a field of ui.
    EXPECT_EQ(GetInputMode(1), 3);
    EXPECT_TRUE(ui.configWarnings.empty());
  }
}

TEST_F(MainConfigTest, LineRules) {
  // The lambdas capture nothing, which lets them convert to this plain function pointer.
  struct Case {
    const char* text;
    bool (*check)(const CGameUI&);
  };
  const Case cases[] = {
      {"WINDOW:FULL\n", [](const CGameUI& ui) { return ui.fullScreen == 0; }},
      {"WINDOW: FULL\n", [](const CGameUI& ui) { return ui.fullScreen == 1; }},
      {"WINDOW : FULL\n", [](const CGameUI& ui) { return ui.fullScreen == 0; }},
      {"WINDOWSIZE: 1024 0\n", [](const CGameUI& ui) { return ui.windowWidth == 1024 && ui.windowHeight == 650; }},
      {"SCREENSIZE: 9 0\n", [](const CGameUI& ui) { return ui.screenCols == 5 && ui.screenRows == 5; }},
      {"SCREENSIZE: 9 7\n", [](const CGameUI& ui) { return ui.screenCols == 9 && ui.screenRows == 7; }},
      {"TITLE: <NULL>\n", [](const CGameUI& ui) { return ui.title == nullptr; }},
      {"TITLE:\n", [](const CGameUI& ui) { return ui.title && ui.title[0] == '\0'; }},
      {"TITLE: \n", [](const CGameUI& ui) { return ui.title && ui.title[0] == '\0'; }},
      {"/* TIMER: 5\nTIMER: 7\n", [](const CGameUI& ui) { return ui.timerPeriod == 7; }},
      {"/*\n# inside\nTIMER: 5\n*/\nTIMER: 9\n", [](const CGameUI& ui) { return ui.timerPeriod == 9; }},
      {"#TIMER: 5\n", [](const CGameUI& ui) { return ui.timerPeriod == 1000; }},
      {"TIMER: -5\nSCALE: 0\n", [](const CGameUI& ui) { return ui.timerPeriod == 1000 && ui.scale == 1; }},
      {"TIMERCOUNTMAX: 0\n", [](const CGameUI& ui) { return ui.timerCountMax == 0; }},
      {"TIMERCOUNTMAX: abc\n", [](const CGameUI& ui) { return ui.timerCountMax == 0; }},
      {"TDSIZE: x 3\n", [](const CGameUI& ui) { return ui.tdCols == 64 && ui.tdRows == 25; }},
      {"SCALERATIO: 0.5\n", [](const CGameUI& ui) { return ui.scaleRatioX == 0.5f && ui.scaleRatioY == 0; }},
      {"SCALERATIO: nan inf\n", [](const CGameUI& ui) { return ui.scaleRatioX == 0 && ui.scaleRatioY == 0; }},
      {"RELWINDOWSIZE: 0.5 0.5\nWINDOWSIZE: 300 200\n",
       [](const CGameUI& ui) { return ui.relWindowWidth == 0.5f && ui.windowWidth == 300; }},
      {"FSDRAW: -1\n", [](const CGameUI& ui) { return ui.fsDraw == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("main.cfg", c.text);
    CGameUI ui;
    // Refused values do not make the read fail; the return value is 1 for every case here.
    EXPECT_EQ(ui.ReadMainConfig("main.cfg"), 1);
    EXPECT_TRUE(c.check(ui));
  }
}

// Values the fields cannot hold are refused with a warning instead of wrapping.
TEST_F(MainConfigTest, OutOfRangeValuesKeepTheirDefaults) {
  // The limits follow the fields: cut to 16 bits, 70000 would have become a timer period of 4464.
  // The two window sizes are judged separately, so 480 is taken although the width beside it is
  // refused.
  Write("main.cfg",
        "OHANIMFREQ: 65536\nTIMER: 70000\nTDBUFFER: 40000\nDATASET: 65536\nWINDOWSIZE: 99999999999 480\n"
        "TIMERCOUNTMAX: 99999999999\n");
  CGameUI ui;
  ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
  EXPECT_EQ(ui.ohAnimFreq, 1);
  EXPECT_EQ(ui.timerPeriod, 1000);
  EXPECT_EQ(ui.tdBufferLines, 100);
  EXPECT_EQ(ui.dataSet, 1);
  EXPECT_EQ(ui.windowWidth, 800);
  EXPECT_EQ(ui.windowHeight, 480);
  // This maximum is clamped to the largest 32-bit signed value instead of being refused.
  EXPECT_EQ(ui.timerCountMax, 2147483647);
  // One warning each for the animation frequency, timer, text buffer, data set and window width;
  // the clamped maximum adds none.
  EXPECT_EQ(ui.configWarnings.size(), 5u);
}

// Sizes beyond any display are refused with a warning and the value before is kept.
TEST_F(MainConfigTest, TheWindowAndTheScreenAreBoundedByWhatADisplayShows) {
  // The highest accepted values are 16384 for a window side, 2048 for a screen side and 1 for a
  // relative size. Warnings count refused values, not lines, so "SCREENSIZE: 16384 16384" gives
  // two. A single bad screen side, as in "2049 7", discards the good one with it, while window and
  // relative sizes keep their good half.
  struct Case {
    const char* text;
    int width, height, columns, rows;
    float relWidth, relHeight;
    std::size_t warnings;
  } cases[] = {
      {"WINDOWSIZE: 16384 16384\n", 16384, 16384, 5, 5, 0, 0, 0},
      {"WINDOWSIZE: 16385 480\n", 800, 480, 5, 5, 0, 0, 1},
      {"WINDOWSIZE: 3 2147483647\n", 3, 650, 5, 5, 0, 0, 1},
      {"SCREENSIZE: 2048 2048\n", 800, 650, 2048, 2048, 0, 0, 0},
      {"SCREENSIZE: 2049 7\n", 800, 650, 5, 5, 0, 0, 1},
      {"SCREENSIZE: 16384 16384\n", 800, 650, 5, 5, 0, 0, 2},
      {"RELWINDOWSIZE: 1 0.5\n", 800, 650, 5, 5, 1, 0.5f, 0},
      {"RELWINDOWSIZE: 1.5 0.25\n", 800, 650, 5, 5, 0, 0.25f, 1},
      {"RELWINDOWSIZE: 1e30 1e30\n", 800, 650, 5, 5, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("main.cfg", c.text);
    CGameUI ui;
    ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
    EXPECT_EQ(ui.windowWidth, c.width);
    EXPECT_EQ(ui.windowHeight, c.height);
    EXPECT_EQ(ui.screenCols, c.columns);
    EXPECT_EQ(ui.screenRows, c.rows);
    EXPECT_FLOAT_EQ(ui.relWindowWidth, c.relWidth);
    EXPECT_FLOAT_EQ(ui.relWindowHeight, c.relHeight);
    EXPECT_EQ(ui.configWarnings.size(), c.warnings);
  }
}

TEST_F(MainConfigTest, FontLinesMakeOneRecord) {
  struct Case {
    const char* text;
    const char* face;  // null: no record
    int height, weight, flags;
  };
  // Only a FONT line creates the record; the two flag lines alone leave it null, and otherwise add
  // 1 and 2. The face must be quoted: without quotes name and numbers are all dropped, and without
  // the closing quote the rest of the line becomes the name. A second FONT line updates the same
  // record, so "B" keeps the 14 and 700 given for "A". Numbers out of range, such as 300 and
  // 70000, leave 0.
  const Case cases[] = {
      {"FONTGCW\nFONTFIXED\n", nullptr, 0, 0, 0},
      {"FONT: \"Courier New\" 14 700\nFONTGCW\n", "Courier New", 14, 700, 1},
      {"FONT: \"Lucida Console\" 12\nFONTFIXED:\n", "Lucida Console", 12, 0, 2},
      {"FONT: Courier 14 700\n", "", 0, 0, 0},
      {"FONT: \"Unclosed 14\n", "Unclosed 14", 0, 0, 0},
      {"FONT: \"A\" 14 700\nFONT: \"B\"\n", "B", 14, 700, 0},
      {"FONT: \"A\" 300 70000\n", "A", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("main.cfg", c.text);
    CGameUI ui;
    ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
    if (!c.face) {
      EXPECT_EQ(ui.fontDef, nullptr);
      // With no record there is nothing to compare, and the checks below would dereference null.
      continue;
    }
    ASSERT_NE(ui.fontDef, nullptr);
    EXPECT_STREQ(ui.fontDef->faceName, c.face);
    EXPECT_EQ(ui.fontDef->height, c.height);
    EXPECT_EQ(ui.fontDef->weight, c.weight);
    EXPECT_EQ(ui.fontDef->flags, c.flags);
  }
  // The name is cut to 63 characters, but parsing goes on behind its closing quote, so the height
  // 9 is still found.
  Write("main.cfg", std::string("FONT: \"") + std::string(100, 'f') + "\" 9\n");
  CGameUI ui;
  ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
  EXPECT_EQ(std::string(ui.fontDef->faceName).size(), 63u);
  EXPECT_EQ(ui.fontDef->height, 9);
}

TEST_F(MainConfigTest, LongLinesAreCutNotOverrun) {
  // The cut applies to the title alone, since 511 characters plus the seven of "TITLE: " make 518.
  // The surplus is dropped and not taken for further lines, which the TIMER after it shows.
  Write("main.cfg", "TITLE: " + std::string(20000, 'x') + "\nTIMER: 42\n");
  CGameUI ui;
  ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
  ASSERT_NE(ui.title, nullptr);
  EXPECT_EQ(std::string(ui.title.get()).size(), 511u);
  EXPECT_EQ(ui.timerPeriod, 42);
}

TEST_F(MainConfigTest, IncludesReadOneLevelFromTheDataSet) {
  // Include names are looked up in the folder of the current data set, which is DATA1 by default.
  Write("DATA1/extra.cfg", "TIMER: 300\n");
  Write("main.cfg", "INCLUDE: extra.cfg\nSCALE: 3\n");
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig("main.cfg"), 1);
  EXPECT_EQ(ui.timerPeriod, 300);
  EXPECT_EQ(ui.scale, 3);
  // A DATASET line moves the folder of the includes after it.
  Write("DATA4/extra.cfg", "TIMER: 400\n");
  Write("main.cfg", "DATASET: 4\nINCLUDE: extra.cfg\n");
  CGameUI moved;
  EXPECT_EQ(moved.ReadMainConfig("main.cfg"), 1);
  EXPECT_EQ(moved.timerPeriod, 400);

  struct Case {
    const char* mainText;
    const char* included;
  };
  // Each case fails at its second line, so TIMER keeps 5 and SCALE is not reached. The nested case
  // names the extra.cfg written above, so a timer of 300 would reveal a second level being read.
  // The "../main.cfg" case names a file that exists, so its failure comes from the path and not
  // from absence.
  const Case failing[] = {
      {"TIMER: 5\nINCLUDE: missing.cfg\nSCALE: 3\n", nullptr},
      {"TIMER: 5\nINCLUDE: nested.cfg\nSCALE: 3\n", "INCLUDE: extra.cfg\n"},
      {"TIMER: 5\nINCLUDE: ../main.cfg\nSCALE: 3\n", nullptr},
      {"TIMER: 5\nINCLUDE: /etc/passwd\nSCALE: 3\n", nullptr},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.mainText);
    if (c.included) Write("DATA1/nested.cfg", c.included);
    Write("main.cfg", c.mainText);
    CGameUI failed;
    EXPECT_EQ(failed.ReadMainConfig("main.cfg"), 0);
    EXPECT_EQ(failed.timerPeriod, 5);
    EXPECT_EQ(failed.scale, 1);
  }
}

TEST_F(MainConfigTest, DefaultPathUsesTheDataSetAndCase) {
  Write("DATA1/Main.CFG", "TIMER: 77\n");
  CGameUI ui;
  // Null in place of a path selects the main file inside the data set folder.
  EXPECT_EQ(ui.ReadMainConfig(nullptr), 1);
  EXPECT_EQ(ui.timerPeriod, 77);
}

TEST_F(MainConfigTest, ResetRestoresTheScenarioSettingsOnly) {
  Write("main.cfg", kFullConfig);
  CGameUI ui;
  ASSERT_EQ(ui.ReadMainConfig("main.cfg"), 1);
  // Everything it restores was given another value by kFullConfig, so each check below proves a
  // change.
  ui.ResetMainConfig();
  EXPECT_EQ(ui.tdAuto, 1);
  EXPECT_EQ(ui.sbAuto, 1);
  EXPECT_EQ(ui.scale, 1);
  EXPECT_EQ(ui.ohAnimFreq, 1);
  EXPECT_EQ(ui.screenCols, 5);
  EXPECT_EQ(ui.timerPeriod, 1000);
  EXPECT_EQ(ui.title, nullptr);
  // The reset value -1 differs from 0, which SCREENPOSREL can set as a real position.
  EXPECT_FLOAT_EQ(ui.screenRelX, -1);
  // Window, text display sizes, data set and the counter maximum stay.
  EXPECT_EQ(ui.windowWidth, 1024);
  EXPECT_EQ(ui.tdCols, 80);
  EXPECT_EQ(ui.dataSet, 3);
  EXPECT_EQ(ui.timerCountMax, 47);
}

}  // namespace

// Tests of what every game command shares: tag jumps, the "!" inversion, ranges, positions, object kinds and
// sound arguments.
#include "script_commands/script_command_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/fake_script_console.h"
#include "script/script_args.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "script/script_test_folder.h"
#include "world/game.h"

namespace {

// Runs every game command line through the test's function.
class FunctionExecutor : public CScriptCommandExecutor {
 public:
  explicit FunctionExecutor(std::function<int(CScriptEngine&, CScriptLine&)> run) : run_(std::move(run)) {}
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override { return run_(engine, line); }

 private:
  std::function<int(CScriptEngine&, CScriptLine&)> run_;
};

// A game command line whose argument 0 is a tag text, jumped to as a command of that name would.
int JumpByText(CScriptEngine& engine, CScriptLine& line) {
  return JumpToScriptTagText(engine, "Jump", line.GetScriptLineArg(0));
}

class ScriptCommandFrameTest : public ::testing::Test {
 protected:
  // Runs the program text; what was printed.
  std::string Run(const std::string& text, CScriptCommandExecutor& executor, int* result = nullptr) {
    ProgramHolder program(folder.Load(text));
    EXPECT_NE(program.get(), nullptr) << console.out;
    const int ran = program.get() ? RunScriptProgram(engine, program.get(), executor) : -1;
    engine.AttachScriptProgram(nullptr);
    if (result) *result = ran;
    std::string out = console.out;
    console.out.clear();
    return out;
  }

  ScriptTestFolder folder;
  FakeScriptConsole console;
  CScriptEngine engine;
};

// Tag 0 in every form, and a text without digits, end the script with no error; the line after never runs.
TEST_F(ScriptCommandFrameTest, ATagOfZeroEndsTheScriptNormally) {
  FunctionExecutor executor(JumpByText);
  for (const char* tag : {"0", "N0", "P0", "abc"}) {
    int result = -1;
    EXPECT_EQ(Run(std::string("SCRIPT: 2\n1 Teleport ") + tag + "\n2 Message after\n", executor, &result), "")
        << tag;
    EXPECT_EQ(result, 1) << tag;
    EXPECT_EQ(engine.endState, kScriptNorm) << tag;
  }
}

// N and P search from the current line, which they include; a bare number searches the whole program.
TEST_F(ScriptCommandFrameTest, TagTextsSearchFromTheCurrentLine) {
  struct Case {
    const char* tag;
    const char* printed;
  };
  const Case cases[] = {
      {"N5", "three\nagain\n"},  // line 5 itself
      {"P5", "three\nagain\n"},
      {"N7", "three\nseven\n"},
      {"P3", "three\nthree\nagain\n"},
      {"3", "three\nthree\nagain\n"},
      {"N3", "three\nSCRIPT ERROR (Jump): Invalid tag N3\nSCRIPT ERROR: Line 1\n"},
      {"P7", "three\nSCRIPT ERROR (Jump): Invalid tag P7\nSCRIPT ERROR: Line 1\n"},
      {"9", "three\nSCRIPT ERROR (Jump): Invalid tag 9\nSCRIPT ERROR: Line 1\n"},
  };
  for (const Case& c : cases) {
    // The jump is made on the first visit only; a second visit of line 5 prints "again" and ends.
    int visits = 0;
    FunctionExecutor executor([&](CScriptEngine& engine, CScriptLine& line) {
      if (visits++ == 0) return JumpByText(engine, line);
      ScriptPrintMessage("again");
      engine.EndScript();
      return 1;
    });
    const std::string program =
        std::string("SCRIPT: 4\n3 Message three\n5 Teleport ") + c.tag + "\n6 BREAK\n7 Message seven\n";
    EXPECT_EQ(Run(program, executor), c.printed) << c.tag;
  }
}

TEST_F(ScriptCommandFrameTest, ANumericTagIsALineIDOfSixteenBits) {
  FunctionExecutor executor([](CScriptEngine& engine, CScriptLine& line) {
    return JumpToScriptTag(engine, "CheckPos", static_cast<std::uint16_t>(ScriptTextToInt(line.GetScriptLineArg(0))));
  });
  EXPECT_EQ(Run("SCRIPT: 3\n1 Teleport 65540\n2 Message skipped\n4 Message four\n", executor), "four\n");
  int result = -1;
  EXPECT_EQ(Run("SCRIPT: 2\n1 Teleport 65539\n2 Message skipped\n", executor, &result),
            "SCRIPT ERROR (CheckPos): Invalid tag 3\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.endState, kScriptError);
}

// Without a program the jump counts as made and the tag waits as the runner's pending tag.
TEST_F(ScriptCommandFrameTest, AOneLineRunKeepsTheTagAsPending) {
  FunctionExecutor executor(JumpByText);
  for (const char* tag : {"7", "N7", "P7"}) {
    CScriptLine line;
    line.code = kCmdTeleport;
    ASSERT_EQ(line.AllocScriptLineArgs(1), 1);
    ASSERT_EQ(line.SetScriptLineArgCopy(0, tag), 1);
    CScriptEngine runner;
    EXPECT_EQ(RunScriptLine(runner, line, executor), 1) << tag;
    EXPECT_EQ(runner.pendingTag, 7) << tag;
    EXPECT_EQ(runner.endState, kScriptNorm) << tag;
    EXPECT_EQ(console.out, "") << tag;
  }
}

TEST(ScriptCommandFrame, TheInversionPrefixIsTakenOff) {
  struct Case {
    const char* text;
    const char* value;
    bool inverted;
  };
  const Case cases[] = {{"!5", "5", true}, {"5", "5", false}, {"!", "", true}, {"", "", false},
                        {nullptr, "", false}, {"!!N3", "!N3", true}};
  for (const Case& c : cases) {
    bool inverted = !c.inverted;
    EXPECT_STREQ(ReadScriptInversion(c.text, &inverted), c.value) << (c.text ? c.text : "null");
    EXPECT_EQ(inverted, c.inverted) << (c.text ? c.text : "null");
  }
}

// Read as the C library scans "%hu-%hu" and "%hd-%hd", counting the numbers read.
TEST(ScriptCommandFrame, RangesCountTheirNumbersAndNeverEndBelowTheirStart) {
  struct Case {
    const char* text;
    int fields;
    int lo, hi;              // as unsigned 16-bit numbers
    int signedLo, signedHi;  // as signed ones
  };
  const Case cases[] = {
      {"3-7", 2, 3, 7, 3, 7},
      {"5", 1, 5, 5, 5, 5},
      {"7-3", 2, 7, 7, 7, 7},
      {"4-", 1, 4, 4, 4, 4},
      {"4 -7", 1, 4, 4, 4, 4},  // the hyphen must follow at once
      {"4- 7", 2, 4, 7, 4, 7},  // the number after it may have blanks
      {" 2-3x", 2, 2, 3, 2, 3},
      {"", 0, 0, 0, 0, 0},
      {"abc", 0, 0, 0, 0, 0},
      {"-3-4", 2, 65533, 65533, -3, 4},
      {"5--1", 2, 5, 65535, 5, 5},
      {"70000-70001", 2, 4464, 4465, 4464, 4465},
      {"40000", 1, 40000, 40000, -25536, -25536},
  };
  for (const Case& c : cases) {
    std::uint16_t lo = 1, hi = 1;
    EXPECT_EQ(ReadScriptRange(c.text, &lo, &hi), c.fields) << c.text;
    EXPECT_EQ(lo, c.lo) << c.text;
    EXPECT_EQ(hi, c.hi) << c.text;
    std::int16_t signedLo = 1, signedHi = 1;
    EXPECT_EQ(ReadScriptRange(c.text, &signedLo, &signedHi), c.fields) << c.text;
    EXPECT_EQ(signedLo, c.signedLo) << c.text;
    EXPECT_EQ(signedHi, c.signedHi) << c.text;
  }
}

TEST(ScriptCommandFrame, APositionIsPCTargetOrTwoNumbers) {
  CGame game;
  game.partyX = 3;
  game.partyY = 4;
  game.targetX = -2;
  game.targetY = 9;
  struct Case {
    std::vector<const char*> args;
    int read;
    int x, y;
    const char* printed;
  };
  const Case cases[] = {
      {{"-AT", "PC", "more"}, 1, 3, 4, ""},
      {{"-AT", "TARGET"}, 1, -2, 9, ""},
      {{"-AT", "12abc", "-5"}, 1, 12, -5, ""},
      {{"-AT", "pc", "1"}, 1, 0, 1, ""},  // the words are compared exactly
      {{"-AT", "7"}, 0, 7, 0, "SCRIPT ERROR (Cmd -AT): Argument underrun\n"},
      {{"-AT"}, 0, 0, 0, "SCRIPT ERROR (Cmd -AT): Argument underrun\n"},
  };
  for (const Case& c : cases) {
    FakeScriptConsole console;
    CScriptLine line;
    ASSERT_EQ(line.AllocScriptLineArgs(static_cast<int>(c.args.size())), 1);
    for (std::size_t i = 0; i < c.args.size(); ++i) line.SetScriptLineArgCopy(static_cast<int>(i), c.args[i]);
    std::int32_t index = 0;
    CScriptArgs args;
    args.SetArgReader("Cmd", line.GetScriptLineArgCount(), &line, &index);
    std::int32_t x = 0, y = 0;
    EXPECT_EQ(ReadScriptPosition(game, args, "-AT", &x, &y), c.read) << c.args[1 % c.args.size()];
    if (c.read) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(console.out, c.printed);
  }
}

TEST(ScriptCommandFrame, ObjectKindsByWordOrFirstLetter) {
  struct Case {
    const char* text;
    int word, letter;
  };
  const Case cases[] = {{"Creature", 1, 1}, {"Vehicle", 2, 2}, {"Location", 3, 3}, {"Item", 4, 4},
                        {"C", 0, 1},        {"Items", 0, 4},   {"item", 0, 0},     {"", 0, 0},
                        {"X", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReadScriptObjectKind(c.text, false), c.word) << c.text;
    EXPECT_EQ(ReadScriptObjectKind(c.text, true), c.letter) << c.text;
  }
  EXPECT_EQ(ReadScriptObjectKind(nullptr, true), 0);
}

TEST(ScriptCommandFrame, ASoundIsANumberOrAName) {
  struct Case {
    const char* text;
    int sound;
  };
  const Case cases[] = {{"7", 7}, {"STEP", 2}, {"BLIP", 8}, {"Blip", 0}, {"0", 0}, {"70000", 4464}, {"3STEP", 3}};
  for (const Case& c : cases) EXPECT_EQ(ReadScriptSound(c.text), c.sound) << c.text;
}

}  // namespace

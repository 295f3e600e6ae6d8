// Tests of the built-in statements: messages, input statements, random jumps, waits and their failures.
#include <gtest/gtest.h>

#include <string>

#include "fake_executor.h"
#include "fake_script_console.h"
#include "framework/message_loop.h"
#include "framework/random.h"
#include "framework/window.h"
#include "script/command_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "script_test_folder.h"
#include "support/headless.h"

namespace {

// Runs short script texts through the real loader and engine, with a recording console and
// executor standing in for the game, and compares the printed text, the engine's end state and the
// console's counters. Run is the common path: load a body, clear the console, execute, return the
// text. Console, engine and executor live for the whole test, so the debug flag, unread keys and
// pause counts carry over from one Run to the next. SetUp must install the console before the
// first Run.
class BuiltInStatementsTest : public HeadlessTest {
 protected:
  // Runs the lines after a "SCRIPT: 40" line; gives the console's text.
  std::string Run(const std::string& body) {
    // The program is freed at the next Run or in TearDown, not when Run ends, so it still exists
    // while a test looks at the engine afterwards. The first call hands over null.
    FreeScriptProgram(program_);
    program_ = folder_->Load("SCRIPT: 40\n" + body);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded with the console's text and the run goes on.
    EXPECT_NE(program_, nullptr) << console->out;
    // Drops whatever loading printed, so that the result holds the text of the execution alone.
    console->out.clear();
    RunScriptProgram(engine, program_, executor);
    return console->out;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    console = std::make_unique<FakeScriptConsole>();
    folder_ = std::make_unique<ScriptTestFolder>();
  }
  // The engine is reset while the program's lines still exist, and the fake console is uninstalled
  // only after both are done with.
  void TearDown() override {
    engine.ResetScriptEngine();
    FreeScriptProgram(program_);
    folder_.reset();
    console.reset();
    HeadlessTest::TearDown();
  }

  std::unique_ptr<FakeScriptConsole> console;
  CScriptEngine engine;
  FakeExecutor executor;

 private:
  std::unique_ptr<ScriptTestFolder> folder_;
  CScriptProgram* program_ = nullptr;
};

}  // namespace

TEST_F(BuiltInStatementsTest, MessagesPrintScriptTextAsItStands) {
  // The percent signs would be taken for conversions if the text were ever used as a format
  // string. M prints just as Message does, while NOOP and Def print nothing.
  EXPECT_EQ(Run("1 Message \"100% sure: %s %d %n\"\n2 M short\n3 PING\n4 NOOP a b\n5 Def x\n"),
            "100% sure: %s %d %n\nshort\nScript running\n");
  EXPECT_EQ(Run("1 DBG \"hidden %s\"\n"), "");
  console->debug = true;
  EXPECT_EQ(Run("1 DBG \"shown %s\"\n"), "shown %s\n");
  // Both statements fail under the name Message, DBG included, and the second report shows that a
  // failed statement does not stop the script.
  EXPECT_EQ(Run("1 Message\n2 DBG\n"),
            "SCRIPT ERROR (Message): Argument underrun\nSCRIPT ERROR: Line 0\n"
            "SCRIPT ERROR (Message): Argument underrun\nSCRIPT ERROR: Line 1\n");
  std::string time = Run("1 Time\n");
  // The clock values change from run to run, so only the fixed parts are compared; rfind from
  // position 0 is a prefix test.
  EXPECT_EQ(time.rfind("Time: H:", 0), 0u) << time;
  EXPECT_NE(time.find(" MS:"), std::string::npos);
}

TEST_F(BuiltInStatementsTest, ConversationIgnoresUnderscoresRepliesAndJumps) {
  console->lines = {"_x", "weather", "Name", "!EXIT"};
  EXPECT_EQ(Run("1 AddKeyWords NAME 10\n2 DoConvInput\n3 Message gone-on\n10 Message \"I am Hesk.\"\n"
                "11 DoConvInput \"What, 100%s?\"\n12 Message never\n"),
            "> > Huh?\n> I am Hesk.\n> ");
  EXPECT_TRUE(engine.IsScriptDone());

  // An empty line ends the statement and the script goes on.
  console->lines = {"who", ""};
  // The argument takes the place of "Huh?" as the answer to unknown words, again printed without
  // formatting.
  EXPECT_EQ(Run("1 DoConvInput \"50% of nothing\"\n2 Message went-on\n"), "> 50% of nothing\n> went-on\n");

  // A keyword whose tag has no line is printed, not reported, and the loop goes on.
  console->lines = {"lost", ""};
  EXPECT_EQ(Run("1 AddKeyWords lost 77\n2 DoConvInput\n"), "> SCRIPT ERROR (ConvInput): Invalid tag 77\n> ");
  EXPECT_EQ(engine.endState, kScriptNorm);
}

// The engine has to hold its own copy of the reply: the line that supplied it is deleted before
// ConvInput is called directly, and a kept pointer would then refer to freed memory.
TEST_F(BuiltInStatementsTest, TheReplyOutlivesItsLine) {
  auto* line = new CScriptLine;
  line->code = kCmdDoConvInput;
  line->AllocScriptLineArgs(1);
  line->SetScriptLineArgCopy(0, "Speak up.");
  // The empty line makes this first conversation end at once, leaving only the stored reply
  // behind.
  console->lines = {""};
  RunScriptLine(engine, *line, executor);
  delete line;
  console->lines = {"mumble", ""};
  console->out.clear();
  engine.ConvInput();
  EXPECT_EQ(console->out, "> Speak up.\n> ");
}

TEST_F(BuiltInStatementsTest, KeyInputReadsArrowsAndPrintableKeys) {
  const std::string body =
      "1 AddKeyWords UP 10 Y 20\n2 DoKeyInput -SHOW\n3 Message none\n4 BREAK\n10 Message up\n11 BREAK\n"
      "20 Message yes\n";
  // An arrow key is looked up as a word, here UP. With -SHOW that word is printed without a line
  // end, so the output runs together as "UP" and "up".
  console->keys = {plat::VK_UP};
  EXPECT_EQ(Run(body), "UPup\n");
  console->keys = {'Y'};
  EXPECT_EQ(Run(body), "Yyes\n");
  // Return matches no keyword, so nothing is echoed and the script goes on with the next line; the
  // left arrow below does the same.
  console->keys = {plat::VK_RETURN};
  EXPECT_EQ(Run(body), "none\n");
  console->keys = {plat::VK_LEFT};
  EXPECT_EQ(Run(body), "none\n");
  console->keys = {plat::VK_UP};
  EXPECT_EQ(Run("1 AddKeyWords UP 10\n2 DoKeyInput\n10 Message up\n"), "up\n");
  console->keys = {plat::VK_UP};
  EXPECT_EQ(Run("1 AddKeyWords UP 99\n2 DoKeyInput\n"), "SCRIPT ERROR (DoKeyInput): Invalid tag 99\nSCRIPT ERROR: Line 1\n");
  console->keys = {plat::VK_UP};
  // Options are checked before the key is read, so the bad one leaves the queued arrow in place.
  EXPECT_EQ(Run("1 DoKeyInput -SHOW -LOUD\n"), "SCRIPT ERROR (DoKeyInput): Invalid option: -LOUD\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(console->keys.size(), 1u);  // nothing was read
}

TEST_F(BuiltInStatementsTest, StringInputBranchesOnTheLine) {
  const std::string keywords = "1 AddKeyWords GOLD 30\n";
  console->lines = {"gold"};
  // -PROMPT accounts for the "> ", and "gold" finds GOLD whatever the case.
  EXPECT_EQ(Run(keywords + "2 DoStringInput -PROMPT\n3 Message none\n30 Message gold\n"), "> gold\n");

  console->lines = {"lead"};
  // For an unknown string -IMESSAGE prints its text, -NNL leaves off the line end, -IPAUSE waits
  // for one key and -ITAG jumps to 40. Without the line end "unknown" follows directly.
  EXPECT_EQ(Run(keywords + "2 DoStringInput -IMESSAGE \"No 50%s here.\" -NNL -IPAUSE -ITAG 40\n3 Message next\n"
                           "40 Message unknown\n"),
            "No 50%s here.unknown\n");
  EXPECT_EQ(console->pauses, 1);

  console->lines = {"lead"};
  EXPECT_EQ(Run(keywords + "2 DoStringInput -ITAG 41\n"),
            "SCRIPT ERROR (DoStringInput): Invalid tag 41 for \"invalid\" (unknown) string\nSCRIPT ERROR: Line 1\n");

  console->lines = {""};
  // With -ABORTNONE an empty line ends the script in the abort state; without it, as below, the
  // script simply goes on.
  EXPECT_EQ(Run("1 DoStringInput -ABORTNONE\n2 Message never\n"), "");
  EXPECT_EQ(engine.endState, kScriptAbort);
  console->lines = {""};
  EXPECT_EQ(Run("1 DoStringInput\n2 Message went-on\n"), "went-on\n");

  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"1 DoStringInput -ITAG\n", "SCRIPT ERROR (DoStringInput -ITAG): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 DoStringInput -IMESSAGE\n",
       "SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 DoStringInput -ODD\n", "SCRIPT ERROR (DoStringInput): Invalid option: -ODD\nSCRIPT ERROR: Line 0\n"},
  };
  for (const Case& c : cases) {
    console->lines = {"typed"};
    EXPECT_EQ(Run(c.line), c.message) << c.line;
    // The typed line is still queued, which proves that the options were rejected before any input
    // was taken.
    EXPECT_EQ(console->lines.size(), 1u) << c.line;
  }
}

TEST_F(BuiltInStatementsTest, VerifyJumpsOnTheAnswer) {
  struct Case {
    const char* options;
    std::deque<int> keys;
    const char* out;
  } cases[] = {
      {"", {'Y'}, "YES\njumped\n"},
      {"", {'X'}, "NO\nstayed\n"},
      {" -NOT", {'X'}, "NO\njumped\n"},
      {" -ND", {'X', 'Q', 'N'}, "NO\nstayed\n"},
      {" -ND -NOT", {'Y'}, "YES\nstayed\n"},
      {" -MAYBE", {'Y'}, "SCRIPT ERROR (Verify): Invalid option: -MAYBE\nSCRIPT ERROR: Line 0\nstayed\n"},
  };
  for (const Case& c : cases) {
    // Replaces the whole queue, so a key left unread by one case cannot answer the next.
    console->keys = c.keys;
    EXPECT_EQ(Run(std::string("1 Verify N20") + c.options + "\n2 Message stayed\n3 BREAK\n20 Message jumped\n"), c.out)
        << c.options;
  }
  console->keys = {'Y'};
  EXPECT_EQ(Run("1 Verify 21\n"), "YES\nSCRIPT ERROR (Verify): Invalid tag 21\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(Run("1 Verify\n"), "SCRIPT ERROR (Verify): Argument underrun\nSCRIPT ERROR: Line 0\n");
}

TEST_F(BuiltInStatementsTest, PauseOptions) {
  EXPECT_EQ(Run("1 Pause\n2 Pause -APINC\n3 Pause -DONE -APINC\n"), "");
  EXPECT_EQ(console->pauses, 2);
  EXPECT_EQ(console->countedLines, 2);
  EXPECT_EQ(Run("1 Pause -SOON -DONE\n"), "SCRIPT ERROR (Pause): Invalid option: -SOON\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(console->pauses, 2);
  console->hasDisplay = false;
  EXPECT_EQ(Run("1 Pause -APINC\n"), "SCRIPT ERROR (Pause -RESETAP): Could not get text display object\n");
  EXPECT_EQ(console->pauses, 3);
}

TEST_F(BuiltInStatementsTest, RandomJumpsWhenTheRollIsWithinTheChance) {
  console->debug = true;
  SetRandomSeed(1);
  std::string out = Run("1 Random 100 10\n2 Message stayed\n10 Message jumped\n");
  EXPECT_EQ(out.rfind("DBG (Random): Rolled ", 0), 0u) << out;
  // A chance of 100 must jump whatever was rolled, and a chance of 0 must not, so neither check
  // depends on the seed.
  EXPECT_NE(out.find("(chance 100)\njumped\n"), std::string::npos) << out;
  console->debug = false;
  EXPECT_EQ(Run("1 Random 0 10\n2 Message stayed\n3 BREAK\n10 Message jumped\n"), "stayed\n");
  EXPECT_EQ(Run("1 Random 100 11\n"), "SCRIPT ERROR (Random): Invalid tag 11\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(Run("1 Random 50\n"), "SCRIPT ERROR (Random): Argument underrun\nSCRIPT ERROR: Line 0\n");
}

TEST_F(BuiltInStatementsTest, WeightedRandomPicksByRunningTotals) {
  const std::string body = "1 CRandom 1 - 3 50\n2 Message next\n3 BREAK\n50 Message jumped\n";
  SetRandomSeed(7);
  int next = 0;
  for (int i = 0; i < 400; ++i) next += Run(body) == "next\n";
  // The weights 1 and 3 send one roll in four to "-", which means the next line. That is about 100
  // of 400 runs, with a standard deviation near 9, so the limits of 60 and 140 leave ample room.
  EXPECT_GT(next, 60);
  EXPECT_LT(next, 140);

  // Large weights are summed without wrapping: the roll stays within 1 to 60000.
  console->debug = true;
  for (int i = 0; i < 20; ++i) {
    std::string out = Run("1 CRandom 30000 - 30000 -\n");
    // Skips the seven characters of "Rolled "; stoi stops at the first character that is not a
    // digit.
    int roll = std::stoi(out.substr(out.find("Rolled ") + 7));
    EXPECT_GE(roll, 1) << out;
    EXPECT_NE(out.find("(chance 60000)"), std::string::npos) << out;
  }
  console->debug = false;

  // Arguments come in pairs of weight and tag, at least two pairs, so three are too few and five
  // leave one without a partner. A negative weight is accepted.
  struct Case {
    const char* line;
    const char* out;
  } cases[] = {
      {"1 CRandom 1 2 3\n", "SCRIPT ERROR (CRandom): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 CRandom 1 2 3 4 5\n", "SCRIPT ERROR (CRandom): Missing argument\nSCRIPT ERROR: Line 0\n"},
      {"1 CRandom 1 60 1 60\n", "SCRIPT ERROR (CRandom): Invalid tag 60\nSCRIPT ERROR: Line 0\n"},
      {"1 CRandom 5 - -9 -\n2 Message next\n", "next\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.out) << c.line;
}

TEST_F(BuiltInStatementsTest, KeywordStatementsReportTheirFailures) {
  // AddKeyWords keeps the pairs before the faulty one: "a 5 b" fails at argument 4, yet A still
  // jumps to 5. A failed AddKeyWords lets the script go on, whereas a DoKeyWord that finds no
  // target ends it.
  struct Case {
    const char* body;
    const char* out;
  } cases[] = {
      {"1 AddKeyWords a\n2 Message on\n", "SCRIPT ERROR (AddKeyWords): Empty argument (argument 2)\nSCRIPT ERROR: Line 0\non\n"},
      {"1 AddKeyWords a 5 b\n2 DoKeyWord A\n3 BREAK\n5 Message added\n",
       "SCRIPT ERROR (AddKeyWords): Empty argument (argument 4)\nSCRIPT ERROR: Line 0\nadded\n"},
      {"1 AddKeyWords\n", "SCRIPT ERROR (AddKeyWords): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 DoKeyWord x\n2 Message never\n", "SCRIPT ERROR (DoKeyWord): Invalid tag for \"x\"\nSCRIPT ERROR: Line 0\n"},
      {"1 AddKeyWords x 9\n2 DoKeyWord X\n3 Message never\n",
       "SCRIPT ERROR (DoKeyWord): Invalid tag 9\nSCRIPT ERROR: Line 1\n"},
      {"1 AddKeyWords x 9\n2 DoKeyWord X\n3 Message skipped\n9 Message found\n", "found\n"},
      {"1 InitKWList 0\n", "SCRIPT ERROR (InitKWList): Keyword list size 0 out of range\nSCRIPT ERROR: Line 0\n"},
      {"1 InitKWList\n", "SCRIPT ERROR (InitKWList): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 GOTO\n", "SCRIPT ERROR (GOTO): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 CheckState ERROR\n", "SCRIPT ERROR (CheckState): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 SetSafety\n", "SCRIPT ERROR (SetSafety): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 WaitTurns\n", "SCRIPT ERROR (WaitTurns): Argument underrun\nSCRIPT ERROR: Line 0\n"},
      {"1 WaitTime\n", "SCRIPT ERROR (WaitTime): Argument underrun\nSCRIPT ERROR: Line 0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.body), c.out) << c.body;
  Run("1 InitKWList 2\n");
  // The slot count is read after the run, since the engine keeps its keyword list when the script
  // is over.
  EXPECT_EQ(engine.GetKeyWordSlotCount(), 2);
}

namespace {

// Counts the timer messages that reach the window handler, which tells a wait that handles
// messages from a plain sleep.
class TickCounter : public CWindowMessageHandler {
 public:
  int HandleMessage(plat::WindowHandle, std::uint32_t message, plat::WParam, plat::LParam, std::int32_t*) override {
    if (message == plat::WM_TIMER) ++ticks;
    return 0;
  }
  int ticks = 0;
};

}  // namespace

TEST_F(BuiltInStatementsTest, WaitTimeSleepsOrPausesWithMessages) {
  ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
  plat::Get().ValidateWindow(GetMainWindow());
  TickCounter counter;
  SetWindowMessageHandler(&counter);
  ASSERT_EQ(StartGameTimer(10), 1);

  std::uint64_t start = Headless().Now();
  EXPECT_EQ(Run("1 WaitTime 100\n2 WaitTime 50 -SYNC\n3 WaitTime -500\n"), "");
  // 100 and 50 add up to 150; the negative time adds nothing.
  EXPECT_EQ(Headless().Now() - start, 150u);
  EXPECT_EQ(counter.ticks, 0);  // a plain sleep handles no messages

  start = Headless().Now();
  EXPECT_EQ(Run("1 WaitTime 100 -ASYNC\n"), "");
  EXPECT_EQ(Headless().Now() - start, 100u);
  EXPECT_GT(counter.ticks, 0);  // the pause goes on animating

  start = Headless().Now();
  // An unknown type is reported but does not fail the statement: the full 20 still pass and the
  // end state stays normal.
  EXPECT_EQ(Run("1 WaitTime 20 -FAST\n"), "SCRIPT ERROR (WaitTime): Ignoring invalid type: -FAST\n");
  EXPECT_EQ(Headless().Now() - start, 20u);
  EXPECT_EQ(engine.endState, kScriptNorm);
  StopGameTimer();
  // The counter is a local object, so the handler must be taken out before the test returns and
  // leaves a dangling pointer.
  SetWindowMessageHandler(nullptr);
}

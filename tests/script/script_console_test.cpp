// Tests of the script console: the bounded formatter and the replaceable console.
#include "script/script_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_executor.h"
#include "fake_script_console.h"
#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "script/script_loader.h"
#include "script/script_run.h"
#include "support/display_lines.h"
#include "support/headless.h"
#include "support/key_router.h"

// Tests script output at two levels: first the formatter with a fake console that is installed and
// removed again, then a whole conversation through the real console layer. In the second, queued
// keys travel from the headless platform through the window handler to the key input, and the
// script's text is read back from the display's ring buffer.
TEST(ScriptConsole, FormatsBoundedAndPrintsThroughTheInstalledConsole) {
  // Remembered before the fake exists, to compare once the inner block has destroyed it.
  CScriptConsole* layer = &GetScriptConsole();
  {
    FakeScriptConsole console;
    EXPECT_EQ(&GetScriptConsole(), &console);
    ScriptPrintMessage("ERROR (X): %s %d", "50%", 7);
    ScriptPrintInline("%s", "a");
    ScriptPrintInline("b");
    // A null format prints only a line end, which here closes the "ab" left open by the two inline
    // prints.
    ScriptPrintMessage(nullptr);
    ScriptPrintDebug("hidden");
    console.debug = true;
    ScriptPrintDebug("DBG (Y): %d", 3);
    EXPECT_EQ(console.out, "ERROR (X): 50% 7\nab\nDBG (Y): 3\n");

    console.out.clear();
    ScriptPrintMessage("%s", std::string(2000, 'z').c_str());
    // The text is cut to 511 characters, but the line end is still added after it.
    EXPECT_EQ(console.out, std::string(511, 'z') + "\n");
  }
  // Removing the fake goes back to the console message layer.
  EXPECT_EQ(&GetScriptConsole(), layer);
}

namespace {

// Hands every window message to the key-input object, as the user-interface object does.
class ConsoleLayerScriptTest : public HeadlessTest {
 protected:
  // The display needs the window first, and the handler goes in last, when everything it passes
  // messages to is ready.
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 656, 519), 1);
    plat::Get().ValidateWindow(GetMainWindow());
    ASSERT_EQ(display.SetWindow(GetMainWindow(), 0, 0), 1);
    ASSERT_EQ(display.SetMaxSize(80, 30), 1);
    ASSERT_EQ(display.InitBuffer(100), 1);
    ASSERT_EQ(display.SetDefaultFont(1), 1);
    SetConsoleInput(&keys);
    SetCurrentTextDisplay(&display);
    SetWindowMessageHandler(&router);
  }
  // Takes the fixture's objects out of the global places before they are destroyed along with the
  // test.
  void TearDown() override {
    SetWindowMessageHandler(nullptr);
    ClearConsole();
    HeadlessTest::TearDown();
  }
  // The ring lines written so far, without their trailing blanks.
  std::vector<std::string> Lines() const { return DisplayLines(display, display.GetLine() + 1); }

  CTextDisplay display;
  // Holds a pointer to the display, as the router does to this object, so the declaration order
  // matters.
  CKeyInput keys{&display};
  KeyRouter router{&keys};
};

}  // namespace

TEST_F(ConsoleLayerScriptTest, TheInnkeeperTalksOnTheTextDisplay) {
  CScriptProgram* program = LoadScriptFile((std::string(ORVANEL_GAME_DIR) + "/DATA1/script1.dat").c_str(), 1);
  ASSERT_NE(program, nullptr);
  // All input is queued before the script starts: a known word, an unknown one with a conversion
  // in it, and a lone Return, whose empty line ends the conversation.
  Headless().PushText("job");
  Headless().PushKey(13);
  Headless().PushText("100%s");
  Headless().PushKey(13);
  Headless().PushKey(13);
  CScriptEngine engine;
  FakeExecutor executor;
  EXPECT_EQ(RunScriptProgram(engine, program, executor), 1);
  FreeScriptProgram(program);
  EXPECT_FALSE(Headless().Starved());
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "The innkeeper of the Lantern Rest looks up from the hearth.");
  EXPECT_EQ(lines[1], "'Welcome, traveller. Warm yourself by the fire.'");
  EXPECT_EQ(lines[2], "> job");
  EXPECT_EQ(lines[3], "'I keep the fire, the beds and the ale. Mostly the ale.'");
  EXPECT_EQ(lines[4], "> 100%s");
  EXPECT_EQ(lines[5].rfind("'I know nothing of that.", 0), 0u) << lines[5];
  // The farewell is searched for in all lines because its position is not fixed by this test.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "'Safe roads, traveller.'") == lines.end(), false);
}

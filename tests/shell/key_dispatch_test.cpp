// Keys in play: the built-in key table, the key maps before and after it, the action table, and the view-map
// and picture keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/message_loop.h"
#include "shell/shell_fixture.h"

namespace {

// Presses keys in each play mode and compares the commands that reach the game with tables of
// expected text. Press sets the modifiers, the mode and an answer to a prompt, then calls the key
// handler of that mode directly; a few tests go through HandleMessage instead. Commands turns the
// record of a RecordingGame into one line, such as Drop or MovePlayer(-1,0,WEST). WriteKeymap
// replaces the key maps that stand before and after the built-in table. As the record grows with
// each press, the table tests attach a game for each case.
class KeyDispatchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
  }
  // Presses the key in the mode with the modifiers held, answering a prompt with answer when given.
  int Press(std::uint8_t mode, int key, bool control = false, bool shift = false, int answer = 0) {
    // The modifier state is written straight into keyInput, since Press sends no key messages for
    // Control or Shift.
    ui->keyInput->controlDown = control;
    ui->keyInput->shiftDown = shift;
    // The answer has to be queued before the key, because the handler waits for it inside the call
    // below.
    if (answer) Headless().PushKey(answer);
    ui->uiControl->mode = mode;
    int result = 0;
    switch (mode) {
      case kModeOverhead: result = ui->OverheadKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key)); break;
      case kModeFirstPerson: result = ui->FirstPersonKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key)); break;
      case kModeViewMap: result = ui->ViewMapKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key)); break;
      default: result = ui->PictureKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key)); break;
    }
    // Released again so that a modifier does not reach into a later call that bypasses Press.
    ui->keyInput->controlDown = 0;
    ui->keyInput->shiftDown = 0;
    return result;
  }
  // The commands the game was asked for, without the prompt, redraw and query services around them.
  static std::string Commands(const RecordingGame& game) {
    // Names in this set are dropped from the text, so a test that cares about one of them has to
    // look at calls or Called instead, as for ReturnToPrompt.
    static const std::set<std::string> incidental = {"ReturnToPrompt",   "SetMapDisplayOn", "ApplyAnimation",
                                                     "RestoreTextPause", "CopySaveName",    "HasPartySystem"};
    std::string out;
    for (std::size_t i = 0; i < game.calls.size(); ++i) {
      if (incidental.count(game.calls[i])) continue;
      if (!out.empty()) out += " ";
      // Both records share an index: the bare name in calls decides whether the entry counts, and
      // the form with arguments is what gets compared.
      out += game.callsWithArgs[i];
    }
    return out;
  }
  void WriteKeymap(const std::string& text) {
    dir.Write("DATA1/keymap.dat", text);
    // Both maps go before the file is read again, so that nothing of an earlier map can answer a
    // key.
    ui->unusedKeyMap.reset();
    ui->overrideKeyMap.reset();
    ASSERT_EQ(InitKeymaps(1, &ui->unusedKeyMap, &ui->overrideKeyMap), 1);
  }
};

constexpr int kNo = 'N';

struct KeyCase {
  int key;
  bool control, shift;
  const char* overhead;
  const char* firstPerson;
  // The key queued for a prompt or wait that the command opens, or 0 when it opens none. An answer
  // nobody asks for would stay queued for a later wait.
  int answer;
};

// Every row of the built-in key table in both views; "" means nothing was called.
const KeyCase kBuiltIn[] = {
    {plat::VK_LEFT, false, false, "MovePlayer(-1,0,WEST)", "TurnPlayer(-1,LEFT)", 0},
    {plat::VK_RIGHT, false, false, "MovePlayer(1,0,EAST)", "TurnPlayer(1,RIGHT)", 0},
    {plat::VK_UP, false, false, "MovePlayer(0,-1,NORTH)", "AdvancePlayer(1,ADVANCE)", 0},
    {plat::VK_DOWN, false, false, "MovePlayer(0,1,SOUTH)", "AdvancePlayer(-1,RETREAT)", 0},
    {plat::VK_LEFT, true, true, "MovePlayer(-1,0,WEST)", "TurnPlayer(-1,LEFT)", 0},
    {plat::VK_SPACE, false, false, "Pass", "Pass", 0},
    {'A', false, false, "AttackOH", "AttackFP", 0},
    {'B', false, false, "Board", "Board", 0},
    {'C', false, false, "Cast", "Cast", 0},
    {'D', false, false, "Descend", "Descend", 0},
    {'D', true, false, "Drop", "Drop", 0},
    {'E', false, false, "EnterLocation", "EnterLocation", 0},
    {'F', false, false, "Fire", "IllegalCommand", 0},
    {'G', false, false, "GetItem", "GetItem", 0},
    {'H', false, false, "IllegalCommand", "IllegalCommand", 0},
    {'I', false, false, "Ignite", "Ignite", 0},
    {'I', true, false, "InventoryList", "InventoryList", 0},
    {'J', false, false, "Jump", "Jump", 0},
    {'K', false, false, "Klimb", "Klimb", 0},
    {'L', false, false, "Launch", "Launch", 0},
    {'L', true, false, "LookOH", "LookFP", 0},
    {'M', false, false, "Magic", "Magic", 0},
    {'M', true, false, "MoveNPC", "Magic", 0},
    {'N', false, false, "Negate", "Negate", 0},
    {'O', false, false, "OfferGold", "IllegalCommand", 0},
    {'P', false, false, "PartyMenu", "PartyMenu", 0},
    {'Q', false, false, "AskSaveOnQuit", "AskSaveOnQuit", kNo},
    {'Q', true, false, "", "", kNo},
    {'R', false, false, "Ready", "Ready", 0},
    {'R', true, false, "Rest", "Rest", 0},
    {'S', false, false, "Steal", "IllegalCommand", 0},
    {'S', false, true, "Steal", "IllegalCommand", 0},
    {'T', false, false, "Talk", "IllegalCommand", 0},
    {'U', false, false, "UnlockOH", "UnlockFP", 0},
    {'U', true, false, "Use(0)", "Use(0)", 0},
    {'V', false, false, "View", "View", 0},
    {'W', false, false, "Wear", "Wear", 0},
    {'X', false, false, "ExitVehicle", "ExitVehicle", 0},
    {'Y', false, false, "Yell", "Yell", 0},
    {'Z', false, false, "Stats", "Stats", 0},
    {'Z', true, false, "StatsList", "StatsList", 0},
    {'1', false, false, "IllegalCommand", "IllegalCommand", 0},
    {plat::VK_RETURN, false, false, "ShowObjectState(0,0)", "", 0},
    {plat::VK_RETURN, true, false, "ShowObjectState(1,0)", "", 0},
    {plat::VK_TAB, false, false, "ToggleCheatMode", "ToggleCheatMode", 0},
    {plat::VK_F1, false, false, "Help", "Help", plat::VK_SPACE},
    {plat::VK_F1, true, false, "QuickHelp", "QuickHelp", 0},
    {plat::VK_F2, false, false, "", "", plat::VK_ESCAPE},
    {plat::VK_F3, false, false, "SaveNamedGame", "SaveNamedGame", 0},
    {plat::VK_F4, false, false, "LoadGamePrompt", "LoadGamePrompt", 0},
    {plat::VK_F5, false, false, "", "", 0},
    {plat::VK_F8, false, false, "ToggleScreenLock", "", 0},
    {plat::VK_F8, true, false, "ScreenLockOptions", "", 0},
    {plat::VK_F11, false, false, "TestKey", "TestKey", 0},
    {plat::VK_F12, false, false, "CheatMenu", "CheatMenu", 0},
    {plat::VK_F12, false, true, "CheatScriptConsole", "CheatScriptConsole", 0},
    {plat::VK_OEM_MINUS, false, false, "AdjustAnimationFrame(-1)", "AdjustAnimationFrame(-1)", 0},
    {plat::VK_OEM_PLUS, false, false, "AdjustAnimationFrame(1)", "AdjustAnimationFrame(1)", 0},
    {plat::VK_OEM_COMMA, false, false, "", "", 0},
};

// Each row runs in both views with a game of its own, so Commands holds the calls of one press.
// Modifiers count only where the table names them: Left with Control and Shift still moves west,
// but Control turns D from Descend into Drop.
TEST_F(KeyDispatchTest, EveryBuiltInKeyReachesItsCommandInEachView) {
  for (std::uint8_t mode : {kModeOverhead, kModeFirstPerson}) {
    for (const KeyCase& c : kBuiltIn) {
      RecordingGame* game = AttachGame(mode);
      // A key that ends in IllegalCommand also counts as handled and gives 1; a 0 would mean a
      // failed command.
      EXPECT_EQ(Press(mode, c.key, c.control, c.shift, c.answer), 1) << c.key;
      // int{mode} prints the number; a std::uint8_t would go into the stream as a character.
      EXPECT_EQ(Commands(*game), mode == kModeOverhead ? c.overhead : c.firstPerson)
          << "mode " << int{mode} << " key " << c.key << " ctrl " << c.control << " shift " << c.shift;
      ASSERT_FALSE(Headless().Starved()) << c.key;
    }
  }
  // Both quit keys were pressed in each view, but N at their prompts has kept the program running.
  EXPECT_EQ(IsQuitting(), 0);
}

TEST_F(KeyDispatchTest, KeysPrintTheirWordsAndPartyFallsBackToPass) {
  RecordingGame* game = AttachGame();
  // P depends on HasPartySystem; with 0 it runs Pass in place of PartyMenu.
  game->results["HasPartySystem"] = 0;
  Press(kModeOverhead, 'P');
  EXPECT_EQ(Commands(*game), "Pass");
  Press(kModeOverhead, plat::VK_F3);
  Press(kModeOverhead, plat::VK_F4);
  Press(kModeOverhead, plat::VK_F11);
  Press(kModeOverhead, 'Q', true, false, kNo);
  for (const char* line : {"Save Game", "Load Game", "F11: Test key", "QUIT"}) {
    EXPECT_TRUE(Shows(ui->mainText.get(), line)) << line;
  }
}

TEST_F(KeyDispatchTest, ACommandsResultIsTheHandlersUnlessTheTableIgnoresIt) {
  RecordingGame* game = AttachGame();
  // Every command tried below now reports failure, so a 1 from Press can come only from the table
  // ignoring the result.
  for (const char* name : {"Board", "CheatMenu", "ToggleCheatMode", "AdjustAnimationFrame", "LoadGamePrompt",
                           "TestKey", "Help", "Pass"}) {
    game->results[name] = 0;
  }
  EXPECT_EQ(Press(kModeOverhead, 'B'), 0);
  EXPECT_EQ(Press(kModeOverhead, plat::VK_SPACE), 0);
  EXPECT_EQ(Press(kModeOverhead, plat::VK_F1, false, false, plat::VK_SPACE), 0);
  for (int key : {plat::VK_F12, plat::VK_TAB, plat::VK_OEM_PLUS, plat::VK_F4, plat::VK_F11}) {
    EXPECT_EQ(Press(kModeOverhead, key), 1) << key;
  }
  // Through the message handler a failed command prints the error line and the prompt.
  game->calls.clear();
  std::int32_t slot = 0;
  ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, 'B', 0, &slot);
  EXPECT_TRUE(HasLine(ui->mainText.get(), "ERROR (GAME UI): Error in game routine"));
  EXPECT_TRUE(game->Called("ReturnToPrompt"));
}

TEST_F(KeyDispatchTest, WithoutAGameOrForOtherMessagesNothingRuns) {
  // No game is attached yet, so the handlers have to return 1 without calling through the empty
  // pointer.
  EXPECT_EQ(ui->OverheadKey(plat::WM_KEYDOWN, 'A'), 1);
  EXPECT_EQ(ui->FirstPersonKey(plat::WM_KEYDOWN, 'A'), 1);
  EXPECT_EQ(ui->ViewMapKey(plat::WM_KEYDOWN, 'A'), 1);
  RecordingGame* game = AttachGame();
  EXPECT_EQ(ui->OverheadKey(plat::WM_CHAR, 'a'), 1);
  EXPECT_EQ(ui->OverheadKey(plat::WM_KEYUP, 'A'), 1);
  EXPECT_EQ(ui->OverheadKey(plat::WM_PAINT, 0), 1);
  EXPECT_TRUE(game->calls.empty());
}

// A key-map word and what it must run in each view. It needs no key or modifiers, as each word is
// bound to plain A.
struct ActionCase {
  const char* word;
  const char* overhead;
  const char* firstPerson;
};

// Every action of the key map, bound to the key A.
const ActionCase kActionCases[] = {
    {"LEFT", "MovePlayer(-1,0,WEST)", "TurnPlayer(-1,LEFT)"},
    {"RIGHT", "MovePlayer(1,0,EAST)", "TurnPlayer(1,RIGHT)"},
    {"UP", "MovePlayer(0,-1,NORTH)", "AdvancePlayer(1,ADVANCE)"},
    {"DOWN", "MovePlayer(0,1,SOUTH)", "AdvancePlayer(-1,RETREAT)"},
    {"ATTACK", "AttackOH", "AttackFP"},
    {"BOARD", "Board", "Board"},
    {"CAST", "Cast", "Cast"},
    {"DESCEND", "Descend", "Descend"},
    {"DROP", "Drop", "Drop"},
    {"ENTER", "EnterLocation", "EnterLocation"},
    {"FIRE", "Fire", "IllegalCommand"},
    {"GET", "GetItem", "GetItem"},
    {"HYPERWARP", "IllegalCommand", "IllegalCommand"},
    {"IGNITE", "Ignite", "Ignite"},
    {"INVENTORY", "InventoryList", "InventoryList"},
    {"JUMP", "Jump", "Jump"},
    {"KLIMB", "Klimb", "Klimb"},
    {"LAUNCH", "Launch", "Launch"},
    {"LOOK", "LookOH", "LookFP"},
    {"MAGIC", "Magic", "Magic"},
    {"MOVENPC", "MoveNPC", "MoveNPC"},
    {"NEGATE", "Negate", "Negate"},
    {"OFFER", "OfferGold", "IllegalCommand"},
    {"PASS", "Pass", "Pass"},
    {"QUITSAVE", "AskSaveOnQuit", "AskSaveOnQuit"},
    {"QUITNOSAVE", "", ""},
    {"READY", "Ready", "Ready"},
    {"REST", "Rest", "Rest"},
    {"STEAL", "Steal", "IllegalCommand"},
    {"TALK", "Talk", "IllegalCommand"},
    {"UNLOCK", "UnlockOH", "UnlockFP"},
    {"USE", "Use(0)", "Use(0)"},
    {"USEINV", "Use(1)", "Use(1)"},
    {"USEVEH", "Use(2)", "Use(2)"},
    {"VIEW", "View", "View"},
    {"WEAR", "Wear", "Wear"},
    {"EXIT", "ExitVehicle", "ExitVehicle"},
    {"YELL", "Yell", "Yell"},
    {"STATS", "Stats", "Stats"},
    {"STATSLIST", "StatsList", "StatsList"},
    {"SGO", "ShowObjectState(0,0)", "IllegalCommand"},
    {"SGOSELECT", "ShowObjectState(1,0)", "IllegalCommand"},
    {"SGONMET", "ShowObjectState(2,2)", "IllegalCommand"},
    {"SGONATTACK", "ShowObjectState(2,3)", "IllegalCommand"},
    {"SGOHP", "ShowObjectState(2,4)", "IllegalCommand"},
    {"SGODISABLED", "ShowObjectState(2,5)", "IllegalCommand"},
    {"SGODELAY", "ShowObjectState(2,6)", "IllegalCommand"},
    {"SGOALLY", "ShowObjectState(2,7)", "IllegalCommand"},
    {"SGOCREATURE", "ShowObjectState(2,1)", "IllegalCommand"},
    {"attack", "IllegalCommand", "IllegalCommand"},
};

TEST_F(KeyDispatchTest, EveryKeyMapActionRunsItsCommandInEachView) {
  // Guards the table against a lost or added row: 49 words and the lower-case attack, which must
  // not match ATTACK and so gives IllegalCommand.
  ASSERT_EQ(std::size(kActionCases), 50u);
  for (const ActionCase& c : kActionCases) {
    // For FIRE the file reads LIST: 1, then A FIRE. The entry must win over the attack that A has
    // in the built-in table.
    WriteKeymap(std::string("LIST: 1\nA ") + c.word + "\n");
    for (std::uint8_t mode : {kModeOverhead, kModeFirstPerson}) {
      RecordingGame* game = AttachGame(mode);
      // QUITSAVE and QUITNOSAVE open a prompt; the check for a leading QUIT gives them an N and
      // the other words no key.
      bool asks = std::string(c.word).rfind("QUIT", 0) == 0;
      Press(mode, 'A', false, false, asks ? kNo : 0);
      EXPECT_EQ(Commands(*game), mode == kModeOverhead ? c.overhead : c.firstPerson) << c.word << int{mode};
    }
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(KeyDispatchTest, TheOverrideMapComesFirstAndTheUnusedMapLast) {
  // LIST gives the number of entries, 8 here. A trailing C or S ties an entry to Control or Shift,
  // SB names the space bar, and =, ; and ` name the keys VK_OEM_PLUS, VK_OEM_1 and VK_OEM_3.
  WriteKeymap("LIST: 8\nT TALK\n= PASS\nD DROP C\nF FIRE\n1 PASS\n; YELL\n` STATS S\nSB ATTACK\n");
  struct Case {
    std::uint8_t mode;
    int key;
    bool control, shift;
    const char* expected;
  } cases[] = {
      {kModeOverhead, 'T', false, false, "Talk"},
      {kModeFirstPerson, 'T', false, false, "IllegalCommand"},
      {kModeOverhead, plat::VK_OEM_PLUS, false, false, "Pass"},
      {kModeOverhead, 'D', true, false, "Drop"},
      {kModeOverhead, 'D', false, false, "Descend"},
      {kModeFirstPerson, 'F', false, false, "IllegalCommand"},
      {kModeOverhead, '1', false, false, "Pass"},
      {kModeOverhead, '2', false, false, "IllegalCommand"},
      {kModeFirstPerson, plat::VK_OEM_1, false, false, "Yell"},
      {kModeOverhead, plat::VK_OEM_3, false, false, ""},
      {kModeOverhead, plat::VK_OEM_3, false, true, "Stats"},
      {kModeFirstPerson, plat::VK_SPACE, false, false, "AttackFP"},
      {kModeOverhead, plat::VK_OEM_MINUS, false, false, "AdjustAnimationFrame(-1)"},
  };
  // Space gives AttackFP, not Pass, so the map wins over the built-in table. D without Control
  // matches no entry and falls through to Descend. 1 has no built-in command and gets Pass from
  // the map, while 2 is in neither and is illegal.
  for (const Case& c : cases) {
    RecordingGame* game = AttachGame(c.mode);
    Press(c.mode, c.key, c.control, c.shift);
    // A mapped action keeps the limits of its view: TALK and FIRE are illegal in first person even
    // with a key bound to them.
    EXPECT_EQ(Commands(*game), c.expected) << c.key << " mode " << int{c.mode};
  }
}

TEST_F(KeyDispatchTest, TheViewMapScrollsCentresOrCloses) {
  struct Case {
    int key;
    const char* expected;
  } cases[] = {{plat::VK_SPACE, "CenterViewMap(0.5,0.5)"}, {plat::VK_LEFT, "ScrollViewMap(-1,0)"},
               {plat::VK_RIGHT, "ScrollViewMap(1,0)"},      {plat::VK_UP, "ScrollViewMap(0,-1)"},
               {plat::VK_DOWN, "ScrollViewMap(0,1)"},       {'A', "ExitViewMap"},
               {plat::VK_F12, "ExitViewMap"}};
  // The key maps are not consulted.
  WriteKeymap("LIST: 1\nA PASS\n");
  // Arrow keys scroll by one step and Space centres at (0.5,0.5). The other keys tried close the
  // map, even F12, which opens the cheat menu in the other modes.
  for (const Case& c : cases) {
    RecordingGame* game = AttachGame(kModeViewMap);
    EXPECT_EQ(Press(kModeViewMap, c.key), 1);
    EXPECT_EQ(Commands(*game), c.expected) << c.key;
  }
  RecordingGame* game = AttachGame(kModeViewMap);
  // Both calls now fail, but only the scroll's 0 comes through; closing reports 1 whatever
  // ExitViewMap returns.
  game->results["ScrollViewMap"] = 0;
  game->results["ExitViewMap"] = 0;
  EXPECT_EQ(Press(kModeViewMap, plat::VK_UP), 0);
  EXPECT_EQ(Press(kModeViewMap, 'X'), 1);
}

TEST_F(KeyDispatchTest, ThePictureTakesOnlyControlQAndF12) {
  RecordingGame* game = AttachGame(kModePicture);
  // Plain Q does nothing here; it takes Control to quit. The int{} gives the list one element
  // type, without which the loop could not deduce it.
  for (int key : {int{'A'}, int{'Q'}, int{plat::VK_SPACE}, int{plat::VK_ESCAPE}}) EXPECT_EQ(Press(kModePicture, key), 1);
  EXPECT_EQ(Press(kModePicture, plat::VK_F12), 1);
  EXPECT_EQ(Commands(*game), "CheatMenu");
  // Has to come before the next press: Control and Q quits at once here, without the prompt that
  // the overhead and first-person views open.
  EXPECT_EQ(IsQuitting(), 0);
  EXPECT_EQ(Press(kModePicture, 'Q', true), 1);
  EXPECT_EQ(IsQuitting(), 1);
}

TEST_F(KeyDispatchTest, MessagesReachTheHandlerOfTheCurrentMode) {
  // One game serves all three messages, so its record shows their order, and the A sent in mode
  // kModeNone would appear as a further entry.
  RecordingGame* game = AttachGame(kModeFirstPerson);
  std::int32_t slot = 0;
  ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, 'A', 0, &slot);
  ui->uiControl->mode = kModeViewMap;
  ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, plat::VK_SPACE, 0, &slot);
  // Mode 0 has no handler.
  ui->uiControl->mode = kModeNone;
  ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, 'A', 0, &slot);
  EXPECT_EQ(Commands(*game), "AttackFP CenterViewMap(0.5,0.5)");
}

}  // namespace

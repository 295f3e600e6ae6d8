// The command table against the shell's dispatch: every row's keys, in each view, and every row's key-map
// actions reach the row's operation, and the view map's keys reach theirs.
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/key_map.h"
#include "shell/shell_fixture.h"

namespace {

// Drives the shell's own key handlers with a RecordingGame attached, so a test can compare the
// name of the call the game received with the operation named in a table row.
class CommandTableTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
  }
  // The first operation the key called, leaving out the queries and prompts around commands.
  static std::string FirstCommand(const RecordingGame& game) {
    // A name missing from this set would be taken for the command itself. With calls
    // ReturnToPrompt, Board the result is "Board"; a new query that the shell makes before a
    // command has to be added here.
    static const std::set<std::string> incidental = {"ReturnToPrompt", "SetMapDisplayOn", "ApplyAnimation",
                                                     "RestoreTextPause", "CopySaveName", "HasPartySystem"};
    for (const std::string& call : game.calls) {
      if (!incidental.count(call)) return call;
    }
    return "";
  }
  // Keys whose command waits for an answer get one.
  void Answer(int key) {
    // The answer is queued before the key is handled, because the handler asks its question within
    // the same call.
    if (key == 'Q') Headless().PushKey('N');
    if (key == plat::VK_F1) Headless().PushKey(plat::VK_SPACE);
  }
  std::string PressKey(std::uint8_t mode, const CommandKey& key) {
    // Attached for every press, since FirstCommand reads the recorded calls from the beginning and
    // must not meet those of an earlier key.
    RecordingGame* game = AttachGame(mode);
    // The control state is set by hand because the key message carries only the key code; it is
    // cleared again below so the next press does not inherit it.
    ui->keyInput->controlDown = key.control;
    Answer(key.key);
    if (mode == kModeOverhead) {
      ui->OverheadKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key.key));
    } else {
      ui->FirstPersonKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key.key));
    }
    ui->keyInput->controlDown = 0;
    return FirstCommand(*game);
  }
  std::string RunAction(std::uint8_t mode, int action) {
    RecordingGame* game = AttachGame(mode);
    KeyMapPtr keyMap(new CVPList);
    EXPECT_EQ(keyMap->Init(1), 1);
    // The map holds this one binding, so pressing 'A' can reach no other action. The cast limits
    // action numbers to 255.
    keyMap->SetAt(1, new CKeyDef{'A', 0, static_cast<std::uint8_t>(action)});
    if (action == 25) Headless().PushKey('N');
    std::int16_t result = 1;
    EXPECT_EQ(ui->KeymapAction(&result, keyMap.get(), 'A', mode), 1);
    return FirstCommand(*game);
  }
};

TEST_F(CommandTableTest, EveryRowsKeysReachItsOperationInItsViews) {
  int keys = 0;
  for (const CommandRow& row : GetCommandTable()) {
    for (std::uint8_t mode : {kModeOverhead, kModeFirstPerson}) {
      const CommandKey* list = mode == kModeOverhead ? row.overheadKeys : row.firstPersonKeys;
      // A key of 0 ends a shorter list, and keys counts only the entries really pressed.
      for (int i = 0; i < kCommandKeysPerView && list[i].key; ++i, ++keys) {
        EXPECT_EQ(PressKey(mode, list[i]), row.operation)
            << "mode " << int{mode} << " key " << list[i].key << " ctrl " << list[i].control;
      }
    }
  }
  // Guards against an empty or badly shortened table, with which the loops above would pass
  // without testing much.
  EXPECT_GT(keys, 60);
  EXPECT_FALSE(Headless().Starved());
}

// The row that serves the action in the view; null when none does.
const CommandRow* RowOfAction(int action, std::uint8_t view) {
  // Both ends of the action range belong to the row, and the first match in table order wins. A
  // row for actions 3 to 5 serves 4 only in views whose bit is set in actionViews.
  for (const CommandRow& row : GetCommandTable()) {
    if (action >= row.firstAction && action <= row.lastAction && (row.actionViews & view)) return &row;
  }
  return nullptr;
}

TEST_F(CommandTableTest, EveryActionReachesItsRowsOperationAndAViewWithoutOneRefusesIt) {
  for (int action = 1; action <= kKeymapActionCount; ++action) {
    // QUITNOSAVE quits without a command of its own.
    if (action == 26) continue;
    int served = 0;
    for (std::uint8_t mode : {kModeOverhead, kModeFirstPerson}) {
      const std::uint8_t view = mode == kModeOverhead ? kCommandViewOverhead : kCommandViewFirstPerson;
      const CommandRow* row = RowOfAction(action, view);
      // Adds 1 for each view with a row, so served ends at 0, 1 or 2; one view is enough, and the
      // other must then answer IllegalCommand.
      served += row != nullptr;
      EXPECT_EQ(RunAction(mode, action), row ? row->operation : "IllegalCommand")
          << "action " << action << " mode " << int{mode};
    }
    EXPECT_GT(served, 0) << "action " << action << " has no row";
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(CommandTableTest, TheViewMapsKeysReachTheirRows) {
  struct Case {
    int key;
    const char* operation;
  };
  const Case cases[] = {{plat::VK_LEFT, "ScrollViewMap"},
                        {plat::VK_DOWN, "ScrollViewMap"},
                        {plat::VK_SPACE, "CenterViewMap"},
                        {'A', "ExitViewMap"},
                        {plat::VK_ESCAPE, "ExitViewMap"}};
  for (const Case& c : cases) {
    RecordingGame* game = AttachGame(kModeViewMap);
    ui->ViewMapKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(c.key));
    EXPECT_EQ(FirstCommand(*game), c.operation) << c.key;
    // The dispatch check above does not consult the table, so the name is looked up separately.
    EXPECT_NE(FindCommandRow(c.operation), nullptr) << c.operation;
  }
  EXPECT_EQ(FindCommandRow("ExitViewMap")->turn, CommandTurn::kUnlessCheat);
  EXPECT_EQ(FindCommandRow("NoSuchCommand"), nullptr);
}

}  // namespace

// Keys in play: the built-in key table, the action table of the key-map actions, and the handlers of the
// overhead, first-person, view-map and picture modes.
#include <cstdint>

#include "framework/console.h"
#include "framework/message_loop.h"
#include "shell/game_ui.h"

namespace {

// A command's handler gets the shell and the player commands; the few built-in keys that reach another role of the
// game object (options, loading, cheats, the screen lock) go through the shell's game object.
using Run = int (*)(CGameUI& ui, CPlayerCommandServices& commands);

// A player command, with the row's fixed arguments, e.g. Call<&CPlayerCommandServices::Use, 1>.
template <auto F, auto... Args>
int Call(CGameUI&, CPlayerCommandServices& commands) {
  // F and Args are template parameters, so each instantiation is a plain function that fits Run
  // without captured state. Call<&CPlayerCommandServices::Use, 2> becomes a function that runs
  // commands.Use(2).
  return (commands.*F)(Args...);
}

// A service of another role, e.g. CallGame<&CCheatServices::AdjustAnimationFrame, -1>.
template <auto F, auto... Args>
int CallGame(CGameUI& ui, CPlayerCommandServices&) {
  // Dereferences the game without a test. The check at the top of PlayKey covers this, so any new
  // route into RunCommand needs the same check first.
  return ((*ui.game).*F)(Args...);
}

// Commands: 1 to 49 are the key-map action codes; the built-in keys add the rest.
enum Command : std::uint8_t {
  // The order here must match kActionWords in key_map.cpp, because ParseKeymapAction returns a
  // word's index plus one and KeymapAction hands that number straight to RunCommand. "FIRE" sits
  // at index 10, which gives 11, the value of kFire. A command inserted among these would shift
  // every later word onto the wrong action.
  kLeft = 1, kRight, kUp, kDown, kAttack, kBoard, kCast, kDescend, kDrop, kEnter, kFire, kGet, kHyperwarp,
  kIgnite, kInventory, kJump, kKlimb, kLaunch, kLook, kMagic, kMoveNPC, kNegate, kOffer, kPass, kQuitSave,
  kQuitNoSave, kReady, kRest, kSteal, kTalk, kUnlock, kUse, kUseInv, kUseVeh, kView, kWear, kExit, kYell,
  kStats, kStatsList, kSgo, kSgoSelect, kSgoNMet, kSgoNAttack, kSgoHP, kSgoDisabled, kSgoDelay, kSgoAlly,
  kSgoCreature,
  // Numbering goes on from 50. A key map cannot name these commands: it has no words for them, and
  // KeymapAction refuses codes above kKeymapActionCount.
  kPartyOrPass, kHelp, kQuickHelp, kOptions, kSaveGame, kLoadGame, kToggleCheat, kScreenLock,
  kScreenLockOptions, kTestKey, kCheatMenu, kCheatScript, kAnimationBack, kAnimationForward,
};

// What a command runs in each view; null means it does not apply there. resultUsed is false where the
// handler goes on with 1 whatever the command answers.
struct ActionRow {
  std::uint8_t command;
  Run overhead;
  Run firstPerson;
  // When false, RunCommand leaves the caller's result as it was, which is the 1 that PlayKey
  // starts with.
  bool resultUsed;
};

// A command that runs the same in both views.
constexpr ActionRow Same(std::uint8_t command, Run run, bool resultUsed) {
  return {command, run, run, resultUsed};
}

// Rows are found by their command value, not by position, so their order is free. The two columns
// show how one key differs by view: kLeft moves by (-1, 0) overhead but turns by -1 in first
// person. Overhead y grows to the south, so NORTH is -1. A row that is null in both columns, as
// for kHyperwarp, is answered as an illegal command in either view, just like a command without a
// row.
const ActionRow kActions[] = {
    {kLeft, [](CGameUI&, CPlayerCommandServices& c) { return c.MovePlayer(-1, 0, "WEST"); },
     [](CGameUI&, CPlayerCommandServices& c) { return c.TurnPlayer(-1, "LEFT"); }, true},
    {kRight, [](CGameUI&, CPlayerCommandServices& c) { return c.MovePlayer(1, 0, "EAST"); },
     [](CGameUI&, CPlayerCommandServices& c) { return c.TurnPlayer(1, "RIGHT"); }, true},
    {kUp, [](CGameUI&, CPlayerCommandServices& c) { return c.MovePlayer(0, -1, "NORTH"); },
     [](CGameUI&, CPlayerCommandServices& c) { return c.AdvancePlayer(1, "ADVANCE"); }, true},
    {kDown, [](CGameUI&, CPlayerCommandServices& c) { return c.MovePlayer(0, 1, "SOUTH"); },
     [](CGameUI&, CPlayerCommandServices& c) { return c.AdvancePlayer(-1, "RETREAT"); }, true},
    {kAttack, Call<&CPlayerCommandServices::AttackOH>, Call<&CPlayerCommandServices::AttackFP>, true},
    Same(kBoard, Call<&CPlayerCommandServices::Board>, true),
    Same(kCast, Call<&CPlayerCommandServices::Cast>, true),
    Same(kDescend, Call<&CPlayerCommandServices::Descend>, true),
    Same(kDrop, Call<&CPlayerCommandServices::Drop>, true),
    Same(kEnter, Call<&CPlayerCommandServices::EnterLocation>, true),
    {kFire, Call<&CPlayerCommandServices::Fire>, nullptr, true},
    Same(kGet, Call<&CPlayerCommandServices::GetItem>, true),
    {kHyperwarp, nullptr, nullptr, true},
    Same(kIgnite, Call<&CPlayerCommandServices::Ignite>, true),
    Same(kInventory, Call<&CPlayerCommandServices::InventoryList>, true),
    Same(kJump, Call<&CPlayerCommandServices::Jump>, true),
    Same(kKlimb, Call<&CPlayerCommandServices::Klimb>, true),
    Same(kLaunch, Call<&CPlayerCommandServices::Launch>, true),
    {kLook, Call<&CPlayerCommandServices::LookOH>, Call<&CPlayerCommandServices::LookFP>, true},
    Same(kMagic, Call<&CPlayerCommandServices::Magic>, true),
    Same(kMoveNPC, Call<&CPlayerCommandServices::MoveNPC>, true),
    Same(kNegate, Call<&CPlayerCommandServices::Negate>, true),
    {kOffer, Call<&CPlayerCommandServices::OfferGold>, nullptr, true},
    Same(kPass, Call<&CPlayerCommandServices::Pass>, true),
    Same(kQuitSave, [](CGameUI& ui, CPlayerCommandServices&) { return ui.Quit(0); }, true),
    Same(kQuitNoSave, [](CGameUI& ui, CPlayerCommandServices&) { return ui.Quit(1); }, true),
    Same(kReady, Call<&CPlayerCommandServices::Ready>, true),
    Same(kRest, Call<&CPlayerCommandServices::Rest>, true),
    {kSteal, Call<&CPlayerCommandServices::Steal>, nullptr, true},
    {kTalk, Call<&CPlayerCommandServices::Talk>, nullptr, true},
    {kUnlock, Call<&CPlayerCommandServices::UnlockOH>, Call<&CPlayerCommandServices::UnlockFP>, true},
    Same(kUse, Call<&CPlayerCommandServices::Use, 0>, true),
    Same(kUseInv, Call<&CPlayerCommandServices::Use, 1>, true),
    Same(kUseVeh, Call<&CPlayerCommandServices::Use, 2>, true),
    Same(kView, Call<&CPlayerCommandServices::View>, true),
    Same(kWear, Call<&CPlayerCommandServices::Wear>, true),
    Same(kExit, Call<&CPlayerCommandServices::ExitVehicle>, true),
    Same(kYell, Call<&CPlayerCommandServices::Yell>, true),
    Same(kStats, Call<&CPlayerCommandServices::Stats>, true),
    Same(kStatsList, Call<&CPlayerCommandServices::StatsList>, true),
    {kSgo, Call<&CPlayerCommandServices::ShowObjectState, 0, 0>, nullptr, true},
    {kSgoSelect, Call<&CPlayerCommandServices::ShowObjectState, 1, 0>, nullptr, true},
    {kSgoNMet, Call<&CPlayerCommandServices::ShowObjectState, 2, 2>, nullptr, true},
    {kSgoNAttack, Call<&CPlayerCommandServices::ShowObjectState, 2, 3>, nullptr, true},
    {kSgoHP, Call<&CPlayerCommandServices::ShowObjectState, 2, 4>, nullptr, true},
    {kSgoDisabled, Call<&CPlayerCommandServices::ShowObjectState, 2, 5>, nullptr, true},
    {kSgoDelay, Call<&CPlayerCommandServices::ShowObjectState, 2, 6>, nullptr, true},
    {kSgoAlly, Call<&CPlayerCommandServices::ShowObjectState, 2, 7>, nullptr, true},
    {kSgoCreature, Call<&CPlayerCommandServices::ShowObjectState, 2, 1>, nullptr, true},
    // Built-in keys only.
    Same(kPartyOrPass,
         [](CGameUI& ui, CPlayerCommandServices& c) {
           // Without a party system the key passes the turn instead. Both answers count, since the
           // row's last field is true.
           CGameWorldServices& world = *ui.game;
           return world.HasPartySystem() ? world.PartyMenu() : c.Pass();
         },
         true),
    Same(kHelp, [](CGameUI& ui, CPlayerCommandServices&) { return ui.ShowHelp(); }, true),
    Same(kQuickHelp, CallGame<&CGameOptionServices::QuickHelp>, true),
    Same(kOptions, [](CGameUI& ui, CPlayerCommandServices&) { return ui.OptionsMenu(); }, false),
    Same(kSaveGame,
         [](CGameUI& ui, CPlayerCommandServices&) {
           // The answer of SaveGame is dropped through the row's false flag, so the key handler
           // reports 1 even when the save returns something else.
           PrintMessage("Save Game");
           return ui.SaveGame();
         },
         false),
    Same(kLoadGame,
         [](CGameUI& ui, CPlayerCommandServices&) {
           PrintMessage("Load Game");
           return ui.game->LoadGamePrompt();
         },
         false),
    Same(kToggleCheat, CallGame<&CGameOptionServices::ToggleCheatMode>, false),
    {kScreenLock, CallGame<&CGameWorldServices::ToggleScreenLock>, nullptr, true},
    {kScreenLockOptions, CallGame<&CGameWorldServices::ScreenLockOptions>, nullptr, true},
    Same(kTestKey,
         [](CGameUI& ui, CPlayerCommandServices&) {
           PrintMessage("F11: Test key");
           return ui.game->TestKey();
         },
         false),
    Same(kCheatMenu, CallGame<&CCheatServices::CheatMenu>, false),
    Same(kCheatScript, CallGame<&CCheatServices::CheatScriptConsole>, false),
    Same(kAnimationBack, CallGame<&CCheatServices::AdjustAnimationFrame, -1>, false),
    Same(kAnimationForward, CallGame<&CCheatServices::AdjustAnimationFrame, 1>, false),
};

// A linear search that returns null for a command without a row; RunCommand turns that into the
// illegal-command answer.
const ActionRow* FindAction(int command) {
  for (const ActionRow& row : kActions) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

// Views a built-in key works in.
constexpr std::uint8_t kOH = 1;
// The views are bits, so kBoth passes the "views & view" test for either one. A row limited to kOH
// is skipped in first person, and the search then goes on to later rows of the same key.
constexpr std::uint8_t kFP = 2;
constexpr std::uint8_t kBoth = kOH | kFP;
// Modifier a row needs: none (any state), Control or Shift held.
constexpr std::uint8_t kAny = 0;
// These bits belong to the built-in table alone and are read by FindBuiltInKey. Key-map
// definitions carry kKeyModControl and kKeyModShift instead, so the two sets must not be mixed.
constexpr std::uint8_t kCtrl = 4;
constexpr std::uint8_t kShift = 2;

// key_map.cpp has a different KeyRow. Both sit in unnamed namespaces, so the two types do not
// clash.
struct KeyRow {
  int key;
  std::uint8_t modifiers;
  std::uint8_t views;
  std::uint8_t command;
};

// Searched in order: a row for a held modifier stands before the key's plain row.
const KeyRow kBuiltInKeys[] = {
    {plat::VK_LEFT, kAny, kBoth, kLeft},
    {plat::VK_RIGHT, kAny, kBoth, kRight},
    {plat::VK_UP, kAny, kBoth, kUp},
    {plat::VK_DOWN, kAny, kBoth, kDown},
    {plat::VK_SPACE, kAny, kBoth, kPass},
    {'A', kAny, kBoth, kAttack},
    {'B', kAny, kBoth, kBoard},
    {'C', kAny, kBoth, kCast},
    {'D', kCtrl, kBoth, kDrop},
    {'D', kAny, kBoth, kDescend},
    {'E', kAny, kBoth, kEnter},
    {'F', kAny, kOH, kFire},
    {'G', kAny, kBoth, kGet},
    {'I', kCtrl, kBoth, kInventory},
    {'I', kAny, kBoth, kIgnite},
    {'J', kAny, kBoth, kJump},
    {'K', kAny, kBoth, kKlimb},
    {'L', kCtrl, kBoth, kLook},
    {'L', kAny, kBoth, kLaunch},
    {'M', kCtrl, kOH, kMoveNPC},
    {'M', kAny, kBoth, kMagic},
    {'N', kAny, kBoth, kNegate},
    {'O', kAny, kOH, kOffer},
    {'P', kAny, kBoth, kPartyOrPass},
    {'Q', kCtrl, kBoth, kQuitNoSave},
    {'Q', kAny, kBoth, kQuitSave},
    {'R', kCtrl, kBoth, kRest},
    {'R', kAny, kBoth, kReady},
    {'S', kAny, kOH, kSteal},
    {'T', kAny, kOH, kTalk},
    {'U', kCtrl, kBoth, kUse},
    {'U', kAny, kBoth, kUnlock},
    {'V', kAny, kBoth, kView},
    {'W', kAny, kBoth, kWear},
    {'X', kAny, kBoth, kExit},
    {'Y', kAny, kBoth, kYell},
    {'Z', kCtrl, kBoth, kStatsList},
    {'Z', kAny, kBoth, kStats},
    {plat::VK_RETURN, kCtrl, kOH, kSgoSelect},
    {plat::VK_RETURN, kAny, kOH, kSgo},
    {plat::VK_TAB, kAny, kBoth, kToggleCheat},
    {plat::VK_F1, kCtrl, kBoth, kQuickHelp},
    {plat::VK_F1, kAny, kBoth, kHelp},
    {plat::VK_F2, kAny, kBoth, kOptions},
    {plat::VK_F3, kAny, kBoth, kSaveGame},
    {plat::VK_F4, kAny, kBoth, kLoadGame},
    {plat::VK_F8, kCtrl, kOH, kScreenLockOptions},
    {plat::VK_F8, kAny, kOH, kScreenLock},
    {plat::VK_F11, kAny, kBoth, kTestKey},
    {plat::VK_F12, kShift, kBoth, kCheatScript},
    {plat::VK_F12, kAny, kBoth, kCheatMenu},
    {plat::VK_OEM_MINUS, kAny, kBoth, kAnimationBack},
    {plat::VK_OEM_PLUS, kAny, kBoth, kAnimationForward},
};

// Returns the first row that fits key, view and held modifiers. Control+D stops at kDrop, while a
// plain D fails that row's kCtrl test and falls to kDescend. Control+M in first person skips the
// overhead-only kMoveNPC row and ends at kMagic.
const KeyRow* FindBuiltInKey(int key, std::uint8_t view, bool control, bool shift) {
  for (const KeyRow& row : kBuiltInKeys) {
    if (row.key != key || !(row.views & view)) continue;
    // A modifier bit can only rule a row out when the modifier is missing. An extra held modifier
    // does not matter, so Control+A still attacks; this is why a modifier row placed after its
    // plain row would be unreachable.
    if ((row.modifiers & kCtrl) && !control) continue;
    if ((row.modifiers & kShift) && !shift) continue;
    return &row;
  }
  return nullptr;
}

// Any mode other than overhead counts as first person. PlayKey passes just those two, so a further
// play mode would need its own case here.
std::uint8_t ViewOfMode(std::uint8_t mode) { return mode == kModeOverhead ? kOH : kFP; }

// Runs a command in the mode's view; one that does not apply there is an illegal command. The command's result
// goes to *result where it counts.
void RunCommand(CGameUI& ui, int command, std::uint8_t mode, std::int16_t* result) {
  // Both a missing row and a null entry for the current view end up as a null run, so one test
  // covers the two cases.
  const ActionRow* row = FindAction(command);
  Run run = row ? (mode == kModeOverhead ? row->overhead : row->firstPerson) : nullptr;
  if (!run) {
    ui.game->IllegalCommand();
    return;
  }
  // The command may free the game, for instance by returning to the main menu from the options.
  // Nothing after this call may touch ui.game; row stays valid because it points into the static
  // table.
  int answer = run(ui, *ui.game);
  if (row->resultUsed) *result = static_cast<std::int16_t>(answer);
}

// Virtual keys of digits and letters equal their character codes: 0x30 is '0' and 0x5A is 'Z'.
// PlayKey uses the range to choose which unbound keys get the illegal-command answer; others, such
// as F5, are ignored silently.
bool IsLetterOrDigitKey(int key) { return key >= 0x30 && key <= 0x5A; }

}  // namespace

// The return value tells whether the map has a binding for the key, not how the command went; the
// command's answer travels through *result. PlayKey relies on this split to decide whether to look
// further.
int CGameUI::KeymapAction(std::int16_t* result, const CVPList* keyMap, int key, std::uint8_t mode) {
  const CKeyDef* def = FindKeyDef(keyMap, key, keyInput.get());
  if (!def) return 0;
  // Starts from the caller's value so that commands whose result does not count hand it back
  // unchanged. Without a result pointer the start value is 1.
  std::int16_t answer = result ? *result : 1;
  // Action 0 comes from a key-map line whose word ParseKeymapAction did not know. Such a key still
  // counts as bound, so in the override map it hides the built-in command and is answered as
  // illegal.
  if (def->action < 1 || def->action > kKeymapActionCount) {
    game->IllegalCommand();
  } else {
    RunCommand(*this, def->action, mode, &answer);
  }
  if (result) *result = answer;
  return 1;
}

// Shared by the overhead and first-person modes; the mode picks the column of the action table and
// the display to repaint. Messages other than paint and key-down are answered with 1 and no
// action.
int CGameUI::PlayKey(std::uint8_t mode, std::uint32_t message, plat::WParam wParam) {
  if (!game) return 1;
  if (message == plat::WM_PAINT) return RepaintPlayDisplay(mode);
  if (message != plat::WM_KEYDOWN) return 1;
  int key = static_cast<int>(wParam);
  std::int16_t result = 1;
  // Without a key-input object no modifier counts as held, so only the plain rows can match.
  bool control = keyInput && keyInput->IsCtrlDown();
  bool shift = keyInput && keyInput->IsShiftDown();
  // The order is override map, built-in table, unused map, and the first one that knows the key
  // ends the search. F in first person shows the whole path: if the override map lacks it, its
  // built-in row is overhead-only, the unused map holds no letters, and it ends as an illegal
  // command. A digit has no built-in row and so reaches the unused map.
  if (overrideKeyMap && KeymapAction(&result, overrideKeyMap.get(), key, mode)) {
    // The data set's binding replaces the built-in meaning.
  } else if (const KeyRow* row = FindBuiltInKey(key, ViewOfMode(mode), control, shift)) {
    RunCommand(*this, row->command, mode, &result);
  } else if (!(unusedKeyMap && KeymapAction(&result, unusedKeyMap.get(), key, mode)) && IsLetterOrDigitKey(key)) {
    game->IllegalCommand();
  }
  // A command may have freed the game (back to the main menu); the End Menu needs none.
  CheckEndMenu();
  return result;
}

int CGameUI::OverheadKey(std::uint32_t message, plat::WParam wParam) { return PlayKey(kModeOverhead, message, wParam); }

int CGameUI::FirstPersonKey(std::uint32_t message, plat::WParam wParam) {
  return PlayKey(kModeFirstPerson, message, wParam);
}

// Neither the key maps nor the built-in table is consulted here, so rebinding a key in the data
// set has no effect on this view.
int CGameUI::ViewMapKey(std::uint32_t message, plat::WParam wParam) {
  if (!game) return 1;
  if (message == plat::WM_PAINT) return RepaintPlayDisplay(kModeViewMap);
  if (message != plat::WM_KEYDOWN) return 1;
  // The view map's keys: centre, scroll by one cell; anything else closes it.
  struct ScrollRow {
    int key;
    int dx, dy;
  };
  // Offsets are in x and y with y growing downward, so the up arrow scrolls by (0, -1).
  static const ScrollRow kScrolls[] = {
      {plat::VK_LEFT, -1, 0}, {plat::VK_RIGHT, 1, 0}, {plat::VK_UP, 0, -1}, {plat::VK_DOWN, 0, 1}};
  // Space and the arrows return the game's answer directly and so skip the ExitViewMap call at the
  // end.
  if (wParam == plat::VK_SPACE) return game->CenterViewMap(0.5f, 0.5f);
  for (const ScrollRow& row : kScrolls) {
    if (static_cast<int>(wParam) == row.key) return game->ScrollViewMap(row.dx, row.dy);
  }
  // Reached for every key-down not handled above, including a modifier key pressed alone if its
  // key-down message arrives here.
  game->ExitViewMap();
  return 1;
}

// Unlike the play handlers, this one does not begin with a game check: painting and quitting are
// also handled while no game exists, and just the F12 branch tests for one.
int CGameUI::PictureKey(std::uint32_t message, plat::WParam wParam) {
  if (message == plat::WM_PAINT) {
    // The repaint's answer is dropped and 1 is returned, whereas PlayKey and ViewMapKey pass it
    // on.
    RepaintPlayDisplay(kModePicture);
    return 1;
  }
  if (message != plat::WM_KEYDOWN) return 1;
  if (wParam == 'Q' && keyInput && keyInput->IsCtrlDown()) {
    // Quits through RequestQuit directly, not through Quit and its noSave argument as Q does in
    // play. A plain Q does nothing here.
    RequestQuit();
  } else if (wParam == plat::VK_F12 && game) {
    game->CheatMenu();
  }
  return 1;
}

// The movement commands: the party's steps on the overhead map, turning and advancing in the first-person
// view, cheat movement, passing a turn and the view map's keys.
//
// Every command prints "CMD: " exactly once on each path that returns 1: itself on a refusal or a turn that
// costs nothing, through EndPlayerTurn when the turn is used. A path that returns 0 prints none, because the
// shell then prints its error line and the prompt.
#include "data/pc_record.h"
#include "framework/console.h"
#include "graphics/first_person_display.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/sound_set.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

bool LegsParalysed(const CGame& game) {
  return game.activeChar && game.activeChar->figure && game.activeChar->figure->legsParalysed;
}

// The paralysed character's refusal: the message at standard verbosity and above, the refused sound and the
// prompt; no turn is used.
int RefuseParalysed(CGame& game) {
  if (game.verbosity >= 2) PrintMessage("Can't move (legs paralyzed)");
  game.PlaySoundEffect(kSoundRefusedStep, kSoundPlay);
  return game.ShowCmdPrompt();
}

void PrintPosition(const CGame& game) {
  PrintMessage("DBG: Position: %d %d, Facing: %s", game.partyX, game.partyY, GetDirectionName(game.partyFacing));
}

// The facing turned by delta, kept to north (0) to west (3).
std::uint8_t TurnFacing(std::uint8_t facing, int delta) {
  return static_cast<std::uint8_t>(((facing + delta) % 4 + 4) % 4);
}

int NoViewMap(const char* operation) {
  PrintMessage("ERROR (%s): No view-map display", operation);
  return 0;
}

}  // namespace

int CGame::MovePlayer(int dx, int dy, const char* word) {
  if (!gameRunning) return 1;
  if (cheatMode) return CheatMovePlayer(dx, dy, word);
  PrintMessageInline("%s", word);
  if (LegsParalysed(*this)) {
    PrintLineEnd();
    return RefuseParalysed(*this);
  }
  switch (MoveParty(dx, dy)) {
    case kMoveError:
      return 0;
    case kMoveHandled:
      return 1;
    case kMoveBlocked:
      PrintMessage("%s", displayKind == kDisplayTypeFirstPerson ? "--BLOCKED!" : "--INVALID MOVE!");
      PlaySoundEffect(kSoundRefusedStep, kSoundPlay);
      return ShowCmdPrompt();
    default:
      PrintLineEnd();
      PlaySoundEffect(stepSound, kSoundPlay);
      return EndPlayerTurn();
  }
}

int CGame::CheatMovePlayer(int dx, int dy, const char* word) {
  if (!gameRunning) return 1;
  PrintMessage("%s", word);
  const int x = WrapInto(partyX + dx, mapWidth);
  const int y = WrapInto(partyY + dy, mapHeight);
  if (screenLock.on && displayKind != kDisplayTypeFirstPerson) {
    // The party walks inside the locked screen; the view stays where it is.
    const int column = screenLock.partyColumn + dx;
    const int row = screenLock.partyRow + dy;
    if (!screenLock.Holds(column, row)) {
      PrintMessage("Blocked");
      PrintPosition(*this);
      return ShowCmdPrompt();
    }
    screenLock.partyColumn = static_cast<std::uint8_t>(column);
    screenLock.partyRow = static_cast<std::uint8_t>(row);
  } else if (!MoveDisplayView(x, y)) {
    return DisplayMoveFailed();
  }
  partyX = x;
  partyY = y;
  CopyPartyToFigure();
  PrintPosition(*this);
  if (!RedrawAll()) return 0;
  return ShowCmdPrompt();
}

int CGame::TurnPlayer(int delta, const char* word) {
  if (!gameRunning) return 1;
  if (cheatMode) return CheatTurnPlayer(delta, word);
  PrintMessage("%s", word);
  if (LegsParalysed(*this)) return RefuseParalysed(*this);
  partyFacing = TurnFacing(partyFacing, delta);
  if (!MoveDisplayView(partyX, partyY)) return DisplayMoveFailed();
  if (!fpTurningFree) {
    redrawPending = 1;
    return EndPlayerTurn();
  }
  // Turning takes no time: the view turns at once and the player acts again.
  if (!RedrawAll()) return 0;
  return ShowCmdPrompt();
}

int CGame::CheatTurnPlayer(int delta, const char* word) {
  if (!gameRunning) return 1;
  PrintMessage("%s", word);
  partyFacing = TurnFacing(partyFacing, delta);
  if (!MoveDisplayView(partyX, partyY)) return DisplayMoveFailed();
  PrintPosition(*this);
  if (!RedrawAll()) return 0;
  return ShowCmdPrompt();
}

int CGame::AdvancePlayer(int step, const char* word) {
  // Retreating is a step backwards: the facing stays.
  int dx = 0, dy = 0;
  GetFacingOffset(&dx, &dy, step);
  return MovePlayer(dx, dy, word);
}

int CGame::Pass() {
  if (!gameRunning) return 1;
  PrintMessage("PASS");
  lastMoveAction = 0;
  if (cheatMode) PrintPosition(*this);
  return EndPlayerTurn();
}

int CGame::ScrollViewMap(int dx, int dy) {
  if (!gameRunning) return 1;
  if (!viewMapDisplay) return NoViewMap("ScrollViewMap");
  viewMapDisplay->ShiftView(dx, dy);
  return RedrawViewMap();
}

int CGame::CenterViewMap(float fx, float fy) {
  if (!gameRunning) return 1;
  if (!viewMapDisplay) return NoViewMap("CenterViewMap");
  viewMapDisplay->SetViewByFraction(fx, fy);
  return RedrawViewMap();
}

int CGame::ExitViewMap() {
  if (!CloseViewMap()) return 0;
  // A game that ended while the view map was open gets its play screen back, and no turn.
  if (!gameRunning) return RedrawAll();
  if (cheatMode) {
    // A cheat menu's one-visit cheat mode ends with the visit.
    if (cheatMode == 2) cheatMode = 0;
    if (!RedrawAll()) return 0;
    return ShowCmdPrompt();
  }
  redrawPending = 1;
  return EndPlayerTurn();
}

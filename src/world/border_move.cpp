// Map borders: what a step off the edge of the map does (blocked, wrapped, back to the return position, on to a
// linked map).
#include <memory>
#include <string>

#include "data/keyword_tables.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "graphics/sound_set.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/line_of_sight.h"
#include "world/game_utilities.h"

namespace {

constexpr int kBorderActionClosed = 0;
constexpr int kLastBorderAction = kBorderActionLinkWrap;
// Arrival kinds a border gives: plain, or with the position triggers run.
constexpr std::uint8_t kArrivalByBorder = 3;
constexpr std::uint8_t kArrivalByBorderTriggers = 4;

}  // namespace

// What the arrival needs of the border: the border belongs to the map being left, which is freed or buffered
// before the arrival.
struct CGBorderCrossing {
  int action = kBorderActionClosed;
  std::string message;
  std::uint16_t targetMap = 0;
  int x = 0, y = 0;
  std::uint8_t facing = kNoFacing;
  int shiftType = 0;
  std::uint8_t flags = 0;
};

namespace {

CGBorderCrossing CopyBorder(const CGMapBorder* border, const CGMap* map) {
  CGBorderCrossing copy;
  if (border) {
    copy.action = border->action;
    if (border->message) copy.message = border->message;
    copy.targetMap = border->targetMap;
    copy.x = border->x;
    copy.y = border->y;
    copy.facing = border->facing;
    copy.shiftType = border->collisionShift;
    copy.flags = border->flags;
  }
  if (copy.shiftType == 0 && map) copy.shiftType = map->collisionShift;
  return copy;
}

bool WrapsAt(const CGame& game, int direction) { return SideWraps(game, direction, WrapKind::kAction); }

// A coordinate outside 0 to size - 1 is brought to the edge it crossed, or to the opposite one when that edge
// wraps.
int ClampArrival(int value, int size, bool lowWraps, bool highWraps) {
  if (value < 0) return lowWraps ? size - 1 : 0;
  if (value >= size) return highWraps ? 0 : size - 1;
  return value;
}

}  // namespace

int CGame::RefuseBorderStep(const char* text) {
  PrintLineEnd();
  PrintMessage("%s", text);
  PlaySoundEffect(kSoundRefusedStep, kSoundPlay);
  ShowCmdPrompt();
  return kMoveHandled;
}

int CGame::CountPartyOnMap() const {
  if (!party) return activeChar ? 1 : 0;
  int count = 0;
  for (int i = 1; i <= party->GetCount(); ++i) {
    const auto* member = static_cast<const CGPC*>(party->Find(i));
    if (member && member->figure && member->figure->state != kObjStateOffMap) ++count;
  }
  return count;
}

void CGame::ReturnLeftMembers() {
  if (!party) return;
  for (int i = 1; i <= party->GetCount(); ++i) {
    auto* member = static_cast<CGPC*>(party->Find(i));
    CGCreatureObj* figure = member ? member->figure : nullptr;
    if (IsCreatureLiving(figure) && figure->state == kObjStateOffMap) figure->state = 0;
  }
}

int CGame::SplitMemberBorderExit(int side) {
  const std::uint8_t rule = mapGameData ? mapGameData->partySplit : 0;
  if (rule != kPartySplitAlways) return RefuseBorderStep("You may not exit here when the party is split");
  if (splitExitKind != 0 && splitExitKind != side + 1) {
    return RefuseBorderStep("You must use the same exit as the rest of your party");
  }
  if (CountPartyOnMap() <= 1) return kMoveMoved;
  PrintMessageInline("Are you sure you wish to exit? ");
  if (!GetYesNo()) {
    ShowCmdPrompt();
    return kMoveHandled;
  }
  // The member has left: the others follow by the same side, and the last one takes the party along.
  if (activeChar && activeChar->figure) activeChar->figure->state = kObjStateOffMap;
  PlaySoundEffect(stepSound, kSoundPlay);
  splitExitKind = static_cast<std::uint8_t>(side + 1);
  return EndPlayerTurn() ? kMoveHandled : kMoveError;
}

int CGame::BorderMove(int* x, int* y, CGMapBorder* border, int side, int isParty) {
  if (!x || !y) {
    PrintMessage("ERROR (BorderMove): Position parameters are required");
    return 0;
  }
  // In a zoom battle the party tries to retreat from it here once zoom battles exist.
  const CGBorderCrossing copy = CopyBorder(border, map.get());
  if (copy.action > kLastBorderAction) {
    PrintLineEnd();
    PrintMessage("ERROR (BorderMove): Invalid border type %d", copy.action);
    return 0;
  }
  if (copy.action == kBorderActionClosed) {
    if (!copy.message.empty()) return RefuseBorderStep(copy.message.c_str());
    return RefuseBorderStep(displayKind == kDisplayTypeFirstPerson ? "--BLOCKED!" : "--INVALID MOVE!");
  }

  int targetX = *x, targetY = *y;
  std::uint16_t targetMap = 0;
  const bool wraps = copy.action == kBorderActionWrap || copy.action == kBorderActionLinkWrap;
  if (wraps) {
    targetX = ClampArrival(targetX, mapWidth, true, true);
    targetY = ClampArrival(targetY, mapHeight, true, true);
  }
  if (copy.action == kBorderActionExit) {
    int returnX = 0, returnY = 0;
    PeekReturnPos(&targetMap, &returnX, &returnY);
    targetX = returnX + copy.x;
    targetY = returnY + copy.y;
  } else if (copy.action == kBorderActionLink) {
    targetMap = copy.targetMap;
    targetX = copy.x;
    targetY = copy.y;
  } else if (copy.action == kBorderActionLinkWrap) {
    targetMap = copy.targetMap;
    targetX += copy.x;
    targetY += copy.y;
  }
  const bool change = copy.action != kBorderActionWrap;

  if (change && isParty && partyTurn != 0) {
    const int split = SplitMemberBorderExit(side);
    if (split != kMoveMoved) return split;
  }
  if (!change) {
    if (!copy.message.empty()) PrintMessage("%s", copy.message.c_str());
    *x = targetX;
    *y = targetY;
    return kMoveMoved;
  }
  if (targetMap == 0) {
    PrintLineEnd();
    PrintMessage("ERROR (BorderMove): Link map undefined");
    return 0;
  }
  if (isParty) {
    PrintLineEnd();
    PrintMessageInline("Are you sure you wish to exit? ");
    if (!GetYesNo()) {
      ShowCmdPrompt();
      return kMoveHandled;
    }
  }
  if (!ChangeMapByBorder(copy, targetMap, &targetX, &targetY, side, isParty)) return 0;
  *x = targetX;
  *y = targetY;
  return kMoveHandled;
}

int CGame::ChangeMapByBorder(const CGBorderCrossing& copy, std::uint16_t targetMap, int* x, int* y, int side,
                             int isParty) {
  // The target is had before the present map is left: a missing map leaves party, map and saves as they were.
  // A link back to the present map takes it from the buffer it is about to go into, or from its files.
  int slot = -1;
  std::unique_ptr<CGBufferedMap> record;
  std::unique_ptr<CGMap> loaded;
  const bool sameMap = map && map->id == targetMap;
  if (!sameMap) {
    if (!FetchMapChangeTarget("BorderMove", targetMap, &record, &slot, &loaded)) return 0;
  }
  // Back the way the party came: the step that returns it faces the other way. Only now that the target is had,
  // and before the game may be saved with it.
  if (copy.action == kBorderActionExit && copy.x == 0 && copy.y == 0) {
    lastMoveDirection = static_cast<std::uint8_t>((lastMoveDirection + 2) % 4);
  }
  if (!RunExitScript()) {
    PutBackBufferedMap(std::move(record), slot);
    return EndPlayerTurn();
  }
  if (partyTurn != 0) ReturnLeftMembers();
  // Every member's turn delay is cleared here once the party's turns exist.
  if (!LeaveMap(0)) {
    PutBackBufferedMap(std::move(record), slot);
    return 0;
  }
  if (copy.action == kBorderActionExit) PopReturnPos();
  UpdateItemSecurityFlag();
  const int loadedOk = sameMap ? LoadMap(targetMap) : MakeMapCurrent(targetMap, std::move(record), slot,
                                                                      std::move(loaded));
  if (!loadedOk) return 0;

  *x = ClampArrival(*x, mapWidth, WrapsAt(*this, kDirectionWest), WrapsAt(*this, kDirectionEast));
  *y = ClampArrival(*y, mapHeight, WrapsAt(*this, kDirectionNorth), WrapsAt(*this, kDirectionSouth));
  if (isParty && copy.shiftType != 0 && IsPosBlocked(GetPartyMovementClass(), *x, *y) &&
      !BorderCollisionShift(x, y, copy.shiftType, side)) {
    return 0;
  }
  partyX = *x;
  partyY = *y;
  if (displayKind == kDisplayTypeFirstPerson && copy.facing != kNoFacing) partyFacing = copy.facing;
  lastMoveAction = static_cast<std::uint8_t>(side + 1);
  if (!MoveDisplayView(partyX, partyY)) {
    PrintMessage("ERROR: Display move failed");
    return 0;
  }
  CopyPartyToFigure();
  if (!copy.message.empty()) PrintMessage("%s", copy.message.c_str());
  PlaySoundEffect(stepSound, kSoundPlay);
  redrawPending = 1;
  if (mapGameData) RunMapScript(mapGameData->startScript, kScriptTypeStart);
  if (copy.flags & kBorderCrFirstTurn) mapOptionFlags |= kMapOptionNPCPassOnArrival;
  arrivalKind = copy.flags & kBorderDoTriggers ? kArrivalByBorderTriggers : kArrivalByBorder;
  return EndPlayerTurn();
}

// Starting and loading games: a new game from the template, the current or a named save, resuming play.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "contracts/ui_control.h"
#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/inventory_order.h"
#include "data/map_game_data.h"
#include "data/object_lists.h"
#include "data/pc_file.h"
#include "data/pc_record.h"
#include "data/save_folders.h"
#include "data/save_swap.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "graphics/facing.h"
#include "graphics/map_set.h"
#include "world/combat_values.h"
#include "world/game.h"

namespace {

// Arrival kinds of a game that starts.
constexpr std::uint8_t kArrivalLoadedGame = 1;
constexpr std::uint8_t kArrivalNewGame = 2;
// Party flag: characters carried by creatures must be saved; it belongs to the game that set it.
constexpr std::uint8_t kPartyFlagSaveCarried = 1;

struct PCDeleter {
  void operator()(CGPC* pc) const { DeletePC(pc); }
};

// Whether folder is the data set's staging folder, where the caller unpacked a combined save.
bool IsStagingFolder(const char* folder, std::uint16_t dataSet) {
  char staged[kSavePathSize] = "";
  return GetStagedSaveDir(staged, sizeof(staged), dataSet) && EqualNoCaseN(folder, staged, 0);
}

// The saved object lists of a map, read and freed: a list the save holds but that cannot be read would be
// replaced by the scenario's once the map is current, and the next save would write that over the player's.
int CheckSavedObjectLists(std::uint16_t dataSet, std::uint16_t mapId) {
  const std::string path = MapSavePathInFolder(DefaultSaveDir(dataSet).c_str(), mapId);
  if (!FileExists(path.c_str())) return 1;
  for (const char letter : {kCreatureListLetter, kVehicleListLetter, kItemListLetter}) {
    CDataFileReader reader;
    const std::string key = std::string(1, letter) + "LIST:";
    // A section the save does not hold comes from the scenario, as it always did.
    if (!reader.Open(path.c_str()) || !reader.SkipToKeyword(key.c_str())) continue;
    reader.Close();
    CVPList* list = nullptr;
    if (!LoadObjectList(&list, letter, path.c_str())) return 0;
    FreeObjectList(list, letter);
  }
  return 1;
}

}  // namespace

// The running game's values that a load replaces, held until the load is known to succeed. Made with the
// values a resume starts from, and exchanged with the game's: so one exchange resets the game, a second
// gives the game its own values back.
struct CGame::PendingLoad {
  explicit PendingLoad(const CGame& game) : currentFoodRate(game.food), invOptionFlags(game.invOptionFlags) {
    invOptionFlags &= static_cast<std::uint8_t>(~kInvOptionCustomOrder);
  }

  void Exchange(CGame* game) {
    std::swap(returnStack, game->returnStack);
    std::swap(lightLeft, game->lightLeft);
    std::swap(lightStrength, game->lightStrength);
    std::swap(lightStepCounter, game->lightStepCounter);
    std::swap(currentFoodRate, game->currentFoodRate);
    std::swap(foodCounter, game->foodCounter);
    std::swap(timeStopTurns, game->timeStopTurns);
    std::swap(won, game->won);
    std::swap(lastMoveDirection, game->lastMoveDirection);
    std::swap(terrainCounters, game->terrainCounters);
    std::swap(invOrder, game->invOrder);
    std::swap(invOptionFlags, game->invOptionFlags);
    exchanged = !exchanged;
  }

  // The fields "save.dat" sets.
  CGReturnSlot returnStack[3];
  std::int16_t lightLeft = 0;
  std::int16_t lightStrength = 0;
  std::uint8_t lightStepCounter = 0;
  std::int16_t currentFoodRate = 0;
  std::int16_t foodCounter = 0;
  std::uint8_t timeStopTurns = 0;
  std::uint8_t won = 0;
  std::uint8_t lastMoveDirection = 0;
  std::uint8_t terrainCounters[10] = {};
  std::unique_ptr<CWList> invOrder;
  std::uint8_t invOptionFlags = 0;
  bool exchanged = false;
  // The character the game had, and what making the new one changes beside it.
  bool characterTaken = false;
  CGPC* previousCharacter = nullptr;
  std::uint16_t stepSound = 0;
  std::uint16_t partyTile = 0;
  // The new character's map, read but not yet current.
  std::uint16_t mapId = 0;
  std::unique_ptr<CGMap> map;
};

// --- New games ---

CGPC* CGame::LoadPCTemplate() const {
  std::unique_ptr<CGPC, PCDeleter> pc(InitPC(new (std::nothrow) CGPC));
  if (!pc || !CreatePCParts(pc.get())) return nullptr;
  char name[kSavePathSize] = "";
  const int named = CopyPCFileName(name, sizeof(name));
  const std::string path = JoinPath(DataSetFolder(dataSet), name);
  const int loaded = LoadPCOrBlank(pc.get(), named ? path.c_str() : nullptr, 0);
  if (loaded < 0) return nullptr;
  if (loaded == 0) PrintMessage("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
  return pc.release();
}

void CGame::ClampCombatValues(CGPC* pc) {
  if (!pc) return;
  using combatvalue::Held;
  using combatvalue::Read;
  if (Read(pc->baseAC) < 0) pc->baseAC = 0;
  if (Read(pc->baseAB) < 0) pc->baseAB = 0;
  const std::int64_t bonus = Read(pc->damageBonus);
  if (bonus >= 0) return;
  // The dice can take off no more than one point each; without dice sides nothing may be taken off.
  if (Read(pc->baseDiceSides) <= 0) {
    pc->damageBonus = 0;
  } else {
    pc->damageBonus = Held<std::int16_t>(std::max(bonus, -Read(pc->baseDiceCount)));
  }
}

int CGame::SaveNewGamePC(const CGPC* pc) {
  // The new game is made beside the current save and takes its place only once its character is written.
  if (SavePCToFolder(pc, NewSaveDir(dataSet).c_str()) && FinishNewGame()) return 1;
  AbandonNewSave(dataSet);
  return 0;
}

int CGame::NewGameDChar() {
  if (!PrepNewGame()) {
    PrintMessage("ERROR (NewGameDChar): PrepNewGame failed");
    return 0;
  }
  std::unique_ptr<CGPC, PCDeleter> pc(LoadPCTemplate());
  if (!pc) {
    AbandonNewSave(dataSet);
    PrintMessage("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  using combatvalue::Add;
  using combatvalue::TruncatedProduct;
  const int share = ccPoints / kPCAttributeCount;
  for (std::uint16_t& attribute : pc->attributes) {
    attribute = static_cast<std::uint16_t>(std::min<int>(attribute + share, 65535));
  }
  const std::int64_t strength = pc->attributes[kPCStrength];
  const std::int64_t agility = pc->attributes[kPCAgility];
  const std::int64_t stamina = pc->attributes[kPCStamina];
  const std::int64_t wisdom = pc->attributes[kPCWisdom];
  Add(&pc->baseAC, stamina);
  Add(&pc->baseAB, TruncatedProduct(agility, ccABMult));
  Add(&pc->damageBonus, TruncatedProduct(strength, ccDDBMult));
  ClampCombatValues(pc.get());

  CGCreatureDef* def = pc->figure->def.get();
  def->defence = static_cast<std::int16_t>(pc->baseAC);
  def->toHit = pc->baseAB;
  def->dice[0] = pc->baseDiceCount;
  def->dice[1] = pc->baseDiceSides;
  def->dice[2] = static_cast<std::uint16_t>(pc->damageBonus);
  Add(&def->saves[kCreatureSaveRef], ccSaveMod + agility);
  Add(&def->saves[kCreatureSaveFort], ccSaveMod + stamina);
  Add(&def->saves[kCreatureSaveWill], ccSaveMod + wisdom);

  if (!pc->inventory || !pc->inventory->InitList(itemDefs.get(), vehicleDefs.get())) {
    PrintMessage("WARNING (NewGameDChar): Failed to initialize inventory");
  } else {
    // Worked out in 64 bits and held in the field's range.
    SetWeightLimit(pc.get());
    pc->carried = GetInvWeight(pc->inventory);
  }
  if (!SaveNewGamePC(pc.get())) {
    PrintMessage("ERROR (NewGameDChar): SavePC failed");
    return 0;
  }
  pc.reset();
  // The new game is in place: recovery now would take it for a swap cut short. The save it replaced, where
  // one is kept, goes once the new game has loaded and comes back when it has not.
  if (!LoadPlacedSave(0, true)) {
    PrintMessage("ERROR (NewGameDChar): LoadCurrentGame failed");
    return 0;
  }
  arrivalKind = kArrivalNewGame;
  return 1;
}

// --- Reading a save beside the running game ---

int CGame::ReadSaveForLoad(PendingLoad* pending) {
  // Every field the state file sets starts from its reset value, so nothing of the previous game stays.
  pending->Exchange(this);
  // A save without its state file is a game that has none of that state yet.
  LoadGameDat(nullptr);

  // A save without its character is no save: an empty one would be written over it at the next save.
  char pcPath[kSavePathSize] = "";
  if (!GetDefaultPCPath(pcPath, sizeof(pcPath), dataSet) || !FileExists(pcPath)) {
    PrintMessage("ERROR (LoadCurrentGame): The save holds no character");
    return 0;
  }
  pending->previousCharacter = activeChar;
  pending->stepSound = stepSound;
  pending->partyTile = partyTile;
  pending->characterTaken = true;
  activeChar = nullptr;
  int unreadable = 0;
  if (!CreatePCFromSave(&unreadable) || !activeChar) {
    PrintMessage("ERROR (LoadCurrentGame): Could not create the character");
    return 0;
  }
  // Going on with the empty character would let the next save write over the player's.
  if (unreadable) {
    PrintMessage("ERROR (LoadCurrentGame): The saved character could not be read");
    return 0;
  }

  pending->mapId = activeChar->mapID;
  if (pending->mapId == 0) {
    PrintMessage("ERROR (LoadMap): Invalid map ID 0");
    return 0;
  }
  if (!LoadCreateMap(&pending->map, dataSet, pending->mapId) || !pending->map) {
    PrintMessage("ERROR (LoadCurrentGame): Could not load map %d", pending->mapId);
    return 0;
  }
  if (!CheckSavedObjectLists(dataSet, pending->mapId)) {
    PrintMessage("ERROR (LoadCurrentGame): The saved objects of map %d could not be read", pending->mapId);
    return 0;
  }
  const bool firstPerson = pending->map->displayType == kDisplayTypeFirstPerson;
  if (!(firstPerson ? fpDisplay != nullptr : overheadDisplay != nullptr)) {
    PrintMessage("ERROR (LoadCurrentGame): No display for map %d", pending->mapId);
    return 0;
  }
  return 1;
}

void CGame::DropPendingLoad(PendingLoad* pending) {
  pending->map.reset();
  if (pending->characterTaken) {
    if (!PartyHolds(activeChar)) DeletePC(activeChar);
    activeChar = pending->previousCharacter;
    stepSound = pending->stepSound;
    partyTile = pending->partyTile;
    pending->characterTaken = false;
    pending->previousCharacter = nullptr;
  }
  if (pending->exchanged) pending->Exchange(this);
}

void CGame::ResetForResume(PendingLoad* pending) {
  ResetStepSound();
  // The state file's fields were reset when it was read.
  baseLightRate = 0;
  workingPointRate = 1;
  workingLightRate = 0;
  basePoisonInterval = 0;
  workingPoisonDamageRate = 1;
  charPoisonInterval = 0;
  turnDelay = 0;
  partyOffCentre = 0;

  bufferedMaps.reset();
  EnsureBufferedMapList();
  if (groupFolder) {
    DeleteBufferDir(static_cast<std::uint16_t>(bufferGroup));
    groupFolder = 0;
  }
  zoomGroupSize = 0;
  keptVehicle.reset();

  // The previous game's character goes once its map has gone (InstallPendingLoad); a member goes with the
  // party.
  if (PartyHolds(pending->previousCharacter)) pending->previousCharacter = nullptr;
  party.reset();
  partyTurn = 0;
  partyFlags &= static_cast<std::uint8_t>(~kPartyFlagSaveCarried);
}

int CGame::InstallPendingLoad(PendingLoad* pending) {
  itemSecurity = 0;
  const int made = MakeMapCurrent(pending->mapId, nullptr, -1, std::move(pending->map));
  // The previous character leaves with its map.
  if (pending->previousCharacter != activeChar && !PartyHolds(pending->previousCharacter)) {
    DeletePC(pending->previousCharacter);
  }
  pending->previousCharacter = nullptr;
  pending->characterTaken = false;
  if (!made) return 0;
  arrivalKind = kArrivalLoadedGame;

  // The default order fills in only where the save gave none.
  if (!LoadGameDefaultsLastFile(nullptr)) PrintMessage("ERROR (LoadCurrentGame): Failed to load game defaults");
  if (invOrder && !CheckInvOrderList(invOrder.get(), itemDefs.get())) {
    PrintMessage("ERROR (LoadCurrentGame): CheckInvOrderList failed");
  }
  // The saved position, where it lies on the map; else the map's own start.
  const CGCreatureObj* figure = activeChar->figure;
  if (figure) {
    if (figure->x >= 0 && figure->y >= 0 && figure->x < mapWidth && figure->y < mapHeight) {
      partyX = figure->x;
      partyY = figure->y;
    }
    if (figure->facing != kNoFacing) partyFacing = figure->facing;
  }
  return MoveDisplayView(partyX, partyY);
}

void CGame::EndPlayAfterFailedLoad() {
  PrintMessage("ERROR (LoadAndResumeGame): The game could not be resumed");
  gameRunning = 0;
  if (uiControl) uiControl->endOfGame = 1;
}

// --- Loading ---

int CGame::PlaceSaveForLoad(const char* folder, bool* staged) {
  *staged = false;
  const bool named = folder && *folder;
  // An unpacked combined save was staged after its caller's recovery, which would now throw it away.
  if (!named || !IsStagingFolder(folder, dataSet)) RecoverSaveFolders(dataSet);
  if (!named) return 1;
  if (!IsStagingFolder(folder, dataSet) && !StageNamedSave(folder)) return 0;
  if (!CommitStagedSaveMode(dataSet, StagedCommit::kKeepOld)) {
    DiscardStagedSave(dataSet);
    return 0;
  }
  *staged = true;
  return 1;
}

int CGame::LoadPlacedSave(int inPlay, bool staged) {
  PendingLoad pending(*this);
  if (!ReadSaveForLoad(&pending)) {
    // Play goes on with the game as it was, and with its save.
    DropPendingLoad(&pending);
    if (staged) FinishStagedLoad(dataSet, 0);
    return 0;
  }
  if (inPlay) ResetForResume(&pending);
  const int installed = InstallPendingLoad(&pending);
  // From here the loaded save is the game's, whatever the rest of a resume does.
  if (staged) FinishStagedLoad(dataSet, installed);
  if (!installed) {
    if (inPlay) EndPlayAfterFailedLoad();
    return 0;
  }
  return 1;
}

int CGame::LoadSave(const char* folder, int inPlay) {
  bool staged = false;
  if (!PlaceSaveForLoad(folder, &staged)) return 0;
  return LoadPlacedSave(inPlay, staged);
}

int CGame::LoadCurrentGame() { return LoadSave(nullptr, 0); }

int CGame::StageNamedSave(const char* folder) {
  char staged[kSavePathSize] = "";
  if (!GetStagedSaveDir(staged, sizeof(staged), dataSet) || !DiscardStagedSave(dataSet)) return 0;
  if (!ACopyDir(folder, staged)) {
    PrintMessage("ERROR (LoadNamedGame): Could not copy directory %s to %s", folder, staged);
    DiscardStagedSave(dataSet);
    return 0;
  }
  return 1;
}

int CGame::LoadNamedGame(const char* folder) { return LoadSave(folder, 0); }

int CGame::LoadNamedOrCurrentGame(const char* folder) { return LoadNamedGame(folder); }

int CGame::LoadAndResumeGame(const char* folder) {
  if (!LoadSave(folder, 1)) return 0;

  CopyPartyToFigure();
  if (wind && mapGameData) currentWind = mapGameData->wind;
  SetPlayMode();
  partyShown = 1;
  gameRunning = 1;
  cheatMode = 0;
  UpdateStatusPanel();
  if (activeChar->maxSpellPoints == 0) ClearStatusSlot(kSBFieldSP);
  if (mapGameData) RunMapScript(mapGameData->startScript, kScriptTypeStart);
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;
  // The arrival triggers run here once they exist.
  freshArrival = 0;
  if (darkness) PrintMessage("IT'S DARK!");
  if (!CheckPartyDead()) PromptCommand();
  return 1;
}

int CGame::LoadGamePrompt() {
  RecoverSaveFolders(dataSet);
  char path[kSavePathSize] = "";
  char* kept = loadName.empty() ? nullptr : AllocString(loadName.c_str());
  const int chosen = PromptSetupLoad(path, sizeof(path), &kept, dataSet);
  loadName = kept ? kept : "";
  std::free(kept);
  if (chosen != 1 && chosen != 2) return ReturnToPrompt();
  if (CheckSaveVersion(path) == 2) {
    if (chosen == 2) DiscardStagedSave(dataSet);
    return ReturnToPrompt();
  }
  // A staged save is committed by the load, which keeps the current one until it knows the outcome.
  if (!LoadAndResumeGame(path)) return 0;
  if (saveName.empty()) saveName = loadName;
  return 1;
}

int CGame::RestartGame() {
  if (CheckSaveVersion(nullptr) == 2) return ReturnToPrompt();
  return LoadAndResumeGame(nullptr);
}

int CGame::CheckSaveVersion(const char* folder) {
  const std::string current = DefaultSaveDir(dataSet);
  const char* version = saveVersion.empty() ? nullptr : saveVersion.c_str();
  return WarnSaveVersion(folder && *folder ? folder : current.c_str(), version);
}

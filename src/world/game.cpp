// The game object: its creation, its displays, the scenario's definition tables, the start of play and its end.
#include "world/game.h"

#include <cstdlib>
#include <cstring>

#include "data/objdefs_loader.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/text_display.h"
#include "graphics/first_person_display.h"
#include "graphics/overhead_display.h"
#include "script/script_line.h"

// Builds the game object's state for a scenario, starts play and takes it all down again.
// InitScenario must come before StartPlay, as it stores the overhead display and data set and
// loads the definition tables that play relies on. The display setters keep plain pointers, which
// the destructor leaves alone, while tables, map and party are owned and released in order of
// dependence. StartPlay and LoadMapDirect share one sequence: load the map, run its start script,
// then redraw, so that the script's changes show.
void FreePartyList(CVPList* party) {
  if (!party) return;
  // A record's parts are freed by DeletePC, not by its destructor.
  for (int slot = 1; slot <= party->GetCount(); ++slot) DeletePC(static_cast<CGPC*>(party->Find(slot)));
  // The list goes last because the loop above reads the members out of it.
  delete party;
}

std::unique_ptr<CGameServices> CreateGameObject() { return std::make_unique<CGame>(); }

CGame::CGame() = default;

CGame::~CGame() {
  // The party owns its members; an active character it does not hold is the game's own.
  if (!PartyHolds(activeChar)) DeletePC(activeChar);
  // Cleared before the party goes, since a character the party holds is freed along with it.
  activeChar = nullptr;
  party.reset();
  // The overlay the game owns leaves the display before it goes.
  DropOwnedOverlay();
  ReleaseMapState();
  map.reset();
  ReadMapCells();
  pictureImage.reset();
  turnRunner.reset();
  bufferedMaps.reset();
  keptVehicle.reset();
  loadName.clear();
  saveName.clear();
  saveVersion.clear();
  invOrder.reset();
  // The run-time changes go back into the definitions before the definitions go.
  CGProcessTCRevList();
  revertList.reset();
  FreeGameDefs();
}

int CGame::InitScenario(CGameUIControl* control, CMDisplay* overhead, std::uint16_t set) {
  uiControl = control;
  overheadDisplay = overhead;
  // Must be set before LoadGameDefs, which passes it to the loaders.
  dataSet = set;
  tileSet = overhead ? overhead->GetTileSet() : nullptr;
  // Dropped and made anew, so no map buffered for an earlier scenario carries over.
  bufferedMaps.reset();
  EnsureBufferedMapList();
  // LoadGameDefs answers 1 even when tables are missing, so an incomplete data set does not fail
  // the set-up.
  return LoadGameDefs() != 0 ? 1 : 0;
}

int CGame::SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar) {
  mainText = main;
  fullScreenText = fullScreen;
  sidebarText = sidebar;
  // The pause setting goes to the main text display only.
  if (mainText) mainText->SetAutoPause(textPause);
  return 1;
}

int CGame::SetFPDisplay(CMVDisplay* display) {
  fpDisplay = display;
  // Follows the display, so passing null clears both together.
  fpTileSet = display ? display->GetVTileSet() : nullptr;
  return 1;
}

int CGame::SetViewMapDisplay(CMDisplay* display, CTileSet* altTiles) {
  viewMapDisplay = display;
  viewMapTileSet = display ? display->GetTileSet() : nullptr;
  viewMapAltTileSet = altTiles;
  // Uses vmAnimate alone; ApplyAnimation later combines it with the general setting.
  if (display) display->SetAnimation(vmAnimate);
  return 1;
}

int CGame::SetViewMapAltFrames(CBArraySet* frames, int x, int y, int columns, int rows) {
  viewMapAltFrames = frames;
  viewMapAltPlacement.column = static_cast<std::uint16_t>(x);
  viewMapAltPlacement.row = static_cast<std::uint16_t>(y);
  viewMapAltPlacement.columns = static_cast<std::uint16_t>(columns);
  viewMapAltPlacement.rows = static_cast<std::uint16_t>(rows);
  // Marks the stored placement as the one for first-person, so VMSetAltDisplay swaps it in on its
  // first call with that display active.
  viewMapAltPlacement.displayKind = kDisplayTypeFirstPerson;
  return 1;
}

int CGame::SetPictureDisplay(CPictureDisplay* display) {
  pictureDisplay = display;
  return 1;
}

int CGame::LoadGameDefs() {
  // No result is tested: a table whose file is missing or bad stays null (its loader says why) and the game goes
  // on without it.
  ReadConfigFile();
  ReadVersionFile();
  // The sections of "objdefs.dat", each into its table.
  auto loadDefs = [this](char kind, auto& table) {
    CVPList* defs = nullptr;
    // The table changes only when the loader reports success. The loaders below that return a
    // pointer replace their table either way, with null on failure.
    if (LoadCreateDefs(&defs, kind, dataSet)) table.reset(defs);
  };
  loadDefs('C', creatureDefs);
  loadDefs('N', npcDefs);
  loadDefs('L', locationDefs);
  loadDefs('V', vehicleDefs);
  loadDefs('I', itemDefs);
  CVPList* list = nullptr;
  terrainGroups.reset(LoadTerrainDefsFile(dataSet));
  terrainInfo.reset(LoadTerrainGroupInfo(dataSet));
  CVPTList* storeTable = nullptr;
  if (LoadStoreDefsFile(&storeTable, dataSet)) stores.reset(storeTable);
  list = nullptr;
  if (LoadTreasureDefsFile(&list, dataSet)) treasureTables.reset(list);
  treasureExTables.reset(LoadTreasureExDefsFile(dataSet));
  // The pointer now belongs to treasureTables if that load succeeded; clearing it keeps the next
  // loader from being handed that list.
  list = nullptr;
  if (LoadEffectTableFile(&list, dataSet)) effectTable.reset(list);
  resistanceGroups.reset(LoadResistanceListFile(dataSet));
  // One loader serves three lists, told apart by the section argument: null for classes, a named
  // section for races and for genders.
  classes.reset(LoadClassListFile(dataSet, nullptr));
  races.reset(LoadClassListFile(dataSet, kRaceSection));
  genders.reset(LoadClassListFile(dataSet, kGenderSection));
  spellList.reset(LoadCSpellList(dataSet));
  soundSet.reset(LoadDataSetSoundSet(dataSet));
  return 1;
}

// Runs after CGProcessTCRevList in the destructor, because that call still writes to these
// definitions.
void CGame::FreeGameDefs() {
  readyWord.clear();
  wearWord.clear();
  creatureDefs.reset();
  npcDefs.reset();
  locationDefs.reset();
  vehicleDefs.reset();
  itemDefs.reset();
  terrainGroups.reset();
  terrainInfo.reset();
  stores.reset();
  treasureTables.reset();
  treasureExTables.reset();
  effectTable.reset();
  resistanceGroups.reset();
  soundSet.reset();
  classes.reset();
  races.reset();
  genders.reset();
  spellList.reset();
  turnScript.reset();
}

int CGame::StartPlay() {
  if (!overheadDisplay) {
    PrintMessage("ERROR: Map display undefined");
    return 0;
  }
  // Set before the redraw below, which places the party's tile only when this is set.
  partyShown = 1;
  // A map that is already present is kept, along with the current itemSecurity; its start script
  // still runs below.
  if (!map) {
    itemSecurity = 0;
    if (!LoadMap(startMap)) return 0;
  }
  CopyPartyToFigure();
  UpdateStatusPanel();
  if (mapGameData) RunMapScript(mapGameData->startScript, kScriptTypeStart);
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;
  cheatMode = 0;
  // Reached only after a successful redraw, so a failed start does not mark the game as running.
  gameRunning = 1;
  // The figure's position triggers are checked here once triggers run.
  freshArrival = 0;
  if (darkness) PrintMessage("IT'S DARK!");
  // A dead party gets no prompt once the party's rules exist.
  ShowCmdPrompt();
  return 1;
}

int CGame::ReturnToPlayScreen() {
  SetPlayMode();
  // The answer is the redraw's alone; the status panel is updated even when the redraw failed.
  int result = RedrawAll();
  UpdateStatusPanel();
  return result;
}

int CGame::LoadMapDirect(std::uint16_t mapId) {
  itemSecurity = 0;
  if (!LoadMap(mapId)) return 0;
  if (mapGameData) RunMapScript(mapGameData->startScript, kScriptTypeStart);
  return RedrawAll();
}

int CGame::HasPartySystem() { return partySize != 0 ? 1 : 0; }
int CGame::IsCheatAllowed() { return cheatAllowed != 0 ? 1 : 0; }

int CGame::SetVerbosity(std::uint8_t level) {
  verbosity = level;
  return 1;
}

std::uint8_t CGame::GetVerbosity() { return verbosity; }

int CGame::ShowCmdPrompt() {
  PrintMessageInline("CMD: ");
  // The pause count starts afresh at each prompt. The constant answer of 1 lets a command end by
  // returning this call.
  if (mainText) mainText->ResetPauseCount();
  return 1;
}

int CGame::ReturnToPrompt() { return ShowCmdPrompt(); }

int CGame::SetLoadName(const char* text) {
  // Null is stored as an empty name, since building a std::string from a null pointer is
  // undefined.
  loadName = text ? text : "";
  return 1;
}

int CGame::SetSaveName(const char* text) {
  saveName = text ? text : "";
  return 1;
}

int CGame::CopySaveName(char** text) {
  if (!text) return 0;
  // One byte more than the length, for the closing zero: a name of 4 characters takes 5 bytes.
  char* copy = static_cast<char*>(std::malloc(saveName.size() + 1));
  if (!copy) return 0;
  std::memcpy(copy, saveName.c_str(), saveName.size() + 1);
  // The old text is freed only once the copy exists, so a failed allocation leaves the caller's
  // string intact. *text must be null or come from malloc, and the caller frees the new copy with
  // free.
  std::free(*text);
  *text = copy;
  return 1;
}

int CGame::PartyMenu() { return UnbuiltService("PartyMenu"); }

int CGame::RunPlugInScriptLine(const char* text) {
  // Reset before parsing, so that GetScriptResultTag does not report an earlier line's tag even
  // when this text holds no command.
  runner.pendingTag = 0;
  CScriptLine line;
  if (!ParseScriptLineText(text, &line)) {
    PrintMessage("ERROR (RunPlugInScriptLine): No command");
    return 0;
  }
  return RunScriptLine(&runner, &line, 1);
}

int CGame::GetScriptResultState() const { return runner.endState; }
int CGame::GetScriptResultTag() const { return runner.pendingTag; }

int CGame::TestPCFlag(int position, std::uint8_t* value) const {
  if (!value) return 0;
  *value = 0;
  // Without an active character the answer is 0, and the caller's value has already been set to 0.
  if (!activeChar) return 0;
  return GetBListByte(activeChar->flags, position, value);
}

// Without map data the darkness reads as 0.
std::uint8_t CGame::GetMapDarkness() const { return mapGameData ? mapGameData->darkness : 0; }

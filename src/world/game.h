// The game object: the one record of a running game (settings, definition tables, the current map, the party,
// the script state and the displays it draws on). Its operations live in the files of their concern.
//
// Fields follow the record's own order and names. Displays and the UI mode record are borrowed from the shell
// and may be null (a display whose set-up failed); every other pointer is owned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "contracts/game_services.h"
#include "data/class_defs.h"
#include "data/cspell_list.h"
#include "data/effects_table.h"
#include "data/game_map_state.h"
#include "data/enc_table.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/pc_morale.h"
#include "data/qmap.h"
#include "data/resistance_groups.h"
#include "data/revert_list.h"
#include "data/store_defs.h"
#include "data/terrain_groups.h"
#include "data/terrain_info.h"
#include "data/treasure_ex_file.h"
#include "data/treasure_tables.h"
#include "data/triggers.h"
#include "data/zm_encounter_list.h"
#include "framework/byte_word_lists.h"
#include "framework/owned_ptr.h"
#include "framework/pointer_lists.h"
#include "graphics/cell_array.h"
#include "graphics/map_set.h"
#include "graphics/sound_set.h"
#include "script/script_engine.h"
#include "world/buffered_map.h"
#include "world/script_target.h"
#include "world/unbuilt_game.h"

class CTextDisplay;
class CMDisplay;
class CMVDisplay;
class CPictureDisplay;
class CTileSet;
class CVTileSet;
class CBArraySet;
class CGPC;
class CPlugInManager;
class CScriptLine;
class CScriptCommandExecutor;
struct CGTileOLFXOpts;
struct CGFXCircleParams;

// Rule flags.
inline constexpr std::uint8_t kRuleNoEvilXP = 1;
inline constexpr std::uint8_t kRuleTurnScriptDelete = 2;
inline constexpr std::uint8_t kRuleZMScreenLock = 4;
// AI group flags.
inline constexpr std::uint8_t kAIDoGroupRetreat = 1;
inline constexpr std::uint8_t kAIDoGroupDisband = 2;
inline constexpr std::uint8_t kAIAttackersDefended = 4;
// Status panel counter kinds (the SBFIELD words).
inline constexpr std::uint8_t kSBFieldHP = 1;
inline constexpr std::uint8_t kSBFieldFood = 2;
inline constexpr std::uint8_t kSBFieldXP = 3;
inline constexpr std::uint8_t kSBFieldGold = 4;
inline constexpr std::uint8_t kSBFieldVHP = 5;
inline constexpr std::uint8_t kSBFieldTorches = 6;
inline constexpr std::uint8_t kSBFieldWind = 7;
inline constexpr std::uint8_t kSBFieldSP = 8;
// Script types: why the current script runs (the words of CheckScriptType).
inline constexpr std::uint8_t kScriptTypeNone = 0;
inline constexpr std::uint8_t kScriptTypeConv = 1;
inline constexpr std::uint8_t kScriptTypeTrigger = 2;
inline constexpr std::uint8_t kScriptTypeStart = 3;
inline constexpr std::uint8_t kScriptTypeExit = 4;
inline constexpr std::uint8_t kScriptTypeUse = 5;
inline constexpr std::uint8_t kScriptTypeLook = 6;
inline constexpr std::uint8_t kScriptTypeREnc = 7;
inline constexpr std::uint8_t kScriptTypePower = 8;
// Runs in progress at once, the game's own runner included.
inline constexpr int kMaxScriptDepth = 8;
// Win kinds.
inline constexpr std::uint8_t kWinKill = 1;
inline constexpr std::uint8_t kWinFlag = 2;

// Verbosity levels: minimum, standard, extra, advanced; 0 prints nothing.
inline constexpr int kVerbosityMinimum = 1;
inline constexpr int kVerbosityStandard = 2;
inline constexpr int kVerbosityExtra = 3;
inline constexpr int kVerbosityAdvanced = 4;
// Inventory option flags: the order is the player's own, so it goes into the save.
inline constexpr std::uint8_t kInvOptionCustomOrder = 1;
// The slots of the game's terrain counters. The current effect is a 16-bit index over two bytes, low first.
inline constexpr int kTerrainWait = 0;
inline constexpr int kTerrainEffectLow = 1;
inline constexpr int kTerrainEffectHigh = 2;
inline constexpr int kTerrainCarriedWait = 3;
inline constexpr int kTerrainRateCounter = 4;
inline constexpr int kTerrainTurnRate = 5;
inline constexpr int kTerrainMapRate = 6;
inline constexpr int kTerrainRate = 7;
inline constexpr int kTerrainRateLessOne = 8;
inline std::uint16_t CurrentTerrainEffect(const std::uint8_t* counters) {
  return static_cast<std::uint16_t>(counters[kTerrainEffectLow] | counters[kTerrainEffectHigh] << 8);
}
inline void SetCurrentTerrainEffect(std::uint8_t* counters, std::uint16_t index) {
  counters[kTerrainEffectLow] = static_cast<std::uint8_t>(index & 0xFF);
  counters[kTerrainEffectHigh] = static_cast<std::uint8_t>(index >> 8);
}

// Frees a list of party members (CGPC records) with every member.
void FreePartyList(CVPList* party);

struct CGReturnSlot {
  std::uint16_t map = 0;  // 0: empty
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// What a tile definition of the current display kind says of a cell (the Klimb and Descend commands).
struct CGTileInfo {
  const char* name = nullptr;
  std::uint8_t blocking = 1;
  std::uint16_t terrain = 0;
  std::uint16_t effectID = 0;
};
void ClearTileInfo(CGTileInfo* info);

// Arrival codes of the map start string: how the party came.
inline constexpr std::uint8_t kArrivalNorth = 0;
inline constexpr std::uint8_t kArrivalEast = 1;
inline constexpr std::uint8_t kArrivalSouth = 2;
inline constexpr std::uint8_t kArrivalWest = 3;
inline constexpr std::uint8_t kArrivalUp = 4;
inline constexpr std::uint8_t kArrivalDown = 5;
inline constexpr std::uint8_t kArrivalOther = 255;

// Map option flags.
inline constexpr std::uint8_t kMapOptionKeepRevertList = 1;
inline constexpr std::uint8_t kMapOptionFromBuffer = 2;
inline constexpr std::uint8_t kMapOptionDoTriggers = 4;
inline constexpr std::uint8_t kMapOptionNPCPassOnArrival = 8;

// The current wind: 0 none, 1 to 4 the direction code + 1 it blows from, or calm.
inline constexpr std::uint8_t kWindCalm = 5;

// Movement classes with a rule of their own; others pass only their own terrain (or their terrain group's).
inline constexpr int kMoveClassNone = 0;
inline constexpr int kMoveClassBlocked = 1;
inline constexpr int kMoveClassLand = 2;
inline constexpr int kMoveClassAll = 3;
inline constexpr int kMoveClassEmpty = 4;
inline constexpr int kMoveClassFirstGroup = 1000;

// What a caster adds to a power it uses on a creature: to its save difficulty and to its duration.
struct CGCasterMods {
  std::int8_t save = 0;
  std::int8_t duration = 0;
};

class CGame;
// Lets the data loaders set overlay cells of the game's active display.
class CGameOverlaySink : public COverlayTileSink {
 public:
  explicit CGameOverlaySink(CGame* game) : game_(game) {}
  int SetOverlayTile(int x, int y, std::uint16_t tile) override;

 private:
  CGame* game_;
};

struct CGScreenLock {
  // Whether a screen cell (in whole numbers, so a step off column 0 is seen) lies in the locked box.
  bool Holds(int column, int row) const {
    return column >= 0 && row >= 0 && column <= lastColumn && row <= lastRow;
  }

  std::uint8_t on = 0;
  std::uint8_t partyColumn = 0;
  std::uint8_t partyRow = 0;
  std::uint8_t lastColumn = 0;
  std::uint8_t lastRow = 0;
};

// The stored geometry of the view map's alternate frames, and the display kind it is meant for.
struct CGViewMapAltPlacement {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::uint8_t displayKind = 0;
};

class CGame
    : public CUnbuiltPlayerCommandServices<
          CUnbuiltOptionServices<CUnbuiltFileServices<CUnbuiltCheatServices<CGameServices>>>> {
 public:
  CGame();
  ~CGame() override;
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // --- The game object (game.cpp) ---
  int InitScenario(CGameUIControl* control, CMDisplay* overhead, std::uint16_t dataSet) override;
  int SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar) override;
  int SetFPDisplay(CMVDisplay* display) override;
  int SetViewMapDisplay(CMDisplay* display, CTileSet* altTiles) override;
  int SetViewMapAltFrames(CBArraySet* frames, int x, int y, int columns, int rows) override;
  int SetPictureDisplay(CPictureDisplay* display) override;
  int StartPlay() override;
  int ReturnToPlayScreen() override;
  int LoadMapDirect(std::uint16_t mapId);
  int LoadGameDefs();
  void FreeGameDefs();
  int HasPartySystem() override;
  int IsCheatAllowed() override;
  int SetVerbosity(std::uint8_t level) override;
  std::uint8_t GetVerbosity() override;
  int ReturnToPrompt() override;
  int SetLoadName(const char* text) override;
  int SetSaveName(const char* text) override;
  int CopySaveName(char** text) override;
  int PartyMenu() override;
  // The plug-in interface's accessors.
  int RunPlugInScriptLine(const char* line);
  int GetScriptResultState() const;
  int GetScriptResultTag() const;
  std::uint16_t GetDataSetNumber() const { return dataSet; }
  int TestPCFlag(int position, std::uint8_t* value) const;
  std::uint8_t GetMapDarkness() const;

  // --- Scenario configuration (scenario_config.cpp) ---
  int ReadConfigFile();
  int ReadVersionFile();
  int LoadGameDefaultsLastFile(const char* keyFilter);

  // --- Display glue (display_glue.cpp) ---
  int RedrawAll();
  int ClearMapDisplay() override;
  int SetMapDisplayOn(std::uint8_t on) override;
  int SetPlayMode();
  int MoveDisplayView(int x, int y);
  int MoveDisplayViewLocked(int x, int y);
  int SetDisplayMap(CGMap* map);
  int CreateOverlayMap();
  // The active display's overlay. Taking it detaches it (an overhead one the display owned, or the game's own,
  // becomes the caller's); giving one makes the display show it (the game keeps an overhead one: that display
  // only borrows). The game's own is dropped once no display shows it.
  CBArray* GetActiveOverlay() const;
  std::unique_ptr<CBArray> TakeActiveOverlay();
  void GiveActiveOverlay(std::unique_ptr<CBArray> overlay);
  void DropOwnedOverlay();
  void SetDarkness(std::uint8_t on);
  int SetOverlayTile(std::int16_t x, std::int16_t y, std::uint16_t tile) override;
  int SetObjectOverlayTile(int x, int y, std::uint16_t overheadTile, std::uint16_t firstPersonTile);
  int MoveOverlayTile(int x, int y, int x2, int y2);
  std::uint8_t GetAnimate() override;
  int SetAnimate(std::uint8_t value) override;
  int ApplyAnimation(std::uint8_t on) override;
  std::uint8_t RestoreTextPause() override;
  int ToggleScreenLock() override;
  int ScreenLockOptions() override;
  int IsViewMapAvailable() const;
  int OpenViewMap();
  int RedrawViewMap();
  int CloseViewMap();
  int VMSetAltDisplay();
  int ShowPicture(const char* fileName, CBArray* array);
  int ClosePicture(CBArray* array);
  int PlaySoundEffect(std::uint16_t soundId, int playMode);
  void ResetStepSound();
  // The overlay cell of the active display, with the tile of its kind; operation names a missing display.
  int SetActiveOverlayCell(const char* operation, int x, int y, std::uint16_t overheadTile,
                           std::uint16_t firstPersonTile);
  // The locked party's screen cell becomes the overhead display's centre.
  void LockPartyAtCentre();

  // --- Status panel (status_panel.cpp) ---
  int UpdateStatusPanel();
  int DrawStatusSlot(std::uint8_t kind);
  int UpdateStatusField(std::uint8_t kind, int value);
  int UpdateStatusRow(int row, int value);
  int ClearStatusSlot(std::uint8_t kind);
  int DrawStatusNumber(int value);
  int DrawStatusPair(int value, int limit);
  int UpdateStatusForItem(const CGItemObj* item);

  // --- Party turns ---
  // Prints the command prompt ("CMD: ", naming the acting member while a split party plays).
  int ShowCmdPrompt();

  // --- Map positions and tile definitions (map_positions.cpp) ---
  // The tile set of the current display kind answers; a tile it does not hold gives null or 0.
  const char* GetTileName(std::uint16_t tile) const;
  std::uint16_t GetTileTerrain(std::uint16_t tile) const;
  std::uint16_t GetTileEffectID(std::uint16_t tile) const;
  std::uint8_t GetTileBlockKind(std::uint16_t tile) const;
  int GetTileInfo(std::uint16_t tile, CGTileInfo* info) const;
  int ChooseByDisplayKind(int overheadValue, int firstPersonValue) const {
    return displayKind == kDisplayTypeFirstPerson ? firstPersonValue : overheadValue;
  }
  // The object's tile of the current kind; 0 when that tile is CLEAR; the tile itself when the set lacks it.
  std::uint16_t GetObjectTile(std::uint16_t overheadTile, std::uint16_t firstPersonTile) const;
  // 0 outside the map.
  std::uint16_t GetMapTile(int x, int y) const;
  int ResolveMapPos(int* x, int* y, std::uint16_t* tile) const;
  int GetTileAtPosEx(std::int16_t* x, std::int16_t* y, std::uint16_t* tile) const;
  std::uint16_t GetTileAtPos(int x, int y) const;
  int GetBorderForPos(CGMapBorder** border, int* side, int* x, int* y) const;
  // Sides north (0), east (1), south (2), west (3).
  CGMapBorder* GetMapBorder(int direction) const;
  // The target cell of a command: a direction asked for in the overhead view, the cell ahead in the first-person
  // view (possibly wrapped into the map). 1 with a cell of the map; 0 when cancelled, or with "NOT HERE!" for a
  // direction off the map; 2 with the first-person cell ahead that lies beyond the edge, which the player did not
  // choose, so that the command decides (nothing printed).
  int PromptTargetPos(int* x, int* y);
  void GetFacingOffset(int* dx, int* dy, int distance) const;

  // --- Return stack (return_stack.cpp) ---
  int PushReturnPos(std::uint16_t mapId, int x, int y);
  int PeekReturnPos(std::uint16_t* mapId, int* x, int* y) const;
  int PopReturnPos();
  CGBufferedMap* GetReturnPosMapBuffer() const;

  // --- Map start string (map_start_string.cpp) ---
  int ProcessMapStartString(const char* text, std::uint8_t arrival);

  // --- Passability (passability.cpp) ---
  int IsTerrainBlocked(int terrain, int movementClass) const;

  // --- Object index (object_index.cpp) ---
  // The current map as the data loaders read it.
  CGameMapState MapState() const;
  int CreateQMap();
  // The entry on top of the cell when it is of the kind (0: any); viaBorder resolves a position beyond the edge.
  CQMapNode* GetQMapObjAtPos(int x, int y, int kind, int viaBorder) const;
  int CheckQMapBlock(int* empty, int x, int y, int movementClass, int creaturesBlock, std::uint16_t* terrain) const;
  int CheckTriggerBlock(int x, int y, int movementClass) const;
  // entry (may be null) receives the pushed index entry.
  int SetObjectOverlayAndQMap(int x, int y, std::uint16_t overheadTile, std::uint16_t firstPersonTile, int kind,
                              int index, CQMapNode** entry = nullptr);
  int ShowMapObject(int kind, int index);
  int RemoveMapObject(int kind, int index, int deleteObject);
  int RemoveTopObjectAt(int x, int y);
  int RemoveQMapEntry(int x, int y, const CQMapNode* entry);
  int RemoveQMapObject(int x, int y, int kind, int index);
  int RedrawMapCell(int x, int y);

  // --- Creatures of the map (creatures.cpp) ---
  int ReloadCreatureList();
  int ApplyCreatureList();
  int ApplyCreature(CGCreatureObj* creature, CGCreatureDef* definition, int index);
  int ApplyNPCDef(CGCreatureObj* creature);
  int SetUpNPC(CGCreatureObj* creature, std::uint16_t npcDefinitionId);
  int SetUpCreature(CGCreatureObj* creature, std::uint16_t definitionId);
  CGCreatureObj* CreateCreature(std::uint16_t definitionId, std::uint16_t npcDefinitionId);
  CGCreatureObj* CreateApplyCreature(std::uint16_t definitionId, int x, int y, std::uint16_t npcDefinitionId);
  int SetCreaturePos(CGCreatureObj* creature, int x, int y);
  int PushCreatureToMap(CGCreatureObj* creature);
  CGCreatureObj* GetCreatureAtPos(int x, int y, int viaBorder) const;
  CGCreatureObj* GetQMapCreature(const CQMapNode* entry) const;
  int RunCreatureStepScript();
  int RemoveCreature(CGCreatureObj* creature);
  int RemoveCreatureLeavingVehicle(CGCreatureObj* creature, CGVehicleObj** vehicle);
  int RemoveAllCreatures();
  int VerifyCreatureList();
  // Takes the creature's own index entry (kind and list position) off its cell; one off the map has none, which
  // counts as done. 0 when the cell lacks the entry.
  int UnlinkCreatureEntry(const CGCreatureObj* creature, int position);
  // Empties the creature list's slot and destroys its creature; the game fields that named it are cleared.
  // 0 when the slot holds none. The index entry is the caller's to remove first.
  int DeleteCreatureAt(int position);
  // The attribute of an index entry that makes the creature a step-on trigger of its cell.
  static constexpr std::uint8_t kQMapStepOnMark = 1;
  // The hull a vehicle keeps when the creature that held it leaves it behind: its share of the full hull as
  // the creature's hit points stand to their maximum. A maximum of 0 or less keeps the full hull.
  static std::uint16_t VehicleHullLeft(std::uint16_t fullHull, int hp, int maxHP);

  // --- Map loading, leaving and buffering (map_loading.cpp, map_buffering.cpp) ---
  int LoadMap(std::uint16_t mapId);
  int GoToMap(std::uint16_t mapId, int x, int y, int takeMapFacing);
  int LeaveMap(int forceSave);
  // The map's state into folder (a save being written).
  int SaveMapState(const char* folder);
  int InstallLoadedMap(std::unique_ptr<CGMap> newMap);
  // The current map's cell fields (its cells, their tile IDs, width and height) taken from the map object; all
  // cleared without a map or cells.
  void ReadMapCells();
  int BuildMapState();
  int SetMapDisplayKind(std::uint8_t kind);
  // What leaving the current map does: whether the game is saved (the map has SAVE and saving is allowed or
  // forced) and whether the map is buffered.
  void ChooseLeaveActions(int forceSave, int* save, int* buffer) const;
  // The buffered maps are kept by map ID in a ring of this many records.
  static constexpr int kBufferedMapCapacity = 256;

 private:
  // The map becomes current from its buffered record (taken out of the list) or from the loaded map; a record
  // whose restore fails goes back into its slot.
  int MakeMapCurrent(std::uint16_t mapId, std::unique_ptr<CGBufferedMap> record, int slot,
                     std::unique_ptr<CGMap> loaded);
  // The record of the map taken out of the buffered-map list (its slot in *slot), or null.
  std::unique_ptr<CGBufferedMap> TakeBufferedMap(std::uint16_t mapId, int* slot);
  // The target of a map change, had before anything of the present map changes: from the memory buffer or its
  // files, and with a display of its kind. operation names the error lines; on failure nothing is taken.
  bool FetchMapChangeTarget(const char* operation, std::uint16_t mapId, std::unique_ptr<CGBufferedMap>* record,
                            int* slot, std::unique_ptr<CGMap>* loaded);
  // The item-security flag after the present map was left: 0 while its game data spares the items.
  void UpdateItemSecurityFlag();
  // The map from the memory buffer (its record, taken out of its slot) or else from its files.
  bool FetchMap(std::uint16_t mapId, std::unique_ptr<CGBufferedMap>* record, int* slot,
                std::unique_ptr<CGMap>* loaded);
  void PutBackBufferedMap(std::unique_ptr<CGBufferedMap> record, int slot);
  // Steps 1-5 of installing a map: display kind, display map, map fields, start position and facing. The map
  // is taken only on success; then nothing of the previous map stays attached.
  int AttachMap(std::unique_ptr<CGMap>& newMap);
  // Frees the current map's index, lists, game data, encounter table, triggers and zoom survivors.
  void ReleaseMapState();
  // Exchanges everything of a map but its map object with the record: the one list of those fields, for
  // buffering, restoring and freeing alike.
  void SwapMapState(CGBufferedMap* record);
  // The game's borrowed pointers into the current map's lists (current creature, script target) are cleared
  // when they name one of their objects: the lists are about to go.
  void ForgetListedObjects();
  int RestoreBufferedMap(CGBufferedMap* record);
  int CreateMapGameData();
  int LoadMapEncTable();
  int LoadMapTriggerList();
  int FinishMapLoad();
  int MemoryBufferMap();
  int GroupBufferMap();
  int SetBufferGroup();
  CVPIList* EnsureBufferedMapList();
  // Party x, y and facing into the active character's figure.
  void CopyPartyToFigure();

 public:

  // --- Party movement and map borders (party_movement.cpp, border_move.cpp, collision_shift.cpp) ---
  // MoveParty's results.
  static constexpr int kMoveError = 0;
  static constexpr int kMoveHandled = 1;
  static constexpr int kMoveMoved = 2;
  static constexpr int kMoveBlocked = 3;
  // Prints "ERROR: Display move failed"; kMoveError.
  static int DisplayMoveFailed();
  int MoveParty(int dx, int dy);
  int BorderMove(int* x, int* y, CGMapBorder* border, int side, int isParty);
  int MovePartyFlying(int dx, int dy);
  static int GetDirectionCode(int dx, int dy);
  int IsWindBlocked(int windKind, int direction) const;
  int GetWindDelay(int windKind, int direction) const;
  int CollisionShift(int* x, int* y, int type);
  int BorderCollisionShift(int* x, int* y, int type, int side);
  // The movement class the party moves by: the boarded vehicle's, else the active character's.
  int GetPartyMovementClass() const;

 private:
  // The side (0 north, 1 east, 2 south, 3 west) of a position beyond the map's edge, tested west, east, north,
  // south; -1 inside.
  int EdgeSideOf(int x, int y) const;
  // 1 when the top object of the cell is a location whose definition replaces the ground under it.
  int IsLocationOwnDelayAt(int x, int y) const;
  // The locked view moves one axis towards the target instead of the party; column is the party's next screen
  // column.
  int ShiftLockedView(int x, int y, int dx, int dy, int column);
  // A line end, the text, the refused-step sound and the prompt: result 1, no turn used.
  int RefuseBorderStep(const char* text);
  // The members whose figures are still on the map.
  int CountPartyOnMap() const;
  // The living members that had left the map stand on it again.
  void ReturnLeftMembers();
  // The split-party rules of a border exit: 2 when the exit goes on as the whole party's, else BorderMove's
  // result.
  int SplitMemberBorderExit(int side);
  // Leaves the map for the border's target and arrives there; 0 when the target cannot be had or the arrival
  // fails.
  int ChangeMapByBorder(const struct CGBorderCrossing& crossing, std::uint16_t targetMap, int* x, int* y, int side,
                        int isParty);

 public:

  // --- Passability of cells (passability.cpp) ---
  int IsCellTerrainBlocked(int x, int y, int movementClass, std::uint16_t* terrain) const;
  int IsPosBlocked(int movementClass, int x, int y) const;
  // IsPosBlocked with the terrain of the cell's top object (0 for none) and of its ground.
  int IsPosBlockedWithTerrains(int movementClass, int x, int y, std::uint16_t* objectTerrain,
                               std::uint16_t* groundTerrain) const;
  int FindPassableNeighbour(int x, int y, int movementClass, std::uint16_t* tile, std::uint16_t* terrain) const;

  // --- Turn loop and world turn (turn_loop.cpp) ---
  int EndPlayerTurn();
  int ProcessWorldTurn();
  int RunNPCTurns(int first);
  int PromptCommand();
  int CheckWin();
  void CheckKillResult(CGCreatureObj* creature);
  // The end of a won or lost game: the party taken off the map, the map redrawn, a key waited for, the UI told
  // the game is over (a save still allowed), the game stopped.
  void ShowGameEnd();

  // --- The world turn's checks (world_turn_checks.cpp) ---
  int CheckPCDeath();
  int CheckPartyDead();
  int CheckFood();
  int EatFood(CGPC* character);
  int CheckLight();
  int ChangeWind();
  int CheckPoisonSleep(CGCreatureObj* creature);
  int CheckPCVehicle();

  // --- Taking items away (inventory_changes.cpp) ---
  // 0 when the item is missing or holds fewer pieces; nothing changes then.
  int DecInvItem(CGItemObj* item, std::int32_t quantity);
  int DecInvItemOne(CGItemObj* item);
  // No checks: charges that use up pieces.
  int SubInvItem(CGItemObj* item, std::int32_t quantity);
  int DecInvItemOneNoRes(CGItemObj* item);
  int VerifyWeight();

 private:
  // What every taking-away does once its checks passed: fewer pieces, the carried weight following under the
  // weight limit, and with removeRes the item's resistances gone with its last piece.
  void TakeInvPieces(CGItemObj* item, std::int64_t quantity, int removeRes);

 public:

  // --- Movement commands (commands/movement_commands.cpp) ---
  int MovePlayer(int dx, int dy, const char* word) override;
  int TurnPlayer(int delta, const char* word) override;
  int AdvancePlayer(int step, const char* word) override;
  int Pass() override;
  int ScrollViewMap(int dx, int dy) override;
  int CenterViewMap(float fx, float fy) override;
  int ExitViewMap() override;
  int CheatMovePlayer(int dx, int dy, const char* word);
  int CheatTurnPlayer(int delta, const char* word);

  // --- Revert list (game_revert_list.cpp) ---
  int CreateTCRevList();
  int CGProcessTCRevList();
  int ProcessTCRevListOnMapLoad();


  // --- Running scripts (script_runs.cpp) ---
  // Every run sets the redraw-after-script flag again at its end. 1 finished (or a quit was asked), 0 not run
  // or aborted.
  int RunScript(CScriptProgram* program);
  // With the script type set for the run; afterwards the type is 0 (kept after a failed run) and, with
  // freeAfter, the program is freed.
  int RunScriptProgram(CScriptProgram* program, std::uint8_t type, int freeAfter);
  // "DATA%d\script%d.dat" of the game's data set; null when missing.
  std::unique_ptr<CScriptProgram, CScriptProgramDeleter> LoadScriptByNumber(std::uint16_t number) const;
  int RunScriptByNumber(std::uint16_t number, std::uint8_t type);
  // The file in the data folder; the script type is left alone.
  int RunScriptByName(const char* fileName, int missingIsOk);
  // The type is set for the run and restored afterwards (kept at the run's value after a failure).
  int RunScriptFP(const char* path, std::uint8_t type, int missingIsOk);
  // Script-chosen names: refused with an error line unless they stay inside the data folder.
  int RunScriptByFileFP(const char* fileName, std::uint8_t type, int missingIsOk);
  int RunScriptByNumberFP(const char* text, std::uint8_t type, int missingIsOk);
  int SetTurnScript(std::uint16_t number);
  int RunTurnScript();
  int CheckRunTurnScript();
  // One line outside a program (consoles, plug-ins, the commands that run lines); redraw: redraw afterwards when
  // one is pending.
  int RunScriptLine(CScriptEngine* engine, CScriptLine* line, int redraw);
  int TestKeyHook();
  // Tests hand the runs another command executor here (borrowed); null: ExecuteGameCommand.
  CScriptCommandExecutor* commandExecutor = nullptr;

 private:
  // A map's START or EXIT script, when the map names one (0: none); the run's result, else 1.
  int RunMapScript(std::uint16_t number, std::uint8_t type);
  // The map has no turn script: the turn runner stops (dropped with TURNSCRIPTDELETE); its program stays.
  void StopTurnScript();
  // The present map's EXIT script, once per leaving: a map change that the script itself makes does not run it
  // again. 0 when the script left the map: its move stands and the caller's is given up.
  int RunExitScript();
  // Set while an EXIT script runs, and while the turn script's turn runs.
  std::uint8_t exitScriptRunning_ = 0;
  std::uint8_t turnScriptRunning_ = 0;

 public:

  // --- Script command dispatch (script_commands/game_commands.cpp) ---
  // 1 go on, 0 abort the run. A null line goes on.
  int ExecuteGameCommand(CScriptEngine& engine, CScriptLine* line);
  int ExecuteGameCommandEx(CScriptEngine& engine, CScriptLine* line);

  // --- Object handles (object_handles.cpp) ---
  // A handle of the object in a list slot of the current map (kind 1 to 4); a zeroed one when the slot is empty.
  CGObjectHandle MakeObjectHandle(int kind, int index) const;
  CGObjectHandle MakeCreatureHandle(const CGCreatureObj* creature) const;
  // The object while it is still the one the handle was made of, else null.
  void* ResolveObjectHandle(const CGObjectHandle& handle) const;
  CGCreatureObj* ResolveCreature(const CGObjectHandle& handle) const;
  // The game's borrowed references (current creature, script target, power target and user) let go of an
  // object about to be destroyed.
  void ForgetScriptObject(const void* object);

  // --- Tile effects (tile_effects.cpp) ---
  int ShowTileFX(int kind, std::uint16_t sound, int x, int y);
  int ShowPartyTileFX(int kind, std::uint16_t sound);
  int ShowCellFX(int shape, std::uint16_t sound, int x, int y, int mode, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);
  int ShowScreenFX(std::uint16_t sound);
  int ShowFPFlash(std::uint16_t sound);
  // options may be null (the defaults).
  int TileOLFX(int x, int y, std::uint16_t fxTile, int count, std::uint16_t sound, const CGTileOLFXOpts* options);
  int TileOLFXMulti(std::uint16_t fxTile, int count, std::uint16_t sound, const CGTileOLFXOpts* options);
  int FXCircleIterator(int x, int y, int radius, int withCentre, std::uint16_t tile, std::uint16_t sound);
  int FXCircleIteratorDef(int x, int y, int radius, int withCentre, const CGFXCircleParams* params);

  // --- Line of sight (line_of_sight.cpp) ---
  // The cells of a straight line between two map cells, one step at a time, as sight lines and missile paths
  // take them: a wrapping side is crossed the short way; a line ends where it leaves the map on another side.
  class CGMapLine {
   public:
    CGMapLine(const CGame& game, int x1, int y1, int x2, int y2);
    // The same stepping on a grid of columns x rows cells whose sides never wrap (the screen's cells).
    CGMapLine(int columns, int rows, int x1, int y1, int x2, int y2);
    // Steps from the start to the end; 0 for a line from a cell to itself.
    int Steps() const { return steps_; }
    // The cell of the next step (1 to Steps()); false when the step leaves the map on a side that does not wrap,
    // or when every step was taken.
    bool Next(int* x, int* y);

   private:
    // One axis of the walk: its position, its step and whether each end of it wraps.
    struct Axis {
      float position = 0.0f;
      float step = 0.0f;
      int size = 0;
      bool wrapLow = false, wrapHigh = false;
    };
    static bool Place(Axis* axis, int* cell);
    // Sets the steps from the axes' sizes and wrapping sides.
    void Start(int x1, int y1, int x2, int y2);

    Axis x_, y_;
    int steps_ = 0;
    int taken_ = 0;
  };
  // result 1 clear, 2 blocked; always 1.
  int CheckMapLOS(int* result, int x1, int y1, int x2, int y2) const;

  // --- Talking, gifts and stores (stores.cpp) ---
  float GetPriceFactor(int percent) const;

  // --- Character attributes and equipment (character.cpp, equipment.cpp) ---
  // Replaces the active character with one read from the path, or from the current game's "pc.dat" without
  // one. unreadable (may be null) is set when a character file exists but could not be read: the character
  // is then the empty LAND one, which a load of a saved game must not go on with.
  int CreatePC(const char* path, int* unreadable = nullptr);
  int CreatePCFromSave(int* unreadable = nullptr);
  int ResetAttribVals();
  // Attributes: 0 STR, 1 AGI, 2 STA, 3 INT, 4 WIS, 5 CHA.
  int AdjustAttrib(int attribute, int change);
  // The roll bonus of one roll (2 AC, 3 AB, 4 FORT, 5 REF, 6 WILL); spends morale and point modifiers.
  int UsePCRollMods(int type, CGPC* character = nullptr);
  // Type 6 WEAPON, 8 SHIELD, 9 AMMO; no definition un-readies the slot.
  int DoReady(const CGItemDef* item, int type);
  int DoWear(const CGItemDef* armour);

 private:
  // The weight limit and, while boarded, VAC of the active character from its attributes.
  void SetWeightLimit(CGPC* pc) const;
  void SetVehicleAC(CGPC* pc) const;
  // The readied weapon's values, with ammo (the readied ammunition's definition when it fits the weapon, else
  // null), into the character's definition; the caller has looked both up, so nothing here can fail.
  void ApplyReadiedWeapon(CGPC* pc, CGCreatureDef* def, const CGItemDef* weapon, const CGItemDef* ammo);
  // Whether the party list holds pc (the party then owns it).
  bool PartyHolds(const CGPC* pc) const;
  // Reads pc from file (none: nothing to read; isSave: a save's character, which must reach an inventory).
  // What a failed read left is no character: pc becomes a zeroed one that walks the land. 1 read, 0 made
  // blank, -1 the blank record could not be made.
  int LoadPCOrBlank(CGPC* pc, const char* file, int isSave) const;
  // The smallest inventory a character may have: one slot for each item definition.
  std::uint16_t MinInventorySize() const;
  // The active character's creature definition; without one, "ERROR (operation): Could not get PC creature
  // definition object" and null.
  CGCreatureDef* ActiveCharacterDef(const char* operation) const;
  // The class record of characters of class ID 0 ("None"), made on first use; characters only borrow it.
  std::unique_ptr<CGClass> noClassRecord;

 public:

  // --- Combat (combat.cpp) ---
  int AttackDirection();
  // 0 error, 1 nothing happened (the turn kept), 2 the attack was made.
  int PartyAttack(int x, int y, int ranged);
  CGCreatureObj* TargetCreatureAt(int x, int y, int quiet);
  int DoAttack(CGCreatureObj* attacker, CGCreatureObj* defender);
  // 0 error, 2 normal, or a zoom battle's result; a null killer is the party. freed (may be null) is set when
  // the victim was removed and destroyed.
  int CheckCreatureKill(CGCreatureObj* victim, CGCreatureObj* killer, int* freed = nullptr);
  int ShowCreatureHit(CGCreatureObj* creature);
  int ShowHitAt(int x, int y);
  int CheckRangedRetreat();
  // 2: no zoom battle is under way (zoom battles are not built).
  int ZoomAttackResult(int partyHasCredit);

 private:
  // One more kill, held at the top of its unsigned 16 bits.
  void CountKill();
  // What follows a creature's defeat or flight: the kill counted (counts), its kill script (runScript), its
  // removal, the zoom battle's answer, the group retreat and a redraw. 0 error, 2 done, or a zoom battle's
  // result; *freed when it was removed and destroyed; *mapKept false when the kill script made another map
  // current (nothing is then checked against the new one).
  int TakeAwayCreature(CGCreatureObj* creature, bool counts, bool runScript, int credit, const char* operation,
                       int* freed, bool* mapKept);
  // The damage to the party's vehicle at verbosity level; wreckEndsLine: a wreck's line ends after the damage.
  static void ShowVehicleDamage(int level, const CGVehicleObj& vehicle, std::int64_t damage, bool wreckEndsLine);

 public:

  // --- Ranged targeting, missiles and the screen lock (ranged_targeting.cpp, screen_lock.cpp) ---
  int SetScreenLockingByMap();
  void ClearScreenLocking();
  int UpdateScreenLock();
  // result 1 clear, 2 blocked; screen cells of the overhead display.
  int CheckScreenLOS(int* result, int x1, int y1, int x2, int y2) const;
  // Style 0 means 3.
  int ShowMissilePath(int x1, int y1, int x2, int y2, int style);
  int SelectRangedTarget(int* dx, int* dy, int* cancelled, int range);
  int SelectRangedTargetPos(int* x, int* y, int* cancelled, int range);
  int RangedAttack(const char* name);

  // --- Creature AI (creature_ai.cpp, npc_move.cpp, hostility.cpp) ---
  // 0 error, 1 stop the NPC pass, 2 done.
  int NPCTurn(CGCreatureObj* creature);
  int NPCWander(CGCreatureObj* creature);
  int NPCMoveAI4(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady);
  int NPCMoveAI5(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady);
  int NPCMoveAI6(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady);
  int NPCMove(CGCreatureObj* creature, int x, int y);
  int IsCreaturePosBlocked(int movementClass, int x, int y) const;
  int QMapCollisionMoveEffect(int x, int y);
  CGCreatureObj* FindNearestTarget(CGCreatureObj* creature, int* isParty);
  CGCreatureObj* CheckTargetAt(CGCreatureObj* creature, int x, int y, int* isParty);
  int SetAttackState(CGCreatureObj* creature);
  int ProvokeCreature(CGCreatureObj* creature);
  int ProvokeFaction(std::uint8_t faction, int spareDefenders);
  int IsCreatureNonHostile(const CGCreatureObj* creature) const;
  void AdjustMapStanding(std::uint8_t faction, int change);
  void SetAIAttackType();
  int AttackPartyVehicle(CGCreatureObj* creature, int xdir, int ydir);
  int RemoveFledCreature(CGCreatureObj* creature);
  int CheckGroupRetreat();
  int SetGroupRetreatThreshold();
  void CountGroupEnemies(int* count, int* allFearless) const;
  int CalcGroupRetreatThreshold(int count) const;

 private:
  // An attacking turn's reach test and blow; *failed when the target is out of reach (nothing else happened).
  int NPCStrike(CGCreatureObj* creature, CGCreatureObj* target, int isParty, int x, int y, int adx, int ady,
                int* failed);
  // What a creature struck by another does: a hostile one's faction provoked when the attacker fights for the
  // party's enemies, its attack state, and the kill check (its result).
  int AnswerCreatureStruck(CGCreatureObj* creature, CGCreatureObj* struck);
  // An attacking turn's power (POWER or EPOWER); *used when it was applied, else nothing happened.
  int NPCUsePower(CGCreatureObj* creature, CGCreatureObj* target, int isParty, int x, int y, int adx, int ady,
                  int* used);
  // A step by the current move type: 0 error, 1 no step made, 2 stepped.
  int NPCStepTowards(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady);
  // Move types 5 and 6: the axis that a side step went round is tried first next time; with terrainTest ground
  // that stops the creature rules the side steps out.
  int NPCMoveAxesFirst(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady, int terrainTest);
  // 1 when an ordinary (no move effect) creature step onto the cell is blocked; *empty and *objectTerrain as
  // CheckQMapBlock gives them.
  int CreatureCellBlocked(int movementClass, int x, int y, int* empty, std::uint16_t* objectTerrain) const;
  // The screen lock over a display of columns x rows cells with the party at its lock cell; 0 (with an error
  // line under the operation's name) when the display is too small or too large for the lock's byte cells.
  int HoldScreenLock(const char* operation, int columns, int rows);
  // Whether the overhead display shows the whole map at once, so a lock on the map's middle can hold.
  bool ScreenHoldsMap() const;

 public:

  // --- Effects and powers (powers.cpp, power_kinds.cpp, npc_powers.cpp, area_powers.cpp, terrain_effects.cpp) ---
  // DoPower's results.
  static constexpr int kPowerError = 0;
  static constexpr int kPowerApplied = 1;
  static constexpr int kPowerResisted = 2;
  static constexpr int kPowerSaveFailed = 3;
  static constexpr int kPowerKept = 4;
  const CGEffect* GetPosEffect(int x, int y) const;
  std::uint16_t GetPosEffectIndex(int x, int y) const;
  const CGEffect* GetTileEffect(std::uint16_t tile) const;
  const CGEffect* GetEffect(std::uint16_t index) const;
  const CGPower* GetEffectPower(std::uint16_t index) const;
  static const CGPower* GetEffectRecordPower(const CGEffect* record);
  // A null target is the active character's creature object.
  int DoEffect(std::uint16_t index, CGCreatureObj* user, CGCreatureObj* target);
  int DoEffectRecord(const CGEffect* record, CGCreatureObj* user);
  // modifiers may be null.
  int DoEffectNPC(std::uint16_t index, CGCreatureObj* target, CGCreatureObj* user, const CGCasterMods* modifiers);
  int DoPower(const CGPower* power, CGCreatureObj* user, CGCreatureObj* target);
  int DoPowerNPC(const CGPower* power, CGCreatureObj* target, CGCreatureObj* user, const CGCasterMods* modifiers);
  int DoPowerTheft(const CGPower* power, CGCreatureObj* thief, CGCreatureObj* target);
  // mode 1: the centre is a party member; 2: a creature.
  int DoAreaPowerCircle(int mode, const CGPower* circle, CGCreatureObj* centre, CGCreatureObj* user,
                        const CGCasterMods* modifiers);
  // 1 with the saving throw's total in *total (a total below 1 is a failed throw), 0 on an error (its line
  // printed). character (may be null) adds its roll modifiers.
  int GetPowerSave(int* total, const CGPower* power, int defaultType, const CGCreatureObj* target, CGPC* character);
  // On the active character's resistance list; message (may be null) names what was resisted.
  int CheckPCResistance(std::uint16_t type, const char* message);
  int DoTerrainEffect(std::uint16_t index, CGCreatureObj* user, CGCreatureObj* target);
  // The percent of a DAMAGE power's blow that a made saving throw lets through (its reduction, 1 to 99), or 0
  // when the throw evades it all: a reduction of 100 or more would not reduce, so it is no reduction.
  static int SavedDamagePercent(const CGPower& power);
  // A blow cut to the percent, truncated but at least 1, as the rules' other percentages are.
  static int ScaledPowerDamage(std::int64_t damage, int percent);

 private:
  // DoPower; sleepIsDeep turns SLEEP into SLEEPEX, for a power laid over an area where each member wakes on
  // its own.
  int DoPowerAs(const CGPower* power, CGCreatureObj* user, CGCreatureObj* target, bool sleepIsDeep);
  // One power applied on the party's side: its kinds' handlers (power_kinds.cpp) reach the game's own parts.
  friend class CGPowerRun;

 public:

  // --- Item definitions and charges (item_uses.cpp), inventory lists (inventory_lists.cpp), free cells ---
  // The n-th (from 1) item definition passing the filter; *count (may be null) the passing ones counted.
  CGItemDef* GetNthItemDef(int filter, int n, int* count) const;
  int UseItemCharge(CGItemObj* item);
  // count charges at once; 0 (nothing spent) when the item is not used up by use or holds fewer.
  int UseItemCharges(CGItemObj* item, int count);
  int ListPCInvItems(int style, std::uint16_t filter) const;
  CGItemObj* GetListedPCInvItem(std::uint16_t filter, int n) const;
  // 1 with a cell the movement class may stand on (0 means EMPTY), 0 when none was found.
  int FindRandomFreePos(int movementClass, int* x, int* y) const;

  // --- Fighting and magic commands (commands/fight_commands.cpp, commands/magic_commands.cpp) ---
  int AttackOH() override;
  int AttackFP() override;
  int Fire() override;
  int Cast() override;
  int CastSSpell();
  int CastCSpell();
  int Magic() override;
  int Negate() override;
  int Ignite() override;

  // --- New, load and save game (commands/game_files.cpp, commands/game_saving.cpp) ---
  int NewGameDChar() override;
  int LoadCurrentGame() override;
  int LoadNamedGame(const char* folder);
  int LoadNamedOrCurrentGame(const char* folder) override;
  int LoadAndResumeGame(const char* folder) override;
  int LoadGamePrompt() override;
  int RestartGame() override;
  int AskSaveOnQuit() override;
  int SaveNamedGame() override;
  int SaveCurrentGame();
  int PrepNewGame();
  int SetMapSaveAllowed(std::uint8_t value) override;
  int CheckSaveVersion(const char* folder) override;
  // A new character record from the data set's template character file (zeroed LAND defaults when it cannot
  // be read); null only when the record cannot be made.
  CGPC* LoadPCTemplate() const;
  static void ClampCombatValues(CGPC* pc);
  // 1 go on, 2 the player cancelled.
  int WarnSaveVersion(const char* folder, const char* version);
  // range 0 or below means 11.
  int CheckDangerNearby(int range) const;
  // PrepNewGame leaves the new game in NewSaveDir (with its version file); once its character is saved there,
  // this puts it in place as the whole current save, nothing of the old one carried over. The replaced save
  // is kept until the new game has loaded: FinishStagedLoad(dataSet, loaded) after the load deletes it or puts
  // it back. On failure the new folder goes and the old save stays (AbandonNewSave drops a new game that is
  // given up). 1 or 0.
  int FinishNewGame();

 private:
  // Prints why the game cannot be saved here (after prefix; verbosity 1 names the outdoors), 1; else 0.
  int SaveRefusal(const char* prefix) const;

 public:

 private:
  // What a load has read before anything of the running game changes: the previous values of the state file's
  // fields, the previous character and the new map. Defined with the loading code.
  struct PendingLoad;
  // The new game's character into the save being made.
  int SaveNewGamePC(const CGPC* pc);
  // A folder save copied into the staging folder. 1 or 0 (nothing staged).
  int StageNamedSave(const char* folder);
  // Puts the save a load reads in place: folder null or empty the current save, after recovery; the staging
  // folder, where the caller unpacked a combined save after its own recovery; else a folder save, staged.
  // A staged save is committed with the current save kept (*staged) until LoadPlacedSave knows the outcome.
  int PlaceSaveForLoad(const char* folder, bool* staged);
  // The load shared by the start of play, a load during play (inPlay) and a new game. With staged, the kept
  // save goes once the load is installed and is put back when it failed before that.
  int LoadPlacedSave(int inPlay, bool staged);
  // PlaceSaveForLoad, then LoadPlacedSave.
  int LoadSave(const char* folder, int inPlay);
  // Reads the current save into fresh records beside the running game; on 0 the game is as it was.
  int ReadSaveForLoad(PendingLoad* pending);
  // Gives the running game back what ReadSaveForLoad replaced.
  void DropPendingLoad(PendingLoad* pending);
  // Makes the read save the game: the map current, the order, position and view. 0 leaves no usable game.
  int InstallPendingLoad(PendingLoad* pending);
  // Steps 1 to 3 of a resume: the per-game state, the buffered maps and the party of the previous game.
  void ResetForResume(PendingLoad* pending);
  // Play cannot go on after a load failed half way: the shell shows its End Menu.
  void EndPlayAfterFailedLoad();

 public:

  // --- Game state file (commands/game_state_file.cpp) ---
  // "save.dat" in the folder (the current save without one); 1, 0 on any failure to write it whole.
  int SaveGameDat(const char* folder);
  // 1 read, 0 missing or unreadable.
  int LoadGameDat(const char* folder);

  // ------------------------------------------------------------------------------------------------------
  // Fields, in the record's order.
  std::uint8_t ruleFlags = 0;
  std::uint16_t dataSet = 1;
  std::uint16_t startMap = 1;
  CGameUIControl* uiControl = nullptr;
  CTextDisplay* mainText = nullptr;
  CTextDisplay* fullScreenText = nullptr;
  CTextDisplay* sidebarText = nullptr;
  CMDisplay* overheadDisplay = nullptr;
  CMVDisplay* fpDisplay = nullptr;
  CMDisplay* viewMapDisplay = nullptr;
  CPictureDisplay* pictureDisplay = nullptr;
  std::uint8_t displayKind = 0;
  std::uint8_t redrawPending = 0;
  std::uint8_t mapDisplayOn = 1;
  std::uint8_t partyShown = 0;
  std::uint8_t partyOffCentre = 0;
  std::uint8_t visibility = 0;
  std::unique_ptr<CGMap> map;
  CBArray* mapCells = nullptr;          // the current map's cells (the map's own)
  std::uint16_t* mapTileData = nullptr;  // the current map's tile IDs, row by row (the map's own)
  std::unique_ptr<CQMap> qmap;
  std::int16_t qmapPoolSize = 256;
  std::int32_t mapWidth = 0;
  std::int32_t mapHeight = 0;
  std::int32_t partyX = 0;
  std::int32_t partyY = 0;
  std::uint8_t partyFacing = 0;
  CTileSet* tileSet = nullptr;            // the overhead display's
  CVTileSet* fpTileSet = nullptr;         // the first-person display's
  CTileSet* viewMapTileSet = nullptr;     // the view map's
  std::int32_t viewMapFrameData = 0;
  CTileSet* viewMapAltTileSet = nullptr;  // the view map's alternate set, borrowed
  CBArraySet* viewMapAltFrames = nullptr;  // the "VMA" frames, borrowed
  std::unique_ptr<CBArray> pictureImage;
  std::uint8_t soundOn = 1;
  COwnedPtr<CVPIList, DeleteSoundSet> soundSet;
  std::uint16_t stepSound = 2;
  std::uint16_t missSound = 0;
  std::uint16_t hitSound = 0;
  std::int32_t fxDelay = 1000;
  std::uint16_t fxAttack = 2;
  COwnedPtr<CVPList, FreeCreatureDefList> creatureDefs;
  COwnedPtr<CVPList, FreeNPCDefList> npcDefs;
  COwnedPtr<CVPList, FreeCreatureObjList> creatureObjs;
  COwnedPtr<CVPList, FreeLocationDefList> locationDefs;
  COwnedPtr<CVPList, FreeLocationObjList> locationObjs;
  COwnedPtr<CVPList, FreeVehicleDefList> vehicleDefs;
  COwnedPtr<CVPList, FreeVehicleObjList> vehicleObjs;
  COwnedPtr<CVPList, FreeItemDefList> itemDefs;
  COwnedPtr<CVPList, FreeItemObjList> itemObjs;
  COwnedPtr<CVPIList, FreeTerrainDefs> terrainGroups;
  COwnedPtr<CGTerrainGroupInfo, FreeTerrainGroupInfo> terrainInfo;
  COwnedPtr<CVPTList, FreeStoreDefs> stores;
  COwnedPtr<CVPList, FreeTreasureDefs> treasureTables;
  COwnedPtr<CVPList, FreeTreasureExDefs> treasureExTables;
  COwnedPtr<CVPList, FreeEffectTable> effectTable;
  COwnedPtr<CVPList, FreeResistanceList> resistanceGroups;
  CTriggerListPtr triggers;
  CTriggerZoneListPtr triggerZones;
  std::unique_ptr<CGEncTable> encTable;
  COwnedPtr<CVPIList, FreeClassList> classes;
  COwnedPtr<CVPIList, FreeClassList> races;
  COwnedPtr<CVPIList, FreeClassList> genders;
  std::unique_ptr<CGCSpellList> spellList;
  CPCMorale morale;
  MapGameDataPtr mapGameData;
  std::uint8_t freshArrival = 1;
  CGReturnSlot returnStack[3];
  std::uint8_t lastMoveDirection = 0;
  std::uint8_t lastMoveAction = 0;
  std::uint8_t arrivalKind = 0;
  std::uint8_t gameRunning = 0;
  std::uint8_t animate = 1;
  std::uint8_t vmAnimate = 1;
  std::uint8_t cheatAllowed = 0;
  std::uint8_t cheatMode = 0;
  std::uint8_t npcAIOn = 1;
  std::uint8_t weightLimit = 0;
  std::uint8_t redrawDebug = 0;
  std::uint8_t itemSecurity = 0;
  std::uint8_t verbosity = 2;
  std::uint8_t textPause = 0;
  std::uint8_t stats = 0;
  std::uint8_t statusFields[2] = {0, 0};  // SBFIELD of slots 4 and 5
  std::uint8_t spShown = 0;
  std::string readyWord;  // STRREADY; empty: none
  std::string wearWord;   // STRWEAR; empty: none
  std::uint16_t ccPoints = 0;
  std::uint16_t ccMinAttrib = 1;
  std::uint16_t ccMaxAttrib = 0;
  float ccABMult = 1.0f;
  float ccDDBMult = 1.0f;
  std::int16_t ccSaveMod = 0;
  std::int16_t ccWeightMult = 0;
  std::int16_t pcAttribMod = 0;
  std::uint8_t won = 0;
  std::uint8_t winKind = 0;
  std::uint16_t winValue = 0;
  std::uint8_t timeStopTurns = 0;
  std::uint8_t turnDelay = 0;
  std::uint8_t shortWaitCount = 0;
  std::uint16_t partyTile = 0;
  CGPC* activeChar = nullptr;  // a party member while a party exists, else owned alone
  std::uint8_t aiGroupFlags = kAIDoGroupRetreat | kAIDoGroupDisband;
  std::uint8_t aiDiagonal = 1;
  std::uint8_t currentAIDiagonal = 1;
  std::uint8_t aiMoveType = 1;
  std::uint8_t currentAIMoveType = 1;
  std::uint8_t aiNoWanderFreq = 4;
  std::uint8_t aiRetreatType = 0;
  std::uint8_t aiAttackType = 0;
  std::uint8_t closestTarget = 0;
  std::int16_t findEnemyDist = 1;
  std::int16_t currentFindEnemyDist = 1;
  std::uint8_t groupRetreat = 25;
  std::uint8_t zoomAttack = 0;
  std::uint16_t kills = 0;
  std::int16_t zoomGroupSize = 0;
  std::int16_t zoomGroupSlot = 0;
  std::uint8_t zoomEnemies[3] = {1, 0, 0};
  std::unique_ptr<CGVehicleObj> keptVehicle;
  std::int16_t zoomEncCounters[2] = {0, 0};
  std::int16_t groupRetreatThreshold = 0;
  COwnedPtr<CVPILinkedList, FreeZMEncList> zoomSurvivors;
  std::uint8_t savedZoomFacing = 255;
  std::uint8_t retreatCheckDelay = 255;
  std::int16_t retreatCheckXP = 0;
  std::int16_t retreatCheckBaseXP = 0;
  std::int16_t retreatCheckDistInc = -1;
  std::uint8_t noReward = 0;
  std::int16_t npcPassResume = 0;
  std::int16_t rememberedTargetX = -1;
  std::int16_t rememberedTargetY = -1;
  std::uint8_t fpTurningFree = 0;
  CGScreenLock screenLock;
  std::int16_t itemTerrainCap = 0;
  std::unique_ptr<CWList> invOrder;
  std::uint8_t darkness = 0;
  std::int16_t lightLeft = 0;
  std::int16_t lightStrength = 0;
  std::uint8_t lightStepCounter = 0;
  std::uint8_t lightRate[2] = {0, 1};  // light rate, point rate
  std::uint8_t baseLightRate = 0;
  std::uint8_t workingPointRate = 1;
  std::uint8_t workingLightRate = 0;
  std::int16_t foodCounter = 0;
  std::int16_t food = 0;
  std::int16_t currentFoodRate = 0;
  std::uint8_t noFoodDamage = 0;
  std::uint8_t offer = 100;
  std::uint8_t equipType = 0;
  std::uint8_t vmType = 0;
  std::int16_t vmCharTile = 0;
  CGViewMapAltPlacement viewMapAltPlacement;
  std::uint8_t wind = 0;
  std::uint8_t currentWind = 0;
  std::uint8_t windTurnToggle = 0;
  std::uint8_t windCalm = 20;
  std::uint8_t poisonRate[2] = {0, 1};  // duration rate, damage rate
  std::uint8_t basePoisonInterval = 0;
  std::uint8_t workingPoisonDamageRate = 1;
  std::uint8_t charPoisonInterval = 0;
  std::uint8_t terrainCounters[10] = {};
  std::uint8_t triggerRecheck = 0;
  CScriptEngine runner;
  // Shared: a turn-script command that loads another map replaces both while the turn's run still steps them;
  // the run holds its own references until it returns.
  std::shared_ptr<CScriptProgram> turnScript;
  std::shared_ptr<CScriptEngine> turnRunner;
  std::uint8_t lastEndState = 0;
  std::uint8_t scriptType = 0;
  CGCreatureObj* currentCreature = nullptr;  // borrowed from a list
  CGScriptTarget scriptTarget;
  // What a power's script works on: its target and its user.
  CGScriptTarget powerTarget;
  CGScriptTarget powerUser;
  // How deep circles of circles are nested in the running area power.
  std::uint8_t areaPowerDepth = 0;
  std::int16_t targetX = 0;
  std::int16_t targetY = 0;
  std::int32_t targetNumber = 0;
  std::int32_t selectedAmount = 0;
  std::uint8_t scriptContextFlags = 0;
  std::uint8_t scriptFlag = 0;
  std::uint8_t turnHandedOver = 0;
  std::uint8_t redrawAfterScript = 1;
  std::uint8_t scriptDepth = 0;
  std::int16_t bufferGroup = 0;
  COwnedPtr<CVPIList, DeleteMapBufferList> bufferedMaps;  // CGBufferedMap records by map ID
  std::uint8_t groupFolder = 0;
  std::uint8_t controlledExit = 0;
  // Counts every leaving of a map, so a caller can tell that a script it ran changed the map.
  std::uint32_t mapsLeft = 0;
  COwnedPtr<CVPList, FreeTCRevList> revertList;
  CPlugInManager* plugInManager = nullptr;  // made by the first PLUGIN line once plug-ins exist
  std::uint8_t invOptionFlags = 0;
  std::uint8_t mapOptionFlags = 0;
  std::string loadName;     // save names; empty: unset
  std::string saveName;
  std::string saveVersion;  // "version.dat"'s SAVE: word; empty: saves carry no version
  std::uint8_t cfSave = 1;
  std::uint8_t saveMapCells = 0;
  std::uint8_t trapUnskilled = 0;
  std::uint8_t objectStateClass = 0;
  std::uint8_t castingMode = 0;
  COwnedPtr<CVPList, FreePartyList> party;
  std::uint8_t partyTurn = 0;
  std::uint8_t partySize = 0;
  std::uint8_t activeBeforeSplit = 0;
  std::uint8_t partyFlags = 0;
  std::uint8_t splitExitKind = 0;
  // The capacity of a map object list whose section gives none (a bare "CLIST:"); map loading hands it to the
  // list loaders.
  std::uint16_t defaultListSize = kDefaultObjectListSize;
  // The overhead overlay given back by a buffered map: the overhead display only borrows its overlay.
  std::unique_ptr<CBArray> ownedOverlay;
  // The view map's own frame set, kept while a first-person map shows the alternate frames.
  CBArraySet* viewMapMainFrames = nullptr;
  // Mutable: the record the loaders read hands it out from const lookups too.
  mutable CGameOverlaySink overlaySink{this};
};

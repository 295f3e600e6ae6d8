// The services of the game object and of the player commands that the shell calls.
//
// The shell knows the game side only through this interface and creates it through CreateGameObject.
#pragma once

#include <cstdint>
#include <memory>

class CGameUIControl;
class CTextDisplay;
class CMDisplay;
class CMVDisplay;
class CPictureDisplay;
class CTileSet;
class CBArraySet;

class CGameServices {
 public:
  virtual ~CGameServices() = default;

  // --- Game world and rules ---
  virtual int InitScenario(CGameUIControl* control, CMDisplay* overhead, std::uint16_t dataSet) = 0;
  virtual int SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar) = 0;
  virtual int SetFPDisplay(CMVDisplay* display) = 0;
  virtual int SetViewMapDisplay(CMDisplay* display, CTileSet* altTiles) = 0;
  virtual int SetViewMapAltFrames(CBArraySet* frames, int x, int y, int columns, int rows) = 0;
  virtual int SetPictureDisplay(CPictureDisplay* display) = 0;
  virtual int ReturnToPlayScreen() = 0;
  virtual int StartPlay() = 0;
  virtual int ClearMapDisplay() = 0;
  virtual std::uint8_t GetAnimate() = 0;
  virtual int SetAnimate(std::uint8_t value) = 0;
  virtual int ApplyAnimation(std::uint8_t on) = 0;
  virtual int SetMapDisplayOn(std::uint8_t on) = 0;
  virtual std::uint8_t RestoreTextPause() = 0;
  virtual int ToggleScreenLock() = 0;
  virtual int ScreenLockOptions() = 0;
  virtual int PartyMenu() = 0;
  virtual int HasPartySystem() = 0;
  virtual int SetOverlayTile(std::int16_t x, std::int16_t y, std::uint16_t tile) = 0;

  // --- Player commands: each prints its word, asks in nested prompts, acts; 0 only on a fatal error ---
  virtual int AttackOH() = 0;
  virtual int AttackFP() = 0;
  virtual int Board() = 0;
  virtual int Cast() = 0;
  virtual int Descend() = 0;
  virtual int Drop() = 0;
  virtual int EnterLocation() = 0;
  virtual int Fire() = 0;
  virtual int GetItem() = 0;
  virtual int Ignite() = 0;
  virtual int Jump() = 0;
  virtual int Klimb() = 0;
  virtual int Launch() = 0;
  virtual int LookOH() = 0;
  virtual int LookFP() = 0;
  virtual int MoveNPC() = 0;
  virtual int Magic() = 0;
  virtual int Negate() = 0;
  virtual int OfferGold() = 0;
  virtual int Ready() = 0;
  virtual int Rest() = 0;
  virtual int Steal() = 0;
  virtual int Talk() = 0;
  virtual int UnlockOH() = 0;
  virtual int UnlockFP() = 0;
  // mode: 0 direction or inventory, 1 inventory, 2 vehicle.
  virtual int Use(int mode) = 0;
  virtual int View() = 0;
  virtual int Wear() = 0;
  virtual int ExitVehicle() = 0;
  virtual int Yell() = 0;
  virtual int Stats() = 0;
  virtual int StatsList() = 0;
  virtual int InventoryList() = 0;
  virtual int Pass() = 0;
  virtual int MovePlayer(int dx, int dy, const char* word) = 0;
  virtual int TurnPlayer(int direction, const char* word) = 0;
  virtual int AdvancePlayer(int direction, const char* word) = 0;
  virtual int ScrollViewMap(int dx, int dy) = 0;
  virtual int CenterViewMap(float x, float y) = 0;
  virtual int ExitViewMap() = 0;
  // kind: 0 current class, 1 choose, 2 given (class 1 to 7).
  virtual int ShowObjectState(int kind, int objectClass) = 0;
  virtual int IllegalCommand() = 0;

  // --- Help, options and toggles ---
  virtual int QuickHelp() = 0;
  virtual int Help(const char* path) = 0;
  virtual int HelpToFile() = 0;
  virtual int SetVerbosity(std::uint8_t level) = 0;
  virtual std::uint8_t GetVerbosity() = 0;
  virtual int ToggleSound() = 0;
  virtual int ToggleTextPause() = 0;
  virtual int ToggleRedrawDebug() = 0;
  virtual int ToggleCheatMode() = 0;
  virtual int ReturnToPrompt() = 0;
  virtual int ReorderKnownSpellList() = 0;
  virtual int SwitchCastingMode() = 0;
  virtual int InventoryOptions() = 0;
  virtual int BugFixOption(int option) = 0;

  // --- New, load and save ---
  virtual int NewGameDChar() = 0;
  virtual int NewGameCreateChar() = 0;
  virtual int LoadCurrentGame() = 0;
  virtual int LoadNamedOrCurrentGame(const char* saveName) = 0;
  virtual int LoadAndResumeGame(const char* saveName) = 0;
  virtual int LoadGamePrompt() = 0;
  virtual int RestartGame() = 0;
  virtual int AskSaveOnQuit() = 0;
  virtual int SaveNamedGame() = 0;
  virtual int SetMapSaveAllowed(std::uint8_t value) = 0;
  virtual int SetLoadName(const char* text) = 0;
  virtual int SetSaveName(const char* text) = 0;
  // Replaces *text (malloc'd or null) with a malloc'd copy of the last save name.
  virtual int CopySaveName(char** text) = 0;
  virtual int CheckSaveVersion(const char* saveFolder) = 0;
  virtual int ConvertAndLoadGame(const char* saveName) = 0;

  // --- Cheat and debug keys ---
  virtual int CheatMenu() = 0;
  virtual int IsCheatAllowed() = 0;
  virtual int CheatScriptConsole() = 0;
  // step: +1 or -1.
  virtual int AdjustAnimationFrame(int step) = 0;
  virtual int TestKey() = 0;
};

// Creates the game object; the game side provides it.
std::unique_ptr<CGameServices> CreateGameObject();

// Test support: a game object that records which services the shell called and answers as told.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "contracts/game_services.h"

// Takes the place of the game behind the shell, noting the services asked for and giving back
// answers chosen by the test. Each override goes through `Record`, which logs the call and looks
// up its answer by service name; no game rules run and no state changes with the calls. Two
// services do a little more: InitScenario keeps the control record, and CopySaveName hands out a
// name. The shared log and the save name are borrowed pointers, so what they point to must stay
// alive while calls can come.
class RecordingGame : public CGameServices {
 public:
  // The names of the services called, in order.
  std::vector<std::string> calls;
  // What each service answers; 1 unless set.
  std::map<std::string, int> results;

  // The same calls with their arguments, e.g. "MovePlayer(-1,0,WEST)".
  std::vector<std::string> callsWithArgs;
  // When set, every call with its arguments is also appended here (it outlives the game object).
  std::vector<std::string>* sharedLog = nullptr;
  // What CopySaveName hands out (null: nothing).
  const char* saveName = nullptr;

  // Logs one call and returns its answer. `Record("MovePlayer", -1, 0, "WEST")` adds "MovePlayer"
  // to `calls` and "MovePlayer(-1,0,WEST)" to `callsWithArgs`, then returns 1 if no answer was
  // set. The name passed is also the key in `results`, so it has to match the service's name
  // exactly.
  template <typename... Args>
  int Record(const char* name, const Args&... args) {
    calls.emplace_back(name);
    std::ostringstream text;
    text << name;
    // Without arguments the entry is the bare name with no brackets, e.g. "StartPlay"; tests
    // compare whole entries and rely on this.
    if constexpr (sizeof...(args) > 0) {
      // Begins as the opening bracket and turns into a comma after the first argument. The comma
      // fold runs from left to right, so the arguments keep their order.
      const char* separator = "(";
      ((text << separator << Show(args), separator = ","), ...);
      text << ")";
    }
    callsWithArgs.push_back(text.str());
    // The second copy is still readable after the shell has destroyed this object.
    if (sharedLog) sharedLog->push_back(text.str());
    // Uses find so that asking for an answer does not add an entry, and so that a stored 0 is told
    // apart from one that was not set.
    auto it = results.find(name);
    return it == results.end() ? 1 : it->second;
  }
  bool Called(const std::string& name) const;

  // The game world and its displays.
  int InitScenario(CGameUIControl* c, CMDisplay*, std::uint16_t set) override { control = c; return Record("InitScenario", set); }
  // Display and tile set pointers are left out of the entry here and below, as their addresses
  // change from run to run and could not be compared with fixed text.
  int SetTextDisplays(CTextDisplay*, CTextDisplay*, CTextDisplay*) override { return Record("SetTextDisplays"); }
  int SetFPDisplay(CMVDisplay*) override { return Record("SetFPDisplay"); }
  int SetViewMapDisplay(CMDisplay*, CTileSet*) override { return Record("SetViewMapDisplay"); }
  int SetViewMapAltFrames(CBArraySet*, int, int, int, int) override { return Record("SetViewMapAltFrames"); }
  int SetPictureDisplay(CPictureDisplay*) override { return Record("SetPictureDisplay"); }
  int ReturnToPlayScreen() override { return Record("ReturnToPlayScreen"); }
  int StartPlay() override { return Record("StartPlay"); }
  int ClearMapDisplay() override { return Record("ClearMapDisplay"); }
  // The answer is narrowed to a byte, so a set value should lie in 0 to 255; 256 would come back
  // as 0.
  std::uint8_t GetAnimate() override { return static_cast<std::uint8_t>(Record("GetAnimate")); }
  // The braces turn the byte into an int. Streamed as it is, it would be written as a character,
  // so 1 would not appear as the digit in "SetAnimate(1)".
  int SetAnimate(std::uint8_t value) override { return Record("SetAnimate", int{value}); }
  int ApplyAnimation(std::uint8_t on) override { return Record("ApplyAnimation", int{on}); }
  int SetMapDisplayOn(std::uint8_t on) override { return Record("SetMapDisplayOn", int{on}); }
  std::uint8_t RestoreTextPause() override { return static_cast<std::uint8_t>(Record("RestoreTextPause")); }
  int ToggleScreenLock() override { return Record("ToggleScreenLock"); }
  int ScreenLockOptions() override { return Record("ScreenLockOptions"); }
  int PartyMenu() override { return Record("PartyMenu"); }
  // Answers yes unless told otherwise; a test of a game without a party system must set 0.
  int HasPartySystem() override { return Record("HasPartySystem"); }
  // Position and tile are not recorded, so a test can see that the call came but not where.
  int SetOverlayTile(std::int16_t, std::int16_t, std::uint16_t) override { return Record("SetOverlayTile"); }

  // The player commands.
  int AttackOH() override { return Record("AttackOH"); }
  int AttackFP() override { return Record("AttackFP"); }
  int Board() override { return Record("Board"); }
  int Cast() override { return Record("Cast"); }
  int Descend() override { return Record("Descend"); }
  int Drop() override { return Record("Drop"); }
  int EnterLocation() override { return Record("EnterLocation"); }
  int Fire() override { return Record("Fire"); }
  int GetItem() override { return Record("GetItem"); }
  int Ignite() override { return Record("Ignite"); }
  int Jump() override { return Record("Jump"); }
  int Klimb() override { return Record("Klimb"); }
  int Launch() override { return Record("Launch"); }
  int LookOH() override { return Record("LookOH"); }
  int LookFP() override { return Record("LookFP"); }
  int MoveNPC() override { return Record("MoveNPC"); }
  int Magic() override { return Record("Magic"); }
  int Negate() override { return Record("Negate"); }
  int OfferGold() override { return Record("OfferGold"); }
  int Ready() override { return Record("Ready"); }
  int Rest() override { return Record("Rest"); }
  int Steal() override { return Record("Steal"); }
  int Talk() override { return Record("Talk"); }
  int UnlockOH() override { return Record("UnlockOH"); }
  int UnlockFP() override { return Record("UnlockFP"); }
  int Use(int mode) override { return Record("Use", mode); }
  int View() override { return Record("View"); }
  int Wear() override { return Record("Wear"); }
  int ExitVehicle() override { return Record("ExitVehicle"); }
  int Yell() override { return Record("Yell"); }
  int Stats() override { return Record("Stats"); }
  int StatsList() override { return Record("StatsList"); }
  int InventoryList() override { return Record("InventoryList"); }
  int Pass() override { return Record("Pass"); }
  int MovePlayer(int dx, int dy, const char* word) override { return Record("MovePlayer", dx, dy, word); }
  int TurnPlayer(int d, const char* word) override { return Record("TurnPlayer", d, word); }
  int AdvancePlayer(int d, const char* word) override { return Record("AdvancePlayer", d, word); }
  int ScrollViewMap(int dx, int dy) override { return Record("ScrollViewMap", dx, dy); }
  // Floats take the stream's default format, so 2.0 and 3.5 are recorded as
  // "CenterViewMap(2,3.5)".
  int CenterViewMap(float x, float y) override { return Record("CenterViewMap", x, y); }
  int ExitViewMap() override { return Record("ExitViewMap"); }
  // A character passed as `c` is recorded as its number, e.g. 65 for 'A'.
  int ShowObjectState(int kind, int c) override { return Record("ShowObjectState", kind, c); }
  int IllegalCommand() override { return Record("IllegalCommand"); }

  // Help, options and toggles.
  int QuickHelp() override { return Record("QuickHelp"); }
  // The argument is dropped, so calls for different topics give the same entry.
  int Help(const char*) override { return Record("Help"); }
  int HelpToFile() override { return Record("HelpToFile"); }
  int SetVerbosity(std::uint8_t level) override { return Record("SetVerbosity", int{level}); }
  // Does not follow SetVerbosity: after SetVerbosity(2) it still answers 1 unless `results` holds
  // another value.
  std::uint8_t GetVerbosity() override { return static_cast<std::uint8_t>(Record("GetVerbosity")); }
  int ToggleSound() override { return Record("ToggleSound"); }
  int ToggleTextPause() override { return Record("ToggleTextPause"); }
  int ToggleRedrawDebug() override { return Record("ToggleRedrawDebug"); }
  int ToggleCheatMode() override { return Record("ToggleCheatMode"); }
  int ReturnToPrompt() override { return Record("ReturnToPrompt"); }
  int ReorderKnownSpellList() override { return Record("ReorderKnownSpellList"); }
  int SwitchCastingMode() override { return Record("SwitchCastingMode"); }
  int InventoryOptions() override { return Record("InventoryOptions"); }
  int BugFixOption(int option) override { return Record("BugFixOption", option); }

  // New, load and save.
  int NewGameDChar() override { return Record("NewGameDChar"); }
  int NewGameCreateChar() override { return Record("NewGameCreateChar"); }
  int LoadCurrentGame() override { return Record("LoadCurrentGame"); }
  // The path goes through `Name`, so a null pointer is recorded as the word "null".
  int LoadNamedOrCurrentGame(const char* s) override { return Record("LoadNamedOrCurrentGame", Name(s)); }
  int LoadAndResumeGame(const char* s) override { return Record("LoadAndResumeGame", Name(s)); }
  int LoadGamePrompt() override { return Record("LoadGamePrompt"); }
  int RestartGame() override { return Record("RestartGame"); }
  int AskSaveOnQuit() override { return Record("AskSaveOnQuit"); }
  int SaveNamedGame() override { return Record("SaveNamedGame"); }
  int SetMapSaveAllowed(std::uint8_t v) override { return Record("SetMapSaveAllowed", int{v}); }
  int SetLoadName(const char* s) override { return Record("SetLoadName", Name(s)); }
  int SetSaveName(const char* s) override { return Record("SetSaveName", Name(s)); }
  // The name is handed out only when the recorded answer is 1 and `saveName` is set. The old text
  // is released with free, so the caller's pointer must be null or come from malloc, and the
  // caller owns the new copy.
  int CopySaveName(char** text) override { return CopyName(text, Record("CopySaveName")); }
  int CheckSaveVersion(const char* s) override { return Record("CheckSaveVersion", Name(s)); }
  int ConvertAndLoadGame(const char* s) override { return Record("ConvertAndLoadGame", Name(s)); }

  // Cheat and debug keys.
  int CheatMenu() override { return Record("CheatMenu"); }
  // Cheats count as allowed by default; set 0 to test the refusal.
  int IsCheatAllowed() override { return Record("IsCheatAllowed"); }
  int CheatScriptConsole() override { return Record("CheatScriptConsole"); }
  int AdjustAnimationFrame(int step) override { return Record("AdjustAnimationFrame", step); }
  int TestKey() override { return Record("TestKey"); }

  // The UI control record InitScenario was given.
  CGameUIControl* control = nullptr;

 private:
  // Streaming a null character pointer is undefined behaviour, so it is replaced by a word. Being
  // no template, this overload is preferred for C strings.
  static std::string Show(const char* text) { return text ? text : "null"; }
  template <typename T>
  static T Show(const T& value) {
    return value;
  }
  static std::string Name(const char* text) { return text ? text : "null"; }
  // Returns `result` unchanged, so that CopySaveName can record the call and pass on its answer in
  // one expression.
  int CopyName(char** text, int result) const;
};

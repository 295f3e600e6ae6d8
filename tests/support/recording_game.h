// Test support: a game object that records which services the shell called and answers as told.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "contracts/game_services.h"

// Stands in for the game behind the shell: each service overridden here does no game work but
// passes its own name to Record, which appends it to calls and gives back the answer a test put in
// results, or 1. A test fills results before it drives the shell, then reads calls for order and
// repeats, or asks Called whether a name turned up at all. Both containers are public and nothing
// here clears them, so a test that wants a clean log between two steps empties calls itself.
class RecordingGame : public CGameServices {
 public:
  // The names of the services called, in order.
  std::vector<std::string> calls;
  // What each service answers; 1 unless set.
  std::map<std::string, int> results;

  // The name must be the exact text a test uses as key in results and in Called; a key spelled
  // otherwise, say "getItem" for "GetItem", is not found and the service goes on answering 1.
  int Record(const char* name) {
    // Logged before the answer is looked up, so a service told to fail still shows in calls.
    calls.emplace_back(name);
    // find rather than operator[], which would insert a missing name with the value 0 and so turn
    // the default answer from 1 into 0.
    auto it = results.find(name);
    return it == results.end() ? 1 : it->second;
  }
  // Scans calls from the front and tells only that the name is there, not how often or when; for a
  // count or an order, compare calls itself.
  bool Called(const std::string& name) const;

  // The arguments are dropped here and in the overrides below, so calls shows that a service was
  // reached but not with what.
  int InitScenario(CGameUIControl*, CMDisplay*, std::uint16_t) override { return Record("InitScenario"); }
  int SetTextDisplays(CTextDisplay*, CTextDisplay*, CTextDisplay*) override { return Record("SetTextDisplays"); }
  int SetFPDisplay(CMVDisplay*) override { return Record("SetFPDisplay"); }
  int SetViewMapDisplay(CMDisplay*, CTileSet*) override { return Record("SetViewMapDisplay"); }
  int SetViewMapAltFrames(CBArraySet*, int, int, int, int) override { return Record("SetViewMapAltFrames"); }
  int SetPictureDisplay(CPictureDisplay*) override { return Record("SetPictureDisplay"); }
  int ReturnToPlayScreen() override { return Record("ReturnToPlayScreen"); }
  int StartPlay() override { return Record("StartPlay"); }
  int ClearMapDisplay() override { return Record("ClearMapDisplay"); }
  // The cast keeps the low eight bits of the answer: a result of 256 comes out as 0 and -1 as 255,
  // so set values from 0 to 255.
  std::uint8_t GetAnimate() override { return static_cast<std::uint8_t>(Record("GetAnimate")); }
  // The value is not kept: after SetAnimate(0), GetAnimate still answers 1 unless results says
  // otherwise.
  int SetAnimate(std::uint8_t) override { return Record("SetAnimate"); }
  int ApplyAnimation(std::uint8_t) override { return Record("ApplyAnimation"); }
  int SetMapDisplayOn(std::uint8_t) override { return Record("SetMapDisplayOn"); }
  std::uint8_t RestoreTextPause() override { return static_cast<std::uint8_t>(Record("RestoreTextPause")); }
  int ToggleScreenLock() override { return Record("ToggleScreenLock"); }
  int ScreenLockOptions() override { return Record("ScreenLockOptions"); }
  int PartyMenu() override { return Record("PartyMenu"); }
  // By default the shell is told there is a party system; a test of a game without one sets
  // results["HasPartySystem"] to 0.
  int HasPartySystem() override { return Record("HasPartySystem"); }
  int SetOverlayTile(std::int16_t, std::int16_t, std::uint16_t) override { return Record("SetOverlayTile"); }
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
  int Use(int) override { return Record("Use"); }
  int View() override { return Record("View"); }
  int Wear() override { return Record("Wear"); }
  int ExitVehicle() override { return Record("ExitVehicle"); }
  int Yell() override { return Record("Yell"); }
  int Stats() override { return Record("Stats"); }
  int StatsList() override { return Record("StatsList"); }
  int InventoryList() override { return Record("InventoryList"); }
  int Pass() override { return Record("Pass"); }
  int MovePlayer(int, int, const char*) override { return Record("MovePlayer"); }
  int TurnPlayer(int, const char*) override { return Record("TurnPlayer"); }
  int AdvancePlayer(int, const char*) override { return Record("AdvancePlayer"); }
  int ScrollViewMap(int, int) override { return Record("ScrollViewMap"); }
  int CenterViewMap(float, float) override { return Record("CenterViewMap"); }
  int ExitViewMap() override { return Record("ExitViewMap"); }
  int ShowObjectState(int, int) override { return Record("ShowObjectState"); }
  int IllegalCommand() override { return Record("IllegalCommand"); }
  int QuickHelp() override { return Record("QuickHelp"); }
  int Help(const char*) override { return Record("Help"); }
  int HelpToFile() override { return Record("HelpToFile"); }
  int SetVerbosity(std::uint8_t) override { return Record("SetVerbosity"); }
  std::uint8_t GetVerbosity() override { return static_cast<std::uint8_t>(Record("GetVerbosity")); }
  int ToggleSound() override { return Record("ToggleSound"); }
  int ToggleTextPause() override { return Record("ToggleTextPause"); }
  int ToggleRedrawDebug() override { return Record("ToggleRedrawDebug"); }
  int ToggleCheatMode() override { return Record("ToggleCheatMode"); }
  int ReturnToPrompt() override { return Record("ReturnToPrompt"); }
  int ReorderKnownSpellList() override { return Record("ReorderKnownSpellList"); }
  int SwitchCastingMode() override { return Record("SwitchCastingMode"); }
  int InventoryOptions() override { return Record("InventoryOptions"); }
  int BugFixOption(int) override { return Record("BugFixOption"); }
  int NewGameDChar() override { return Record("NewGameDChar"); }
  int NewGameCreateChar() override { return Record("NewGameCreateChar"); }
  int LoadCurrentGame() override { return Record("LoadCurrentGame"); }
  // Answers for itself and does not pass on to LoadCurrentGame, so one call from the shell adds
  // one entry.
  int LoadNamedOrCurrentGame(const char*) override { return Record("LoadNamedOrCurrentGame"); }
  int LoadAndResumeGame(const char*) override { return Record("LoadAndResumeGame"); }
  int LoadGamePrompt() override { return Record("LoadGamePrompt"); }
  int RestartGame() override { return Record("RestartGame"); }
  int AskSaveOnQuit() override { return Record("AskSaveOnQuit"); }
  int SaveNamedGame() override { return Record("SaveNamedGame"); }
  int SetMapSaveAllowed(std::uint8_t) override { return Record("SetMapSaveAllowed"); }
  int SetLoadName(const char*) override { return Record("SetLoadName"); }
  int SetSaveName(const char*) override { return Record("SetSaveName"); }
  // Nothing is written through the pointer, even with the answer 1, so the caller's variable keeps
  // what it held before the call.
  int CopySaveName(char**) override { return Record("CopySaveName"); }
  int CheckSaveVersion(const char*) override { return Record("CheckSaveVersion"); }
  int ConvertAndLoadGame(const char*) override { return Record("ConvertAndLoadGame"); }
};

// The game object until the game world is built: every operation that should act fails with an error line.
//
// One layer per role of the game services, each standing on the one below, so the game object, which builds
// its roles one by one, stands on the unbuilt layers of the others.
// Getters answer their neutral values.
#pragma once

#include "contracts/game_services.h"

// Prints "ERROR (operation): The game world is not built yet" and answers 0: nothing pretends to have acted.
int UnbuiltService(const char* operation);

// The player commands: none acts.
template <class Base>
class CUnbuiltPlayerCommandServices : public Base {
 public:
  // Each override needs a virtual of the same signature somewhere in Base, so a changed service
  // signature stops the build here instead of leaving a stray method. The quoted name is typed by
  // hand and is the only thing that tells one failing command from another in the console, so it
  // has to follow any rename of the method.
  int AttackOH() override { return UnbuiltService("AttackOH"); }
  int AttackFP() override { return UnbuiltService("AttackFP"); }
  int Board() override { return UnbuiltService("Board"); }
  int Cast() override { return UnbuiltService("Cast"); }
  int Descend() override { return UnbuiltService("Descend"); }
  int Drop() override { return UnbuiltService("Drop"); }
  int EnterLocation() override { return UnbuiltService("EnterLocation"); }
  int Fire() override { return UnbuiltService("Fire"); }
  int GetItem() override { return UnbuiltService("GetItem"); }
  int Ignite() override { return UnbuiltService("Ignite"); }
  int Jump() override { return UnbuiltService("Jump"); }
  int Klimb() override { return UnbuiltService("Klimb"); }
  int Launch() override { return UnbuiltService("Launch"); }
  // The two look commands carry their own names through to the error line, so the console shows
  // which of the pair was called.
  int LookOH() override { return UnbuiltService("LookOH"); }
  int LookFP() override { return UnbuiltService("LookFP"); }
  int MoveNPC() override { return UnbuiltService("MoveNPC"); }
  int Magic() override { return UnbuiltService("Magic"); }
  int Negate() override { return UnbuiltService("Negate"); }
  int OfferGold() override { return UnbuiltService("OfferGold"); }
  int Ready() override { return UnbuiltService("Ready"); }
  int Rest() override { return UnbuiltService("Rest"); }
  int Steal() override { return UnbuiltService("Steal"); }
  int Talk() override { return UnbuiltService("Talk"); }
  int UnlockOH() override { return UnbuiltService("UnlockOH"); }
  int UnlockFP() override { return UnbuiltService("UnlockFP"); }
  // The argument is left unnamed because it is dropped: Use(1) and Use(7) print the same line and
  // both answer 0.
  int Use(int) override { return UnbuiltService("Use"); }
  int View() override { return UnbuiltService("View"); }
  int Wear() override { return UnbuiltService("Wear"); }
  int ExitVehicle() override { return UnbuiltService("ExitVehicle"); }
  int Yell() override { return UnbuiltService("Yell"); }
  int Stats() override { return UnbuiltService("Stats"); }
  int StatsList() override { return UnbuiltService("StatsList"); }
  int InventoryList() override { return UnbuiltService("InventoryList"); }
  // Passing fails like the rest: the 0 comes back without any world turn having been run from
  // here.
  int Pass() override { return UnbuiltService("Pass"); }
  // Steps and text are both ignored. The text is not printed, and since this layer holds no
  // position, a caller sees the same state after the call as before it.
  int MovePlayer(int, int, const char*) override { return UnbuiltService("MovePlayer"); }
  int TurnPlayer(int, const char*) override { return UnbuiltService("TurnPlayer"); }
  int AdvancePlayer(int, const char*) override { return UnbuiltService("AdvancePlayer"); }
  int ScrollViewMap(int, int) override { return UnbuiltService("ScrollViewMap"); }
  int CenterViewMap(float, float) override { return UnbuiltService("CenterViewMap"); }
  int ExitViewMap() override { return UnbuiltService("ExitViewMap"); }
  int ShowObjectState(int, int) override { return UnbuiltService("ShowObjectState"); }
  // Even the refusal of a command is an operation of the game, so here it prints the unbuilt error
  // and not a message about the key pressed.
  int IllegalCommand() override { return UnbuiltService("IllegalCommand"); }
};

// Help, options and toggles: standard verbosity (2).
template <class Base>
class CUnbuiltOptionServices : public Base {
 public:
  int QuickHelp() override { return UnbuiltService("QuickHelp"); }
  int Help(const char*) override { return UnbuiltService("Help"); }
  int HelpToFile() override { return UnbuiltService("HelpToFile"); }
  // The value is not kept: after SetVerbosity(1) has printed its error, GetVerbosity still answers
  // 2.
  int SetVerbosity(std::uint8_t) override { return UnbuiltService("SetVerbosity"); }
  // A query answers without an error line, so callers can ask for the level while printing without
  // adding console output of their own.
  std::uint8_t GetVerbosity() override { return 2; }
  // There is no stored state behind the toggles, so calling one twice prints two errors and flips
  // nothing back. The 0 means failure and must not be read as "now off".
  int ToggleSound() override { return UnbuiltService("ToggleSound"); }
  int ToggleTextPause() override { return UnbuiltService("ToggleTextPause"); }
  int ToggleRedrawDebug() override { return UnbuiltService("ToggleRedrawDebug"); }
  int ToggleCheatMode() override { return UnbuiltService("ToggleCheatMode"); }
  int ReturnToPrompt() override { return UnbuiltService("ReturnToPrompt"); }
  int ReorderKnownSpellList() override { return UnbuiltService("ReorderKnownSpellList"); }
  int SwitchCastingMode() override { return UnbuiltService("SwitchCastingMode"); }
  int InventoryOptions() override { return UnbuiltService("InventoryOptions"); }
  // The option number does not reach the error line, so calls for different options look alike in
  // the console.
  int BugFixOption(int) override { return UnbuiltService("BugFixOption"); }
};

// New, load and save: no game to start, load or save.
template <class Base>
class CUnbuiltFileServices : public Base {
 public:
  int NewGameDChar() override { return UnbuiltService("NewGameDChar"); }
  int NewGameCreateChar() override { return UnbuiltService("NewGameCreateChar"); }
  int LoadCurrentGame() override { return UnbuiltService("LoadCurrentGame"); }
  // The name pointer is never read, so null and a real name give the same error and the same 0.
  int LoadNamedOrCurrentGame(const char*) override { return UnbuiltService("LoadNamedOrCurrentGame"); }
  int LoadAndResumeGame(const char*) override { return UnbuiltService("LoadAndResumeGame"); }
  int LoadGamePrompt() override { return UnbuiltService("LoadGamePrompt"); }
  int RestartGame() override { return UnbuiltService("RestartGame"); }
  // No question is put to the player and nothing is saved; the 0 is the common failure answer, not
  // a reply the player gave.
  int AskSaveOnQuit() override { return UnbuiltService("AskSaveOnQuit"); }
  int SaveNamedGame() override { return UnbuiltService("SaveNamedGame"); }
  int SetMapSaveAllowed(std::uint8_t) override { return UnbuiltService("SetMapSaveAllowed"); }
  int SetLoadName(const char*) override { return UnbuiltService("SetLoadName"); }
  int SetSaveName(const char*) override { return UnbuiltService("SetSaveName"); }
  // The out pointer is not written. A caller has to set its variable before the call and, on a 0,
  // must not take it for a copied name or free it as one.
  int CopySaveName(char**) override { return UnbuiltService("CopySaveName"); }
  // The 0 is given without opening the save, so it says nothing about that save's version.
  int CheckSaveVersion(const char*) override { return UnbuiltService("CheckSaveVersion"); }
  int ConvertAndLoadGame(const char*) override { return UnbuiltService("ConvertAndLoadGame"); }
};

// Cheat and debug keys: cheating is not allowed.
template <class Base>
class CUnbuiltCheatServices : public Base {
 public:
  int CheatMenu() override { return UnbuiltService("CheatMenu"); }
  // Answers quietly, unlike the cheat operations around it: "no" is a valid reply to the question,
  // not a failed action.
  int IsCheatAllowed() override { return 0; }
  int CheatScriptConsole() override { return UnbuiltService("CheatScriptConsole"); }
  int AdjustAnimationFrame(int) override { return UnbuiltService("AdjustAnimationFrame"); }
  int TestKey() override { return UnbuiltService("TestKey"); }
};

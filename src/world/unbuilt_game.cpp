// The game object until the game world is built: every operation that should act fails with an error line.
#include "world/unbuilt_game.h"

#include "framework/console.h"

namespace {

// Nothing pretends to have acted: the caller sees a failure and why.
int Unbuilt(const char* operation) {
  PrintMessage("ERROR (%s): The game world is not built yet", operation);
  return 0;
}

}  // namespace

std::unique_ptr<CGameServices> CreateGameObject() { return std::make_unique<CUnbuiltGame>(); }

int CUnbuiltGame::InitScenario(CGameUIControl*, CMDisplay*, std::uint16_t) { return Unbuilt("InitScenario"); }
int CUnbuiltGame::SetTextDisplays(CTextDisplay*, CTextDisplay*, CTextDisplay*) { return Unbuilt("SetTextDisplays"); }
int CUnbuiltGame::SetFPDisplay(CMVDisplay*) { return Unbuilt("SetFPDisplay"); }
int CUnbuiltGame::SetViewMapDisplay(CMDisplay*, CTileSet*) { return Unbuilt("SetViewMapDisplay"); }
int CUnbuiltGame::SetViewMapAltFrames(CBArraySet*, int, int, int, int) { return Unbuilt("SetViewMapAltFrames"); }
int CUnbuiltGame::SetPictureDisplay(CPictureDisplay*) { return Unbuilt("SetPictureDisplay"); }
int CUnbuiltGame::ReturnToPlayScreen() { return Unbuilt("ReturnToPlayScreen"); }
int CUnbuiltGame::StartPlay() { return Unbuilt("StartPlay"); }
int CUnbuiltGame::ClearMapDisplay() { return Unbuilt("ClearMapDisplay"); }
std::uint8_t CUnbuiltGame::GetAnimate() { return 0; }
int CUnbuiltGame::SetAnimate(std::uint8_t) { return Unbuilt("SetAnimate"); }
int CUnbuiltGame::ApplyAnimation(std::uint8_t) { return Unbuilt("ApplyAnimation"); }
int CUnbuiltGame::SetMapDisplayOn(std::uint8_t) { return Unbuilt("SetMapDisplayOn"); }
std::uint8_t CUnbuiltGame::RestoreTextPause() { return 0; }
int CUnbuiltGame::ToggleScreenLock() { return Unbuilt("ToggleScreenLock"); }
int CUnbuiltGame::ScreenLockOptions() { return Unbuilt("ScreenLockOptions"); }
int CUnbuiltGame::PartyMenu() { return Unbuilt("PartyMenu"); }
int CUnbuiltGame::HasPartySystem() { return 0; }
int CUnbuiltGame::SetOverlayTile(std::int16_t, std::int16_t, std::uint16_t) { return Unbuilt("SetOverlayTile"); }
int CUnbuiltGame::AttackOH() { return Unbuilt("AttackOH"); }
int CUnbuiltGame::AttackFP() { return Unbuilt("AttackFP"); }
int CUnbuiltGame::Board() { return Unbuilt("Board"); }
int CUnbuiltGame::Cast() { return Unbuilt("Cast"); }
int CUnbuiltGame::Descend() { return Unbuilt("Descend"); }
int CUnbuiltGame::Drop() { return Unbuilt("Drop"); }
int CUnbuiltGame::EnterLocation() { return Unbuilt("EnterLocation"); }
int CUnbuiltGame::Fire() { return Unbuilt("Fire"); }
int CUnbuiltGame::GetItem() { return Unbuilt("GetItem"); }
int CUnbuiltGame::Ignite() { return Unbuilt("Ignite"); }
int CUnbuiltGame::Jump() { return Unbuilt("Jump"); }
int CUnbuiltGame::Klimb() { return Unbuilt("Klimb"); }
int CUnbuiltGame::Launch() { return Unbuilt("Launch"); }
int CUnbuiltGame::LookOH() { return Unbuilt("LookOH"); }
int CUnbuiltGame::LookFP() { return Unbuilt("LookFP"); }
int CUnbuiltGame::MoveNPC() { return Unbuilt("MoveNPC"); }
int CUnbuiltGame::Magic() { return Unbuilt("Magic"); }
int CUnbuiltGame::Negate() { return Unbuilt("Negate"); }
int CUnbuiltGame::OfferGold() { return Unbuilt("OfferGold"); }
int CUnbuiltGame::Ready() { return Unbuilt("Ready"); }
int CUnbuiltGame::Rest() { return Unbuilt("Rest"); }
int CUnbuiltGame::Steal() { return Unbuilt("Steal"); }
int CUnbuiltGame::Talk() { return Unbuilt("Talk"); }
int CUnbuiltGame::UnlockOH() { return Unbuilt("UnlockOH"); }
int CUnbuiltGame::UnlockFP() { return Unbuilt("UnlockFP"); }
int CUnbuiltGame::Use(int) { return Unbuilt("Use"); }
int CUnbuiltGame::View() { return Unbuilt("View"); }
int CUnbuiltGame::Wear() { return Unbuilt("Wear"); }
int CUnbuiltGame::ExitVehicle() { return Unbuilt("ExitVehicle"); }
int CUnbuiltGame::Yell() { return Unbuilt("Yell"); }
int CUnbuiltGame::Stats() { return Unbuilt("Stats"); }
int CUnbuiltGame::StatsList() { return Unbuilt("StatsList"); }
int CUnbuiltGame::InventoryList() { return Unbuilt("InventoryList"); }
int CUnbuiltGame::Pass() { return Unbuilt("Pass"); }
int CUnbuiltGame::MovePlayer(int, int, const char*) { return Unbuilt("MovePlayer"); }
int CUnbuiltGame::TurnPlayer(int, const char*) { return Unbuilt("TurnPlayer"); }
int CUnbuiltGame::AdvancePlayer(int, const char*) { return Unbuilt("AdvancePlayer"); }
int CUnbuiltGame::ScrollViewMap(int, int) { return Unbuilt("ScrollViewMap"); }
int CUnbuiltGame::CenterViewMap(float, float) { return Unbuilt("CenterViewMap"); }
int CUnbuiltGame::ExitViewMap() { return Unbuilt("ExitViewMap"); }
int CUnbuiltGame::ShowObjectState(int, int) { return Unbuilt("ShowObjectState"); }
int CUnbuiltGame::IllegalCommand() { return Unbuilt("IllegalCommand"); }
int CUnbuiltGame::QuickHelp() { return Unbuilt("QuickHelp"); }
int CUnbuiltGame::Help(const char*) { return Unbuilt("Help"); }
int CUnbuiltGame::HelpToFile() { return Unbuilt("HelpToFile"); }
int CUnbuiltGame::SetVerbosity(std::uint8_t) { return Unbuilt("SetVerbosity"); }
std::uint8_t CUnbuiltGame::GetVerbosity() { return 2; }
int CUnbuiltGame::ToggleSound() { return Unbuilt("ToggleSound"); }
int CUnbuiltGame::ToggleTextPause() { return Unbuilt("ToggleTextPause"); }
int CUnbuiltGame::ToggleRedrawDebug() { return Unbuilt("ToggleRedrawDebug"); }
int CUnbuiltGame::ToggleCheatMode() { return Unbuilt("ToggleCheatMode"); }
int CUnbuiltGame::ReturnToPrompt() { return Unbuilt("ReturnToPrompt"); }
int CUnbuiltGame::ReorderKnownSpellList() { return Unbuilt("ReorderKnownSpellList"); }
int CUnbuiltGame::SwitchCastingMode() { return Unbuilt("SwitchCastingMode"); }
int CUnbuiltGame::InventoryOptions() { return Unbuilt("InventoryOptions"); }
int CUnbuiltGame::BugFixOption(int) { return Unbuilt("BugFixOption"); }
int CUnbuiltGame::NewGameDChar() { return Unbuilt("NewGameDChar"); }
int CUnbuiltGame::NewGameCreateChar() { return Unbuilt("NewGameCreateChar"); }
int CUnbuiltGame::LoadCurrentGame() { return Unbuilt("LoadCurrentGame"); }
int CUnbuiltGame::LoadNamedOrCurrentGame(const char*) { return Unbuilt("LoadNamedOrCurrentGame"); }
int CUnbuiltGame::LoadAndResumeGame(const char*) { return Unbuilt("LoadAndResumeGame"); }
int CUnbuiltGame::LoadGamePrompt() { return Unbuilt("LoadGamePrompt"); }
int CUnbuiltGame::RestartGame() { return Unbuilt("RestartGame"); }
int CUnbuiltGame::AskSaveOnQuit() { return Unbuilt("AskSaveOnQuit"); }
int CUnbuiltGame::SaveNamedGame() { return Unbuilt("SaveNamedGame"); }
int CUnbuiltGame::SetMapSaveAllowed(std::uint8_t) { return Unbuilt("SetMapSaveAllowed"); }
int CUnbuiltGame::SetLoadName(const char*) { return Unbuilt("SetLoadName"); }
int CUnbuiltGame::SetSaveName(const char*) { return Unbuilt("SetSaveName"); }
int CUnbuiltGame::CopySaveName(char**) { return Unbuilt("CopySaveName"); }
int CUnbuiltGame::CheckSaveVersion(const char*) { return Unbuilt("CheckSaveVersion"); }
int CUnbuiltGame::ConvertAndLoadGame(const char*) { return Unbuilt("ConvertAndLoadGame"); }
int CUnbuiltGame::CheatMenu() { return Unbuilt("CheatMenu"); }
int CUnbuiltGame::IsCheatAllowed() { return 0; }
int CUnbuiltGame::CheatScriptConsole() { return Unbuilt("CheatScriptConsole"); }
int CUnbuiltGame::AdjustAnimationFrame(int) { return Unbuilt("AdjustAnimationFrame"); }
int CUnbuiltGame::TestKey() { return Unbuilt("TestKey"); }

// Display glue: the game object's thin layer over the overhead, first-person, view-map and picture displays.
#include "world/game.h"

int CGame::RedrawAll() { return UnbuiltService("RedrawAll"); }
int CGame::ClearMapDisplay() { return UnbuiltService("ClearMapDisplay"); }
int CGame::SetMapDisplayOn(std::uint8_t) { return UnbuiltService("SetMapDisplayOn"); }
int CGame::SetPlayMode() { return UnbuiltService("SetPlayMode"); }
int CGame::MoveDisplayView(int, int) { return UnbuiltService("MoveDisplayView"); }
int CGame::MoveDisplayViewLocked(int, int) { return UnbuiltService("MoveDisplayViewLocked"); }
int CGame::SetDisplayMap(CGMap*) { return UnbuiltService("SetDisplayMap"); }
int CGame::CreateOverlayMap() { return UnbuiltService("CreateOverlayMap"); }
void CGame::SetDarkness(std::uint8_t on) { darkness = on; }
int CGame::SetOverlayTile(std::int16_t, std::int16_t, std::uint16_t) { return UnbuiltService("SetOverlayTile"); }
int CGame::SetObjectOverlayTile(int, int, std::uint16_t, std::uint16_t) {
  return UnbuiltService("SetObjectOverlayTile");
}
int CGame::MoveOverlayTile(int, int, int, int) { return UnbuiltService("MoveOverlayTile"); }
std::uint8_t CGame::GetAnimate() { return animate; }
int CGame::SetAnimate(std::uint8_t value) {
  animate = value;
  return 1;
}
int CGame::ApplyAnimation(std::uint8_t) { return UnbuiltService("ApplyAnimation"); }
std::uint8_t CGame::RestoreTextPause() { return 0; }
int CGame::ToggleScreenLock() { return UnbuiltService("ToggleScreenLock"); }
int CGame::ScreenLockOptions() { return UnbuiltService("ScreenLockOptions"); }
int CGame::IsViewMapAvailable() const { return 0; }
int CGame::OpenViewMap() { return UnbuiltService("OpenViewMap"); }
int CGame::RedrawViewMap() { return UnbuiltService("RedrawViewMap"); }
int CGame::CloseViewMap() { return UnbuiltService("CloseViewMap"); }
int CGame::VMSetAltDisplay() { return UnbuiltService("VMSetAltDisplay"); }
int CGame::ShowPicture(const char*, CBArray*) { return UnbuiltService("ShowPicture"); }
int CGame::ClosePicture(CBArray*) { return UnbuiltService("ClosePicture"); }
int CGame::PlaySoundEffect(std::uint16_t, int) { return UnbuiltService("PlaySoundEffect"); }
void CGame::ResetStepSound() { stepSound = displayKind == 2 ? 0 : 2; }

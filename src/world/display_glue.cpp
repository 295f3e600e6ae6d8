// Display glue: the game object's thin layer over the overhead, first-person, view-map and picture displays.
//
// The displays are borrowed from the shell and any of them may be missing (a set-up that failed), so every
// operation that needs one says so and answers 0 instead of reaching through a null pointer.
#include <algorithm>
#include <cctype>
#include <string>

#include "contracts/ui_control.h"
#include "framework/console.h"
#include "framework/last_error.h"
#include "framework/message_loop.h"
#include "framework/path.h"
#include "framework/text_display.h"
#include "framework/wave_sound.h"
#include "graphics/first_person_display.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/picture_display.h"
#include "world/display_glue.h"
#include "world/game.h"
#include "world/game_utilities.h"

// Sends each drawing, overlay and view operation to the display that displayKind selects:
// first-person when it says so, otherwise usually the overhead one. A map redraw goes through
// fixed stages, with the party's tile placed between CreateSTMap and CreateSFMap, view blocking
// after that, and rendering last. mapDisplayOn gates these redraws, and redrawPending stays set
// until one succeeds. The view map and pictures take the map's place for a while: opening one
// clears the map display and sets its own UI mode, and closing one returns the mode through
// SetPlayMode. NoDisplay answers 0 so that a caller can report and fail in a single return.
int NoDisplay(const char* operation, const char* which) {
  PrintMessage("ERROR (%s): No %s display", operation, which);
  return 0;
}

namespace {

// RedrawAll returns through this before it reaches the line that clears redrawPending, so a redraw
// that was owed is still owed after a failure.
int CouldNotRedraw() {
  PrintMessage("ERROR: Could not redraw");
  return 0;
}

// Waits for the sound's current play as the sound set would, but with window messages pumped between looks, so
// painting and the timers go on; a closing window ends the wait. 1 when the play is over.
int WaitPumping(CWaveSound* sound) {
  // Only the requested sleeps are counted, so the number of looks is the total divided by the poll
  // interval, rounded up; the time spent inside Wait comes on top.
  for (int waited = 0; waited < kSoundWaitTotalMs; waited += kSoundWaitPollMs) {
    // One look (a millisecond at most): a done play, kept or not, is freed and ends the wait.
    if (sound->Wait(1, 1)) return 1;
    // Quitting is tested before the sleep to skip a useless pause, and again after it because the
    // messages pumped meanwhile may have closed the window.
    if (IsQuitting() || !ASleep(kSoundWaitPollMs) || IsQuitting()) return 0;
  }
  return 0;
}

}  // namespace

// --- Redrawing ---

int CGame::RedrawAll() {
  if (redrawDebug) PrintMessage("RedrawAll");
  // The redraw stays pending until the map display is back.
  if (!mapDisplayOn) return 1;
  // The first-person display does its whole redraw in one call, so none of the staged work below
  // applies to it.
  if (displayKind == kDisplayTypeFirstPerson) {
    if (!fpDisplay) return NoDisplay("RedrawAll", "first-person");
    if (!fpDisplay->FullRedraw()) return CouldNotRedraw();
    redrawPending = 0;
    return 1;
  }
  if (!overheadDisplay) return NoDisplay("RedrawAll", "overhead");
  CMDisplay* d = overheadDisplay;
  if (!d->CreateSTMap()) return CouldNotRedraw();
  // The other members of a split party are drawn by the party's rules, which are not built yet.
  if (partyShown) {
    if (partyOffCentre) {
      int column = 0, row = 0;
      // A 0 from MapToScreen means the party has no cell on the screen, and the redraw goes on
      // without it; only a failed cell write is an error.
      if (d->MapToScreen(&column, &row, partyX, partyY) && !d->SetSTMapCell(column, row, partyTile)) {
        return CouldNotRedraw();
      }
    } else if (!d->SetCenterRelCell(0, 0, partyTile)) {
      return CouldNotRedraw();
    }
  }
  if (!d->CreateSFMap()) return CouldNotRedraw();
  // Cheat mode shows the whole view, whatever the visibility setting. With the screen locked the
  // party can stand away from the centre, so blocking starts from the cell kept in screenLock.
  if (visibility && !cheatMode) {
    const int blocked =
        screenLock.on ? d->BlockViewFrom(screenLock.partyColumn, screenLock.partyRow) : d->BlockViewAll();
    if (!blocked) return CouldNotRedraw();
  }
  if (!d->RenderFSBuffer() || !d->Display()) return CouldNotRedraw();
  redrawPending = 0;
  return 1;
}

// With the map display off there is nothing to clear, which counts as success. Here the view map
// is a kind of its own and an unknown kind is an error, where the two-way tests elsewhere treat
// both as overhead.
int CGame::ClearMapDisplay() {
  if (!mapDisplayOn) return 1;
  switch (displayKind) {
    case kDisplayTypeOverhead:
      return overheadDisplay ? overheadDisplay->ClearScreen() : NoDisplay("ClearMapDisplay", "overhead");
    case kDisplayTypeFirstPerson:
      return fpDisplay ? fpDisplay->ClearAndDisplay() : NoDisplay("ClearMapDisplay", "first-person");
    case kDisplayTypeViewMap:
      return viewMapDisplay ? viewMapDisplay->ClearScreen() : NoDisplay("ClearMapDisplay", "view-map");
    default:
      PrintMessage("ERROR (ClearMapDisplay): No map display of kind %d", displayKind);
      return 0;
  }
}

int CGame::SetMapDisplayOn(std::uint8_t on) {
  if (on) {
    if (mapDisplayOn) return 1;
    // Set before the redraw, because RedrawAll returns without drawing while this is 0. It stays 1
    // even if that redraw fails.
    mapDisplayOn = 1;
    return RedrawAll();
  }
  if (!mapDisplayOn) return 1;
  // Clearing has to come before the flag drops, since ClearMapDisplay does nothing once it is 0.
  // The display counts as off even when clearing failed; only the answer tells.
  const int cleared = ClearMapDisplay();
  mapDisplayOn = 0;
  return cleared;
}

int CGame::SetPlayMode() {
  if (!uiControl) {
    PrintMessage("ERROR (SetPlayMode): No UI mode record");
    return 0;
  }
  // Every kind but first-person gives the overhead mode, so the mode can be rebuilt from
  // displayKind alone after a picture or the view map closes.
  uiControl->mode = displayKind == kDisplayTypeFirstPerson ? kModeFirstPerson : kModeOverhead;
  return 1;
}

// --- View position and the map ---

int CGame::MoveDisplayView(int x, int y) {
  if (displayKind == kDisplayTypeFirstPerson) {
    if (!fpDisplay) return NoDisplay("MoveDisplayView", "first-person");
    // The first-person view also needs a direction, taken from partyFacing, so a turn must be
    // stored there before this call.
    return fpDisplay->SetPosition(x, y, partyFacing);
  }
  if (!overheadDisplay) return NoDisplay("MoveDisplayView", "overhead");
  return overheadDisplay->SetViewPos(x, y);
}

int CGame::MoveDisplayViewLocked(int x, int y) {
  // Only the overhead view locks.
  if (!screenLock.on || displayKind == kDisplayTypeFirstPerson) return MoveDisplayView(x, y);
  if (!overheadDisplay) return NoDisplay("MoveDisplayViewLocked", "overhead");
  int column = 0, row = 0;
  // While the new position is still on the screen the view stays put and only the party's stored
  // cell changes: if MapToScreen gives column 6, row 4, those become partyColumn and partyRow.
  if (overheadDisplay->MapToScreen(&column, &row, x, y)) {
    screenLock.partyColumn = static_cast<std::uint8_t>(column);
    screenLock.partyRow = static_cast<std::uint8_t>(row);
    return 1;
  }
  // A split party would fit the view to all its members; until the party's rules exist the view recentres.
  if (!overheadDisplay->SetViewPos(x, y)) return 0;
  // The view has just been set to (x, y), so the party's cell is now the centre and the old stored
  // cell no longer holds.
  LockPartyAtCentre();
  return 1;
}

// Needs overheadDisplay to be set, as it is used here without a test; the callers check it first.
void CGame::LockPartyAtCentre() {
  int column = 0, row = 0;
  overheadDisplay->GetCenter(&column, &row);
  screenLock.partyColumn = static_cast<std::uint8_t>(column);
  screenLock.partyRow = static_cast<std::uint8_t>(row);
}

// Only the active display receives the map. The darkness flag is reset whatever that display
// answers.
int CGame::SetDisplayMap(CGMap* newMap) {
  int result = 0;
  if (displayKind == kDisplayTypeFirstPerson) {
    result = fpDisplay ? fpDisplay->SetMap(newMap) : NoDisplay("SetDisplayMap", "first-person");
  } else {
    result = overheadDisplay ? overheadDisplay->SetMap(newMap) : NoDisplay("SetDisplayMap", "overhead");
  }
  darkness = 0;
  return result;
}

int CGame::CreateOverlayMap() {
  if (displayKind == kDisplayTypeFirstPerson) {
    if (!fpDisplay) return NoDisplay("CreateOverlayMap", "first-person");
    return fpDisplay->CreateOverlayMap() ? 1 : 0;
  }
  if (!overheadDisplay) return NoDisplay("CreateOverlayMap", "overhead");
  return overheadDisplay->CreateOverlayMap() ? 1 : 0;
}

// The pointer is lent, not handed over. Null stands both for a missing display and for a display
// without an overlay.
CBArray* CGame::GetActiveOverlay() const {
  if (displayKind == kDisplayTypeFirstPerson) return fpDisplay ? fpDisplay->GetOverlayMap() : nullptr;
  return overheadDisplay ? overheadDisplay->GetOverlayMap() : nullptr;
}

// Detaches the active overlay and hands it over only when its owner is known: the first-person
// display, the overhead display or the game. An overlay that the overhead display borrowed from
// elsewhere is detached too, but the answer is null, because freeing it is not the game's
// business.
std::unique_ptr<CBArray> CGame::TakeActiveOverlay() {
  if (displayKind == kDisplayTypeFirstPerson) return fpDisplay ? fpDisplay->DetachOverlayMap() : nullptr;
  if (!overheadDisplay) return nullptr;
  // Asked before detaching, while the display still holds the overlay the question is about.
  const bool displayOwned = overheadDisplay->OwnsOverlayMap();
  CBArray* overlay = overheadDisplay->DetachOverlayMap();
  if (displayOwned) return std::unique_ptr<CBArray>(overlay);
  // Moving out of ownedOverlay leaves it empty, so the overlay has one owner and a later
  // DropOwnedOverlay does nothing.
  if (overlay && overlay == ownedOverlay.get()) return std::move(ownedOverlay);
  return nullptr;
}

// Takes ownership in every case. If the active display is missing, the overlay is freed when the
// parameter goes out of scope.
void CGame::GiveActiveOverlay(std::unique_ptr<CBArray> overlay) {
  if (displayKind == kDisplayTypeFirstPerson) {
    if (fpDisplay) fpDisplay->SetOverlayMap(std::move(overlay));
    return;
  }
  if (!overheadDisplay) return;
  // The overhead display only borrows an overlay, so the game keeps the one it gives.
  overheadDisplay->SetOverlayMap(overlay.get());
  // This assignment frees the previous overlay, so it must follow the call that gives the display
  // its new pointer; the other way round the display would briefly point at freed memory.
  ownedOverlay = std::move(overlay);
}

void CGame::DropOwnedOverlay() {
  if (!ownedOverlay) return;
  // The display is reset only if it still shows this very overlay; one set since from another
  // source is left in place.
  if (overheadDisplay && overheadDisplay->GetOverlayMap() == ownedOverlay.get()) {
    overheadDisplay->SetOverlayMap(nullptr);
  }
  ownedOverlay.reset();
}

void CGame::SetDarkness(std::uint8_t on) {
  // Stored even when no display can follow, because StartPlay reads the flag for its message.
  darkness = on;
  if (displayKind == kDisplayTypeFirstPerson) {
    if (fpDisplay) fpDisplay->SetBlank(on);
    else NoDisplay("SetDarkness", "first-person");
  } else if (overheadDisplay) {
    overheadDisplay->SetBlank(on);
  } else {
    NoDisplay("SetDarkness", "overhead");
  }
}

// --- Overlay cells ---

int CGame::SetActiveOverlayCell(const char* operation, int x, int y, std::uint16_t overheadTile,
                                 std::uint16_t firstPersonTile) {
  // Callers pass a tile for each display because the two have separate tile sets; only the active
  // display's tile is used. The operation name serves the error line alone.
  if (displayKind == kDisplayTypeFirstPerson) {
    return fpDisplay ? fpDisplay->SetOverlayCell(x, y, firstPersonTile) : NoDisplay(operation, "first-person");
  }
  return overheadDisplay ? overheadDisplay->SetOverlayCell(x, y, overheadTile) : NoDisplay(operation, "overhead");
}

int CGame::SetOverlayTile(std::int16_t x, std::int16_t y, std::uint16_t tile) {
  return SetActiveOverlayCell("SetOverlayTile", x, y, tile, tile);
}

int CGame::SetObjectOverlayTile(int x, int y, std::uint16_t overheadTile, std::uint16_t firstPersonTile) {
  return SetActiveOverlayCell("SetObjectOverlayTile", x, y, overheadTile, firstPersonTile);
}

int CGame::MoveOverlayTile(int x, int y, int x2, int y2) {
  if (displayKind == kDisplayTypeFirstPerson) {
    return fpDisplay ? fpDisplay->MoveOverlayCell(x, y, x2, y2) : NoDisplay("MoveOverlayTile", "first-person");
  }
  return overheadDisplay ? overheadDisplay->MoveOverlayCell(x, y, x2, y2) : NoDisplay("MoveOverlayTile", "overhead");
}

// --- Animation and the text pause ---

std::uint8_t CGame::GetAnimate() { return animate; }

int CGame::SetAnimate(std::uint8_t value) {
  // Only stores the setting; the displays follow at the next ApplyAnimation.
  animate = value;
  return 1;
}

int CGame::ApplyAnimation(std::uint8_t on) {
  // Each display that exists follows; a scenario may well have no first-person display or view map.
  const std::uint8_t run = on && animate ? 1 : 0;
  if (overheadDisplay) overheadDisplay->SetAnimation(run);
  if (fpDisplay) fpDisplay->SetAnimation(run);
  if (viewMapDisplay) viewMapDisplay->SetAnimation(run && vmAnimate ? 1 : 0);
  return 1;
}

std::uint8_t CGame::RestoreTextPause() {
  // A 0 can mean that no pause is wanted, as well as that the text display is missing; 1 means the
  // pause was switched on.
  if (!textPause || cheatMode) return 0;
  if (!mainText) return static_cast<std::uint8_t>(NoDisplay("RestoreTextPause", "main text"));
  mainText->SetAutoPause(1);
  return 1;
}

// --- Screen lock ---

int CGame::ToggleScreenLock() {
  if (displayKind == kDisplayTypeFirstPerson) {
    PrintMessage("NOT HERE!");
    return ShowCmdPrompt();
  }
  if (!overheadDisplay) return NoDisplay("ToggleScreenLock", "overhead");
  if (screenLock.on) {
    // The lock is released first, so that the redraw below blocks the view with BlockViewAll and
    // not from the stored party cell.
    ClearScreenLocking();
    if (!MoveDisplayView(partyX, partyY)) return 0;
    RedrawAll();
    PrintMessage("Screen unlocked");
  } else {
    int columns = 0, rows = 0;
    overheadDisplay->GetScreenSize(&columns, &rows);
    LockPartyAtCentre();
    if (!HoldScreenLock("ToggleScreenLock", columns, rows)) return 0;
    PrintMessage("Screen locked");
  }
  return ShowCmdPrompt();
}

int CGame::ScreenLockOptions() {
  if (displayKind == kDisplayTypeFirstPerson) {
    PrintMessage("NOT HERE!");
    return ShowCmdPrompt();
  }
  if (!overheadDisplay) return NoDisplay("ScreenLockOptions", "overhead");
  PrintMessage("Screen locking options");
  PrintMessage("C: Center");
  PrintMessage("M: Set/reset map default position");
  PrintMessage("F: Fit by map and position");
  PrintMessageInline("? ");
  // The mask keeps the value within 0-255, the range std::toupper is defined for besides EOF. A
  // lower-case 'c' (0x63) becomes 'C' (0x43), and key 0 falls through to "NONE!".
  const int key = std::toupper(InputKey() & 0xff);
  if (key == 'C' || key == 'F') {
    PrintMessage(key == 'C' ? "CENTER" : "FIT");
    // Centring and fitting adjust an active lock, so they are refused without one; the map option
    // depends on ScreenHoldsMap instead.
    if (!screenLock.on) {
      PrintMessage("Screen locking not active");
      return ShowCmdPrompt();
    }
    if (key == 'C') {
      if (!MoveDisplayView(partyX, partyY)) return 0;
      LockPartyAtCentre();
    } else if (!UpdateScreenLock()) {
      return 0;
    }
  } else if (key == 'M') {
    PrintMessage("MAP");
    if (!ScreenHoldsMap()) {
      PrintMessage("Not here");
      return ShowCmdPrompt();
    }
    if (!SetScreenLockingByMap()) return 0;
  } else {
    PrintMessage("NONE!");
    return ShowCmdPrompt();
  }
  // Reached only when an option was carried out; the refusals above went straight to the prompt
  // with the screen unchanged.
  if (!RedrawAll()) return 0;
  return ShowCmdPrompt();
}

// --- The view map ---

int CGame::IsViewMapAvailable() const {
  if (!viewMapDisplay) return 0;
  // Outside first-person every vmType but 2 will do. In first-person 1 and 2 will do, and other
  // values need the alternative tile set: vmType 0 is available there only when viewMapAltTileSet
  // is set.
  if (displayKind != kDisplayTypeFirstPerson) return vmType != 2 ? 1 : 0;
  return vmType == 1 || vmType == 2 || viewMapAltTileSet ? 1 : 0;
}

int CGame::OpenViewMap() {
  if (!viewMapDisplay) return NoDisplay("OpenViewMap", "view-map");
  CMDisplay* vm = viewMapDisplay;
  // The objects show on the view map through the active display's overlay, which stays that display's.
  CBArray* overlay = nullptr;
  if (displayKind == kDisplayTypeFirstPerson) {
    overlay = fpDisplay ? fpDisplay->GetOverlayMap() : nullptr;
  } else {
    overlay = overheadDisplay ? overheadDisplay->GetOverlayMap() : nullptr;
  }
  // The chain stops at the first failure, before the map display is touched. The fractions 0.5 and
  // 0.5 put the view at the middle of the map in both directions.
  bool ok = vm->SetMap(map.get()) && vm->SetViewByFraction(0.5f, 0.5f) && vm->SetOverlayMap(overlay);
  if (ok) {
    ClearMapDisplay();
    ok = RedrawViewMap() != 0;
  }
  if (ok) {
    if (uiControl) uiControl->mode = kModeViewMap;
    return 1;
  }
  // Undoes a partial opening. The map display may already have been cleared by now, so a redraw is
  // marked as pending.
  vm->SetOverlayMap(nullptr);
  vm->ClearScreen();
  SetPlayMode();
  redrawPending = 1;
  return 0;
}

int CGame::RedrawViewMap() {
  if (!viewMapDisplay) return NoDisplay("RedrawViewMap", "view-map");
  CMDisplay* vm = viewMapDisplay;
  if (!vm->CreateSTMap()) return CouldNotRedraw();
  // The party's cell may lie off the view; then there is nothing to mark.
  if (vmCharTile && (partyShown || cheatMode)) vm->SetMapCell(partyX, partyY, static_cast<std::uint16_t>(vmCharTile));
  if (!vm->CreateSFMap() || !vm->RenderFSBuffer() || !vm->Display()) return CouldNotRedraw();
  return 1;
}

int CGame::CloseViewMap() {
  if (!viewMapDisplay) {
    // The mode goes back even without a display, so the UI does not stay in view-map mode.
    SetPlayMode();
    return NoDisplay("CloseViewMap", "view-map");
  }
  // The overlay belongs to the active display or the game, so the view map must let go of it
  // before its owner frees it.
  viewMapDisplay->SetOverlayMap(nullptr);
  viewMapDisplay->ClearScreen();
  SetPlayMode();
  return 1;
}

int CGame::VMSetAltDisplay() {
  const std::uint8_t kind = displayKind == kDisplayTypeFirstPerson ? kDisplayTypeFirstPerson : kDisplayTypeOverhead;
  // The record holds the placement not in use, and its displayKind names the display that
  // placement is for. A mismatch means the view map is already placed correctly, so repeated calls
  // change nothing.
  if (viewMapAltPlacement.displayKind != kind) return 1;
  if (!viewMapDisplay) return NoDisplay("VMSetAltDisplay", "view-map");
  int column = 0, row = 0, columns = 0, rows = 0;
  viewMapDisplay->GetScreenPos(&column, &row);
  viewMapDisplay->GetScreenSize(&columns, &rows);
  if (!viewMapDisplay->SetGeometry(viewMapAltPlacement.column, viewMapAltPlacement.row, viewMapAltPlacement.columns,
                                   viewMapAltPlacement.rows, 0)) {
    PrintMessage("ERROR (VMSetAltDisplay): Reinit failed");
    return 0;
  }
  // The old geometry, read before SetGeometry replaced it, goes into the record, making this a
  // swap. If the view map stood at 0, 0 and the record held 20, 5 for first-person, the record now
  // holds 0, 0 for overhead, ready for the way back.
  viewMapAltPlacement.column = static_cast<std::uint16_t>(column);
  viewMapAltPlacement.row = static_cast<std::uint16_t>(row);
  viewMapAltPlacement.columns = static_cast<std::uint16_t>(columns);
  viewMapAltPlacement.rows = static_cast<std::uint16_t>(rows);
  viewMapAltPlacement.displayKind = kind == kDisplayTypeOverhead ? kDisplayTypeFirstPerson : kDisplayTypeOverhead;
  return 1;
}

// --- Pictures ---

int CGame::ShowPicture(const char* fileName, CBArray* array) {
  if (!pictureDisplay) return NoDisplay("ShowPicture", "picture");
  if (!array) {
    PrintMessage("ERROR (ShowPicture): No image to load into");
    return 0;
  }
  // A name from a script stays inside the data set.
  const std::string name = fileName ? fileName : "";
  // An empty name is refused as well, since joined to the folder it would name no picture.
  if (name.empty() || !IsSafeRelativePath(name)) {
    PrintMessage("ERROR (ShowPicture): Invalid file name %s", name.c_str());
    return 0;
  }
  std::string path;
  if (!ResolveExisting(JoinPath(DataSetFolder(dataSet), name), &path)) {
    PrintMessage("ERROR (ShowPicture): Could not find %s", name.c_str());
    return 0;
  }
  if (!array->Load(path.c_str())) {
    PrintMessage("ERROR (ShowPicture): %s", GetLastErrorText());
    return 0;
  }
  // Centred in the overhead display's area, never left of or above it.
  int areaWidth = 0, areaHeight = 0;
  if (overheadDisplay && overheadDisplay->GetFrameSet()) {
    int columns = 0, rows = 0, frameWidth = 0, frameHeight = 0;
    overheadDisplay->GetScreenSize(&columns, &rows);
    overheadDisplay->GetFrameSet()->GetSize(&frameWidth, &frameHeight, nullptr);
    areaWidth = columns * frameWidth;
    areaHeight = rows * frameHeight;
  }
  // With 11 columns of 32 pixels the area is 352 wide: a picture 200 wide starts at 76, and one
  // 400 wide would start at -24 and is held at 0. Without an overhead frame set the area is 0 by
  // 0, so the picture starts at 0, 0.
  const int x = std::max(0, (areaWidth - array->Width()) / 2);
  const int y = std::max(0, (areaHeight - array->Height()) / 2);
  pictureDisplay->SetPicturePosScaled(x, y);
  // Left until the name, the file and the load have all passed, so a failure up to here leaves the
  // map on the screen.
  ClearMapDisplay();
  pictureDisplay->SetPictureImage(array);
  pictureDisplay->DisplayPicture();
  if (uiControl) uiControl->mode = kModePicture;
  return 1;
}

int CGame::ClosePicture(CBArray* array) {
  if (!pictureDisplay) return NoDisplay("ClosePicture", "picture");
  if (!array) {
    PrintMessage("ERROR (ClosePicture): No image to close");
    return 0;
  }
  // Blanks the picture by zeroing its pixels and displaying it again, which works when this is the
  // array ShowPicture gave to the display.
  array->Fill(0);
  if (!pictureDisplay->DisplayPicture()) return 0;
  SetPlayMode();
  RedrawAll();
  return 1;
}

// --- Sounds ---

int CGame::PlaySoundEffect(std::uint16_t soundId, int playMode) {
  // Sound being off counts as success, and the waiting modes then do not wait either.
  if (!soundOn) return 1;
  if (!IsWaitingSoundMode(playMode)) return PlaySoundID(soundSet.get(), soundId, playMode);
  if (soundId == 0) return 1;
  CWaveSound* sound = GetSoundByID(soundSet.get(), soundId);
  if (!sound) return 0;
  // A plain wait waits for what is playing; the other waiting modes start a kept play first.
  if (playMode != kSoundWait && !sound->Play(1, 0)) return 0;
  // The result is dropped: a wait cut short by the time limit or by quitting still counts as a
  // played sound.
  WaitPumping(sound);
  return 1;
}

// Reads displayKind at the time of the call, so it has to follow a change of display.
void CGame::ResetStepSound() { stepSound = displayKind == kDisplayTypeFirstPerson ? 0 : kSoundStep; }

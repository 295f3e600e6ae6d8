// Game initialisation: the game timer, the data set's sets, the overhead, first-person, view-map and picture
// displays, the game object and the key maps, and taking them all down again.
#include <new>

#include "framework/console.h"
#include "framework/message_loop.h"
#include "graphics/first_person_display.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/picture_display.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_file.h"
#include "graphics/vector_frame.h"
#include "graphics/vector_tile.h"
#include "graphics/vector_tile_file.h"
#include "shell/display_bounds.h"
#include "shell/game_ui.h"

namespace {

// Builds a playable session from one data set and takes it down again. InitGame loads the frame
// and tile sets first, because the frame size decides the scale, map area and positions; the
// overhead display and the game object follow. The first-person, view-map and picture displays
// come last, since each is handed to the game, and their failure does not stop play. CGameUI owns
// all these objects and passes plain pointers between them, so the order in which they are freed
// matters.
constexpr const char* kViewMapPrefix = "VM";
constexpr const char* kViewMapAltPrefix = "VMA";
// The view map shows 64 x 64 cells.
constexpr int kViewMapCells = 64;
// The picture area is 258 x 128 pixels before scaling.
constexpr int kPictureWidth = 258;
constexpr int kPictureHeight = 128;

}  // namespace

int CGameUI::InitGame() {
  SwitchTextDisplay(mainText.get());
  if (mainText) mainText->Clear();
  // A game that already exists is kept: a second call only clears the main text.
  if (game) return 1;
  PrintMessageInline("Initializing game ... ");
  auto fail = [this]() {
    PrintMessage("ERROR: Failed to initialize game");
    // Freed before the key wait, so that no timer tick during the wait reaches a half-made
    // display.
    FreeGame();
    PressAnyKey();
    SwitchTextDisplay(fsText.get());
    return 0;
  };
  if (!StartGameTimer(timerPeriod)) {
    PrintMessage("ERROR: Failed to set game timer");
    return fail();
  }
  if (!LoadDataSetFSTS(dataSet, nullptr, &frameSet, &tileSet)) {
    PrintMessage("ERROR: Failed to create frame set and/or tile set");
    return fail();
  }
  TileRationScale();
  // Every display below is sized from the scale: one that no window can show ends here.
  if (!MapAreaSize(nullptr, nullptr)) return fail();
  // Also stores mdWidth and mdHeight, which GetDisplayPosition needs to centre the later displays.
  SetPosition();
  // A scale of 0 means the map's own, so this has to follow TileRationScale.
  if (fpScale == 0) fpScale = scale;
  if (vmScale == 0) vmScale = scale;

  ohDisplay.reset(new (std::nothrow) CMDisplay());
  if (!ohDisplay || !ohDisplay->SetGeometry(screenX, screenY, screenCols, screenRows, scale) ||
      !ohDisplay->SetTileAndFrameSets(tileSet.get(), frameSet.get()) || (fsDraw && !ohDisplay->SetFSBMode(1)) ||
      !ohDisplay->SetAnimRate(ohAnimFreq)) {
    return fail();
  }

  if (!CreateSidebar()) PrintMessage("ERROR: Failed to create text sidebar");
  if (tdAuto && mainText) mainText->BlankScreen();
  // The text comes first: it sets the autoTdY at which TDSBAutoPosition places the sidebar.
  TextAutoPosition();
  TDSBAutoPosition();
  if (tdAuto && mainText) {
    int cw = 0;
    if (sidebar) sidebar->GetCharSize(&cw, nullptr);
    // Leaves one sidebar character free between the two: autoSbX 784 and a width of 8 give 776.
    tdMaxWidth = autoSbX - cw;
    mainText->AutoTextSize(tdMaxWidth, 0);
    mainText->SetPauseLinesToRows();
    mainText->Redraw();
  }

  game = gameFactory ? gameFactory() : CreateGameObject();
  if (!game || !game->InitScenario(uiControl.get(), ohDisplay.get(), dataSet)) return fail();
  game->SetTextDisplays(mainText.get(), fsText.get(), sidebar.get());

  // A data set without first-person or view-map files still plays.
  CreateFPEngine();
  CreateViewMap();
  CreatePictureDisplay();

  if (!InitKeymaps(dataSet, &unusedKeyMap, &overrideKeyMap)) return fail();
  if (loadName) {
    game->SetLoadName(loadName);
    game->SetSaveName(loadName);
  }
  PrintMessage("Done");
  return 1;
}

// Also works after a partial InitGame, since resetting an empty pointer does nothing. The timer
// stops before the displays go, and the game goes before the displays it points to.
void CGameUI::FreeGame() {
  StopGameTimer();
  game.reset();
  sidebar.reset();
  ohDisplay.reset();
  tileSet.reset();
  frameSet.reset();
  FreeFPEngine();
  FreeViewMap();
  unusedKeyMap.reset();
  overrideKeyMap.reset();
}

int CGameUI::CreateFPEngine() {
  int x = screenX, y = screenY;
  if (!LoadDataSetVSets(&vTileSet, &vFrameSet, dataSet)) return 0;
  fpDisplay.reset(new (std::nothrow) CMVDisplay());
  bool made = fpDisplay != nullptr;
  if (made) {
    LoadCVMDisplayConfig(fpDisplay.get(), dataSet);
    fpDisplay->GetTargetSize(&fpTargetWidth, &fpTargetHeight);
    std::int32_t width = 0, height = 0;
    if (!PixelExtent({fpScale, fpTargetWidth}, &width) || !PixelExtent({fpScale, fpTargetHeight}, &height)) {
      PrintMessage("ERROR (CreateFPEngine): A view of %d x %d pixels at scale %d exceeds %d pixels", fpTargetWidth,
                   fpTargetHeight, fpScale, kMaxWindowSide);
      made = false;
    }
    if (made) GetDisplayPosition(&x, &y, width, height);
    // The chain stops at the first failure, and the game receives the display only once it is
    // fully set up.
    made = made && fpDisplay->Init(x, y, fpScale) && fpDisplay->SetTileAndFrameSets(vTileSet.get(), vFrameSet.get()) &&
           fpDisplay->SetAnimRate(fpAnimFreq) && game && game->SetFPDisplay(fpDisplay.get());
  }
  if (!made) {
    PrintMessage("ERROR: Could not create FP engine");
    // Nothing may keep a half-made display: a timer tick would animate it.
    if (game) game->SetFPDisplay(nullptr);
    // The display may go only now that the game no longer points at it.
    FreeFPEngine();
    return 0;
  }
  return 1;
}

// The display goes before the vector sets it was given pointers to.
void CGameUI::FreeFPEngine() {
  fpDisplay.reset();
  vTileSet.reset();
  vFrameSet.reset();
}

int CGameUI::CreateViewMap() {
  int x = screenX, y = screenY;
  if (!LoadDataSetFSTS(dataSet, kViewMapPrefix, &vmFrameSet, &vmTileSet)) return 0;
  int fw = 0, fh = 0;
  vmFrameSet->GetSize(&fw, &fh, nullptr);
  // The game lets go of the view map before FreeViewMap destroys it and its sets.
  auto failed = [this]() {
    if (game) game->SetViewMapDisplay(nullptr, nullptr);
    FreeViewMap();
    return 0;
  };
  auto tooLarge = [this, &failed]() {
    PrintMessage("ERROR (CreateViewMap): The view map at scale %d exceeds %d pixels", vmScale, kMaxWindowSide);
    return failed();
  };
  std::int32_t width = 0, height = 0;
  // With 8-pixel frames the scale may reach 32, as 32 * 8 * 64 is exactly 16384; 33 is too large.
  if (!PixelExtent({vmScale, fw, kViewMapCells}, &width) || !PixelExtent({vmScale, fh, kViewMapCells}, &height)) {
    return tooLarge();
  }
  GetDisplayPosition(&x, &y, width, height);
  viewMap.reset(new (std::nothrow) CMDisplay());
  // Buffer mode does not depend on fsDraw here, because RepaintPlayDisplay shows the view map
  // through DisplayFSBuffer.
  if (!viewMap || !viewMap->SetGeometry(x, y, kViewMapCells, kViewMapCells, vmScale) ||
      !viewMap->SetTileAndFrameSets(vmTileSet.get(), vmFrameSet.get()) || !viewMap->SetFSBMode(1) ||
      !viewMap->SetAnimRate(vmAnimFreq)) {
    return failed();
  }
  // The alternate set is optional, and its frames are looked for only once its tiles have loaded.
  // Without it the game gets a null tile set.
  if (LoadDataSetTS(dataSet, kViewMapAltPrefix, &vmaTileSet)) LoadDataSetFS(dataSet, kViewMapAltPrefix, &vmaFrameSet);
  if (!game || !game->SetViewMapDisplay(viewMap.get(), vmaTileSet.get())) return failed();
  if (vmaFrameSet) {
    int aw = 0, ah = 0;
    vmaFrameSet->GetSize(&aw, &ah, nullptr);
    if (aw <= 0 || ah <= 0) return failed();
    // Fits whole alternate frames into the same pixel area: 64 cells of 8 pixels are 512, which
    // holds 128 columns of 4 pixels, or 42 of 12 with 8 pixels left over.
    int columns = kViewMapCells * fw / aw;
    int rows = kViewMapCells * fh / ah;
    int ax = screenX, ay = screenY;
    std::int32_t altWidth = 0, altHeight = 0;
    if (!PixelExtent({vmScale, columns, aw}, &altWidth) || !PixelExtent({vmScale, rows, ah}, &altHeight)) {
      return tooLarge();
    }
    GetDisplayPosition(&ax, &ay, altWidth, altHeight);
    if (!game->SetViewMapAltFrames(vmaFrameSet.get(), ax, ay, columns, rows)) return failed();
  }
  return 1;
}

void CGameUI::FreeViewMap() {
  viewMap.reset();
  vmTileSet.reset();
  vmFrameSet.reset();
  vmaTileSet.reset();
  vmaFrameSet.reset();
}

int CGameUI::CreatePictureDisplay() {
  FreePictureDisplay();
  int x = screenX, y = screenY;
  // The scale is bounded by the map display area, so the picture's size fits.
  GetDisplayPosition(&x, &y, kPictureWidth * scale, kPictureHeight * scale);
  picture.reset(new (std::nothrow) CPictureDisplay());
  if (!picture || !picture->InitPicture(x, y, scale)) {
    FreePictureDisplay();
    return 0;
  }
  if (game && !game->SetPictureDisplay(picture.get())) return 0;
  return 1;
}

void CGameUI::FreePictureDisplay() { picture.reset(); }

// On the text-only screen mapDisplaysOn is 0, so only the sidebar is redrawn. A mode whose display
// was not made draws no map.
int CGameUI::RepaintPlayDisplay(std::uint8_t mode) {
  if (mapDisplaysOn) {
    if (mode == kModeOverhead && ohDisplay) ohDisplay->Display();
    if (mode == kModeFirstPerson && fpDisplay) fpDisplay->Display();
    if (mode == kModeViewMap && viewMap) viewMap->DisplayFSBuffer();
    if (mode == kModePicture && picture) picture->DisplayPicture();
  }
  if (sidebar) sidebar->Redraw();
  return 1;
}

int CGameUI::ToggleDrawMode(int* on) {
  // Set first, so *on is 0 after a failure too; only the result tells that from buffer mode
  // switched off.
  if (on) *on = 0;
  if (!ohDisplay) return 0;
  std::uint8_t mode = ohDisplay->GetFSBMode() ? 0 : 1;
  if (!ohDisplay->SetFSBMode(mode)) return 0;
  if (on) *on = mode;
  return 1;
}

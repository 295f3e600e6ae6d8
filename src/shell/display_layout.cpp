// The layout of the window: the sidebar, the map display area, the main text display below it, centring a
// display in the area, and the F9 text-only screen.
#include <new>

#include "framework/console.h"
#include "graphics/frame_set.h"
#include "shell/display_bounds.h"
#include "shell/game_ui.h"

// Turns cell counts, scale and relative positions into pixel places for the map area, the main
// text and the sidebar. The steps feed each other through members: the frame size and scale give
// mdWidth and mdHeight, SetPosition derives screenX and screenY from them, TextAutoPosition sets
// autoTdY below the area, and TDSBAutoPosition takes the sidebar's top from autoTdY. Run in
// another order, a step works with stale values.
int CGameUI::CreateSidebar() {
  sidebar.reset(new (std::nothrow) CTextDisplay());
  if (!sidebar) return 0;
  // The comma sets the font after the display is initialised and before its attributes are
  // allocated; the font call's own result does not count.
  if (!InitTextDisplay(sidebar.get(), sbX, sbY, sbCols, sbRows, sbRows) ||
      (SetTextDisplayFont(sidebar.get(), sbFontSize), !sidebar->AllocAttributes())) {
    // Nothing may reach a half-made sidebar later: the layout goes on without it.
    sidebar.reset();
    return 0;
  }
  return 1;
}

bool CGameUI::FrameSize(int* width, int* height) const {
  *width = *height = 0;
  if (!frameSet) return false;
  frameSet->GetSize(width, height, nullptr);
  return *width > 0 && *height > 0;
}

int CGameUI::TileRationScale() {
  int w = 0, h = 0;
  // Past this check both frame sides are above 0, so the divisions below have a divisor.
  if (!FrameSize(&w, &h)) return 1;
  int screenW = 0, screenH = 0;
  GetScreenSize(&screenW, &screenH);
  std::int32_t a = 0, b = 0;
  if (!TruncatedPixels(static_cast<float>(screenW) * scaleRatioX / static_cast<float>(w), &a) ||
      !TruncatedPixels(static_cast<float>(screenH) * scaleRatioY / static_cast<float>(h), &b)) {
    PrintMessage("ERROR (TileRationScale): Scale ratio %g %g gives a scale above %d", static_cast<double>(scaleRatioX),
                 static_cast<double>(scaleRatioY), kMaxWindowSide);
    return 1;
  }
  // The smaller scale wins, so both directions fit: a 1920 x 1080 screen, ratios of 0.125 and
  // 32-pixel frames give 7 and 4, so 4. With both 0 the scale stays.
  if (a != 0 && a < b) {
    scale = a;
  } else if (b != 0) {
    scale = b;
  }
  return 1;
}

bool CGameUI::MapAreaSize(std::int32_t* width, std::int32_t* height) {
  int w = 0, h = 0;
  // Without a frame set the sides are 0 and the area passes as 0; GetDisplayPosition refuses such
  // an area later.
  FrameSize(&w, &h);
  std::int32_t areaW = 0, areaH = 0;
  if (!PixelExtent({scale, screenCols, w}, &areaW) || !PixelExtent({scale, screenRows, h}, &areaH)) {
    PrintMessage("ERROR (MapAreaSize): %d x %d tiles of %d x %d pixels at scale %d exceed %d pixels", screenCols,
                 screenRows, w, h, scale, kMaxWindowSide);
    return false;
  }
  if (width) *width = areaW;
  if (height) *height = areaH;
  return true;
}

int CGameUI::SetPosition() {
  int clientW = 0, clientH = 0;
  if (!GetClientSize(&clientW, &clientH)) {
    PrintMessage("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  if (!MapAreaSize(&mdWidth, &mdHeight)) return 0;
  // A placement no window can hold keeps SCREENPOS.
  auto place = [](int client, std::int32_t area, float relative, std::int32_t* field) {
    // A negative fraction leaves the field alone. Otherwise it shares out the free space: client
    // 1000, area 600 and 0.5 give 200.
    if (relative >= 0 && !TruncatedPixels(static_cast<float>(client - area) * relative, field)) {
      PrintMessage("ERROR (SetPosition): Relative position %g is outside the window", static_cast<double>(relative));
    }
  };
  place(clientW, mdWidth, screenRelX, &screenX);
  place(clientH, mdHeight, screenRelY, &screenY);
  return 1;
}

int CGameUI::TextAutoPosition() {
  int w = 0, h = 0;
  FrameSize(&w, &h);
  // Leaves a gap of one scaled pixel: screenY 10, scale 2 and 9 rows of 32 pixels give 588, with
  // the map ending at 586. Set even without tdAuto, because the sidebar uses it.
  autoTdY = screenY + scale * (screenRows * h + 1);
  if (tdAuto) {
    tdY = autoTdY;
    if (mainText) mainText->SetOrigin(tdX, tdY);
  }
  return 1;
}

int CGameUI::TDSBAutoPosition() {
  if (!sbAuto) return 1;
  int clientW = 0;
  if (!GetClientSize(&clientW, nullptr)) {
    PrintMessage("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  if (!sidebar) return 1;
  int cw = 0;
  sidebar->GetCharSize(&cw, nullptr);
  // Flush with the right edge: client width 1024 and 30 columns of 8 pixels give 784.
  int x = clientW - sbCols * cw;
  autoSbX = sbX = x;
  sbY = autoTdY;
  sidebar->SetOrigin(x, autoTdY);
  return 1;
}

int CGameUI::GetDisplayPosition(int* x, int* y, int width, int height) {
  // On failure the outputs stay untouched, so a caller that preset them to screenX and screenY
  // keeps that place.
  if (mdWidth == 0 || mdHeight == 0) {
    PrintMessage("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  int px = screenX + (mdWidth - width) / 2;
  int py = screenY + (mdHeight - height) / 2;
  // A display larger than the area starts before it, but not off the window: screenX 10, area 100
  // and width 200 give -40, so 0.
  if (x) *x = px < 0 ? 0 : px;
  if (y) *y = py < 0 ? 0 : py;
  return 1;
}

int CGameUI::PlaceMainTextDisplay(int x, int y) {
  if (!mainText) return 0;
  mainText->HideCaret();
  mainText->BlankScreen();
  mainText->SetOrigin(x, y);
  if (tdAuto) mainText->AutoTextSize(tdMaxWidth, 0);
  mainText->SetPauseLinesToRows();
  mainText->Redraw();
  mainText->ShowCaret();
  return 1;
}

int CGameUI::ToggleTextScreen() {
  std::uint8_t mode = Mode();
  if (!game || mode < kModeOverhead || mode > kModePicture) return 1;
  if (!textOnly) {
    textOnly = 1;
    // Map drawing goes off before the text moves in, and comes back only after the text has moved
    // out.
    mapDisplaysOn = 0;
    game->SetMapDisplayOn(0);
    PlaceMainTextDisplay(0, 0);
    game->ApplyAnimation(0);
  } else {
    textOnly = 0;
    PlaceMainTextDisplay(tdX, tdY);
    mapDisplaysOn = 1;
    game->SetMapDisplayOn(1);
    game->ApplyAnimation(1);
  }
  return 1;
}

// The game object's role the shell sets up play through: the scenario, the displays it draws on, play itself.
#pragma once

#include <cstdint>

// Pure virtual calls with no state of their own, which CGameServices joins with the other roles in
// one object. The types are only declared ahead because the signatures take them by pointer.
class CGameUIControl;
class CTextDisplay;
class CMDisplay;
class CMVDisplay;
class CPictureDisplay;
class CTileSet;
class CBArraySet;

class CGameWorldServices {
 public:
  virtual ~CGameWorldServices() = default;

  virtual int InitScenario(CGameUIControl* control, CMDisplay* overhead, std::uint16_t dataSet) = 0;
  virtual int SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar) = 0;
  virtual int SetFPDisplay(CMVDisplay* display) = 0;
  // Scrolling or centring the view map without a display prints an error line and returns 0.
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
  // Ends a stretch of unpaused output: the spell and light lists switch auto-pause off, print,
  // then call this before asking for a choice.
  virtual std::uint8_t RestoreTextPause() = 0;
  virtual int ToggleScreenLock() = 0;
  virtual int ScreenLockOptions() = 0;
  virtual int PartyMenu() = 0;
  virtual int HasPartySystem() = 0;
  virtual int SetOverlayTile(std::int16_t x, std::int16_t y, std::uint16_t tile) = 0;
};

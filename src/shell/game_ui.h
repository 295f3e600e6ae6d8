// The user-interface object: receives every window message, owns the displays and the game object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contracts/game_services.h"
#include "contracts/ui_control.h"
#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/window.h"

class CBArraySet;
class CTileSet;

class CGameUI : public CWindowMessageHandler {
 public:
  CGameUI();
  ~CGameUI() override;

  void SetConfigPath(const char* path);
  int Init();
  int HandleMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam,
                    std::int32_t* result) override;
  int StartGame();
  int Quit(std::uint8_t noSave);
  int PressAnyKey();

  // The text displays.
  int InitTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows, int lines);
  int SetTextDisplayFont(CTextDisplay* display, int fontSize);
  int CreateMainTextDisplay();
  int CreateFSTextDisplay();

  int ReadMainConfig(const char* path);
  int ResetMainConfig();
  int ApplyRelWindowSize();
  // Warnings of the last configuration read, printed once a text display exists.
  void PrintConfigWarnings();
  int ToggleTextScreen();

  // Layout of the window.
  int CreateSidebar();
  int TileRationScale();
  int SetPosition();
  int TextAutoPosition();
  int TDSBAutoPosition();
  int GetDisplayPosition(int* x, int* y, int width, int height);

  // Settings of "main.cfg".
  const char* configPath = nullptr;
  std::uint8_t fullScreen = 0;
  std::int32_t windowWidth = 800, windowHeight = 650;
  float relWindowWidth = 0, relWindowHeight = 0;
  std::int32_t tdX = 0, tdY = 450;
  std::int16_t tdBufferLines = 100;
  std::int16_t tdCols = 64, tdRows = 25;
  std::int16_t tdFontSize = 2;
  std::uint8_t tdAuto = 1;
  std::int16_t fsBufferLines = 50;
  std::int16_t fsCols = 128, fsRows = 51;
  std::int16_t fsFontSize = 2;
  std::int32_t sbX = 0, sbY = 0;
  std::int16_t sbCols = 10, sbRows = 4;
  std::int16_t sbFontSize = 2;
  std::uint8_t sbAuto = 1;
  std::int32_t screenX = 0, screenY = 0;
  float screenRelX = -1, screenRelY = -1;
  std::int32_t screenCols = 5, screenRows = 5;
  std::int32_t scale = 1;
  float scaleRatioX = 0, scaleRatioY = 0;
  std::int32_t fpScale = 0;
  std::int32_t vmScale = 0;
  std::uint8_t fsDraw = 0;
  std::uint16_t dataSet = 1;
  std::unique_ptr<char[]> title;
  std::uint16_t ohAnimFreq = 1, fpAnimFreq = 1, vmAnimFreq = 1;

  // Computed by the layout.
  std::int32_t autoSbX = 0;
  std::int32_t autoTdY = 0;
  std::int32_t mdWidth = 0, mdHeight = 0;
  std::int32_t tdMaxWidth = 0;

  std::unique_ptr<CGameUIControl> uiControl;
  std::unique_ptr<CKeyInput> keyInput;
  std::unique_ptr<CTextDisplay> mainText;
  std::unique_ptr<CTextDisplay> fsText;
  std::unique_ptr<CTextDisplay> sidebar;
  std::unique_ptr<CBArraySet> frameSet;
  std::unique_ptr<CTileSet> tileSet;
  std::uint8_t fontType = 0;
  std::unique_ptr<CFontDef, CFontDefDeleter> fontDef;
  std::uint8_t mapDisplaysOn = 1;
  std::uint8_t textOnly = 0;
  std::int32_t fpTargetWidth = 0, fpTargetHeight = 0;
  std::uint16_t timerPeriod = 1000;
  std::int32_t animCounter = 0;
  std::int32_t timerCountMax = 23;
  std::unique_ptr<CGameServices> game;
  std::unique_ptr<char[]> loadName;
  std::vector<std::string> configWarnings;

 private:
  // The frame size of the data set's frame set; false while there is none.
  bool FrameSize(int* width, int* height) const;
  // Moves the main text display, refits it and redraws it (the two sides of the text-only screen).
  int PlaceMainTextDisplay(int x, int y);
  std::uint8_t Mode() const { return uiControl ? uiControl->mode : kModeNone; }
  int AnimateCurrentDisplay();
  int RunModeHandler(std::uint32_t message, WParam wParam, int* ran);
};

// Start-up and shutdown glue between the entry and the one instance.
int StartGameUI(const char* commandLine);
const char* GetConfigArg();
int CreateGameUI();
void DeleteGameUI();
void InitHook();
CGameUI* GetGameUI();

// The user-interface object: receives every window message, owns the displays and the game object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/game_services.h"
#include "contracts/ui_control.h"
#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "shell/key_map.h"

class CBArraySet;
class CTileSet;
class CMDisplay;
class CMVDisplay;
class CPictureDisplay;
class CVFrameSet;
class CVTileSet;

class CGameUI : public CWindowMessageHandler {
 public:
  CGameUI();
  ~CGameUI() override;

  void SetConfigPath(const char* path);
  int Init();
  int HandleMessage(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam, plat::LParam lParam,
                    std::int32_t* result) override;
  int StartGame();
  int Quit(std::uint8_t noSave);
  int PressAnyKey();

  // The text displays.
  int InitTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows, int lines);
  int SetTextDisplayFont(CTextDisplay* display, int fontSize);
  int CreateMainTextDisplay();
  int CreateFSTextDisplay();

  // INCLUDE lines read from the folder of the data set in force when they are met.
  int ReadMainConfig(const char* path);
  int ResetMainConfig();
  int ApplyRelWindowSize();
  // Warnings of the last configuration read, printed once a text display exists; whether there were any.
  bool PrintConfigWarnings();
  int ToggleTextScreen();

  // Layout of the window.
  int CreateSidebar();
  int TileRationScale();
  int SetPosition();
  // The pixel size of the map display area; false, with an error line, when it exceeds what a display shows.
  bool MapAreaSize(std::int32_t* width, std::int32_t* height);
  int TextAutoPosition();
  int TDSBAutoPosition();
  int GetDisplayPosition(int* x, int* y, int width, int height);

  // Game initialisation.
  int InitGame();
  void FreeGame();
  int CreateFPEngine();
  void FreeFPEngine();
  int CreateViewMap();
  void FreeViewMap();
  int CreatePictureDisplay();
  void FreePictureDisplay();

  // Title screen and menus.
  int ShowTitle();
  int ShowMainMenu();
  int MainMenuKey(std::uint32_t message, plat::WParam wParam);
  int DebugOptionsMenu();
  int OptionsMenu();
  int CheckEndMenu();
  int EndMenu();
  int ShowHelp();
  int BugFixOptions();
  int Benchmarks();
  int AdvancedOptionsMenu();
  // The "Main Menu" choice of the options menu and the End Menu: the game freed, the title shown.
  int QuitToMainMenu();
  // Inverts the overhead display's full-screen buffer mode; *on is the new mode. 0 when that failed.
  int ToggleDrawMode(int* on);

  // Keys in play.
  int OverheadKey(std::uint32_t message, plat::WParam wParam);
  int FirstPersonKey(std::uint32_t message, plat::WParam wParam);
  int ViewMapKey(std::uint32_t message, plat::WParam wParam);
  int PictureKey(std::uint32_t message, plat::WParam wParam);
  int KeymapAction(std::int16_t* result, const CVPList* keyMap, int key, std::uint8_t mode);

  // Saved shell state.
  int LoadGameState();
  int SaveGameState();
  int SaveGame();
  int CurrentSaveExists();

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
  std::unique_ptr<CVFrameSet> vFrameSet;
  std::unique_ptr<CVTileSet> vTileSet;
  std::unique_ptr<CBArraySet> vmFrameSet;
  std::unique_ptr<CTileSet> vmTileSet;
  std::unique_ptr<CBArraySet> vmaFrameSet;
  std::unique_ptr<CTileSet> vmaTileSet;
  std::unique_ptr<CMDisplay> ohDisplay;
  std::unique_ptr<CMVDisplay> fpDisplay;
  std::unique_ptr<CMDisplay> viewMap;
  std::unique_ptr<CPictureDisplay> picture;
  std::uint8_t fontType = 0;
  std::unique_ptr<CFontDef, CFontDefDeleter> fontDef;
  std::uint8_t mapDisplaysOn = 1;
  std::uint8_t textOnly = 0;
  std::int32_t fpTargetWidth = 0, fpTargetHeight = 0;
  std::uint16_t timerPeriod = 1000;
  std::int32_t animCounter = 0;
  std::int32_t timerCountMax = 23;
  std::unique_ptr<CGameServices> game;
  KeyMapPtr unusedKeyMap;
  KeyMapPtr overrideKeyMap;
  // The name of the last save: a std::malloc'd text (the save prompts replace it in place), or null.
  char* loadName = nullptr;
  // Makes the game object; empty means CreateGameObject.
  std::function<std::unique_ptr<CGameServices>()> gameFactory;
  std::vector<std::string> configWarnings;

 private:
  // The frame size of the data set's frame set; false while there is none.
  bool FrameSize(int* width, int* height) const;
  // Moves the main text display, refits it and redraws it (the two sides of the text-only screen).
  int PlaceMainTextDisplay(int x, int y);
  std::uint8_t Mode() const { return uiControl ? uiControl->mode : kModeNone; }
  int AnimateCurrentDisplay();
  int RunModeHandler(std::uint32_t message, plat::WParam wParam, int* ran);
  // The overhead and first-person handlers: mode 2 or 3.
  int PlayKey(std::uint8_t mode, std::uint32_t message, plat::WParam wParam);
  int RepaintPlayDisplay(std::uint8_t mode);
  // Menu pieces.
  void StartFailurePath();
  // Starts a game a load has just readied and then checks for the End Menu; a failed load (with its message, if
  // any) or start goes back to the title instead. Always 1: the key was handled.
  int PlayLoadedGame(bool loaded, const char* failure);
  int SelectScenario();
  // The main menu's new game (default or created character) and load of the current save.
  int NewGameFromMenu(bool createCharacter);
  int LoadCurrentFromMenu();
  int AdvancedMenu();
  int SpecialToolsMenu();
  // Asks for a save and starts it with the main menu's checks; convert runs the old-save conversion instead.
  int LoadSaveFromMenu(bool convert);
  // Loads and resumes a save from the End Menu; 1 when the game goes on.
  int ResumeFromEndMenu(const char* save);
  void SetLoadNameText(const char* text);
};

// Start-up and shutdown glue between the entry and the one instance.
int StartGameUI(const char* commandLine);
const char* GetConfigArg();
int CreateGameUI();
void DeleteGameUI();
void InitHook();
CGameUI* GetGameUI();
// Back to a fresh session: no command line, no instance (forgotten, not deleted: DeleteGameUI ends a session).
void ResetShellSession();

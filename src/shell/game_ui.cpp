// The user-interface object: receives every window message, owns the displays and the game object.
#include "shell/game_ui.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/console.h"
#include "framework/message_loop.h"
#include "graphics/first_person_display.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/picture_display.h"
#include "graphics/tile_set.h"
#include "graphics/vector_frame.h"
#include "graphics/vector_tile.h"
#include "shell/display_bounds.h"

namespace {

// Start-up texts the player sees before any text display exists.
constexpr const char* kNoWindowText = "ERROR: Could not create main window";
constexpr const char* kNoTextDisplayText = "ERROR: Could not create text display";
constexpr const char* kNoFSTextDisplayText = "ERROR: Could not create FS text display";
constexpr const char* kNoUIControlText = "ERROR: Could not create CGameUIControl object";

}  // namespace

CGameUI::CGameUI() = default;

CGameUI::~CGameUI() {
  SetWindowMessageHandler(nullptr);
  game.reset();
  title.reset();
  // The console must not point at displays that are about to go.
  ClearConsole();
  keyInput.reset();
  mainText.reset();
  fsText.reset();
  sidebar.reset();
  ohDisplay.reset();
  frameSet.reset();
  tileSet.reset();
  FreeFPEngine();
  FreeViewMap();
  FreePictureDisplay();
  uiControl.reset();
  fontDef.reset();
  std::free(loadName);
  loadName = nullptr;
  unusedKeyMap.reset();
  overrideKeyMap.reset();
}

void CGameUI::SetConfigPath(const char* path) { configPath = path; }

int CGameUI::Init() {
  InitHook();

  char defaultPath[32];
  std::snprintf(defaultPath, sizeof(defaultPath), "DATA%u\\main.cfg", static_cast<unsigned>(dataSet));
  std::string triedPath = configPath ? configPath : defaultPath;
  int configRead = ReadMainConfig(configPath);
  ApplyRelWindowSize();

  if (!CreateMainWindow(0, fullScreen, windowWidth, windowHeight)) {
    ShowMessageBox(kNoWindowText);
    return 0;
  }

  if (!CreateMainTextDisplay()) {
    ShowMessageBox(kNoTextDisplayText);
    return 0;
  }

  // Registered before anything can wait for a key, so a close can always end that wait.
  SetWindowMessageHandler(this);

  if (!CreateFSTextDisplay()) {
    PrintMessage("%s", kNoFSTextDisplayText);
    PressAnyKey();
    return 0;
  }

  uiControl.reset(new (std::nothrow) CGameUIControl());
  if (!uiControl) {
    PrintMessage("%s", kNoUIControlText);
    PressAnyKey();
    return 0;
  }

  bool reported = !configRead;
  if (!configRead) PrintMessage("ERROR: Unable to read config file \"%s\"", triedPath.c_str());
  reported = PrintConfigWarnings() || reported;
  // The title screen covers the main display at once: what went wrong is read before it appears.
  if (reported) PressAnyKey();

  LoadGameState();
  ShowMainMenu();
  return 1;
}

int CGameUI::ApplyRelWindowSize() {
  if (relWindowWidth == 0 && relWindowHeight == 0) return 1;
  int sw = 0, sh = 0;
  GetScreenSize(&sw, &sh);
  // A size no window can have keeps the one set before, with a warning printed once a display exists.
  auto apply = [this](int screen, float fraction, std::int32_t* field) {
    if (fraction == 0) return;
    if (!TruncatedPixels(static_cast<float>(screen) * fraction, field)) {
      char text[160];
      std::snprintf(text, sizeof(text), "WARNING (ApplyRelWindowSize): %g of %d pixels exceeds %d, kept %d",
                    static_cast<double>(fraction), screen, kMaxWindowSide, *field);
      configWarnings.push_back(text);
    }
  };
  apply(sw, relWindowWidth, &windowWidth);
  apply(sh, relWindowHeight, &windowHeight);
  return 1;
}

int CGameUI::AnimateCurrentDisplay() {
  auto ticks = static_cast<std::uint32_t>(animCounter);
  switch (Mode()) {
    case kModeOverhead:
      return ohDisplay ? ohDisplay->Animate(ticks) : 1;
    case kModeFirstPerson:
      return fpDisplay ? fpDisplay->Animate(ticks) : 1;
    case kModeViewMap:
      return viewMap ? viewMap->Animate(ticks) : 1;
    default:
      return 1;
  }
}

int CGameUI::RunModeHandler(std::uint32_t message, plat::WParam wParam, int* ran) {
  using Handler = int (CGameUI::*)(std::uint32_t, plat::WParam);
  // The handler of each mode, by mode number; mode 0 and unknown modes have none.
  static const Handler kHandlers[] = {nullptr, &CGameUI::MainMenuKey, &CGameUI::OverheadKey,
                                      &CGameUI::FirstPersonKey, &CGameUI::ViewMapKey, &CGameUI::PictureKey};
  std::uint8_t mode = Mode();
  *ran = 0;
  if (mode >= sizeof(kHandlers) / sizeof(kHandlers[0]) || !kHandlers[mode]) return 1;
  *ran = 1;
  return (this->*kHandlers[mode])(message, wParam);
}

int CGameUI::HandleMessage(plat::WindowHandle, std::uint32_t message, plat::WParam wParam, plat::LParam,
                           std::int32_t*) {
  switch (message) {
    case plat::WM_DESTROY:
      RequestQuit();
      return 1;
    case plat::WM_PAINT:
      ValidateMainWindow();
      break;
    case plat::WM_KEYDOWN:
      if (wParam == plat::VK_F9) {
        ToggleTextScreen();
        return 1;
      }
      break;
    case plat::WM_TIMER:
      // Any timer is one animation tick; the counter runs 0..timerCountMax.
      AnimateCurrentDisplay();
      if (++animCounter > timerCountMax) animCounter = 0;
      return 1;
    default:
      break;
  }

  // The key input first: a pending prompt, Shift and Control, paging, the caret with the focus.
  if (keyInput && keyInput->OnMessage(message, wParam)) return 1;

  // A timed pause swallows whatever the key input did not take: no command starts during it.
  if (GetASleepDepth() > 0) return 1;

  int ran = 0;
  int ok = RunModeHandler(message, wParam, &ran);
  if (ran && !ok) {
    PrintMessage("ERROR (GAME UI): Error in game routine");
    if (game) game->ReturnToPrompt();
  }
  return 0;
}

int CGameUI::StartGame() {
  if (!game || !game->StartPlay()) {
    PrintMessage("ERROR: Failed to start game");
    return 0;
  }
  return 1;
}

int CGameUI::Quit(std::uint8_t noSave) {
  if (noSave) {
    PrintMessage("QUIT");
  } else {
    PrintMessage("QUIT AND SAVE");
    if (game && !game->AskSaveOnQuit()) return 0;
  }
  if (ConfirmQuit()) {
    RequestQuit();
  } else if (game) {
    game->ReturnToPrompt();
  }
  return 1;
}

int CGameUI::PressAnyKey() { return ::PressAnyKey(); }

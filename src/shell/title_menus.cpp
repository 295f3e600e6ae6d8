// The title screen and the menus between games: main menu, advanced menu, special tools, debug switch and the
// text benchmarks.
#include <cstdio>
#include <string>

#include "contracts/developer_tools.h"
#include "data/save_folders.h"
#include "data/save_swap.h"
#include "framework/console.h"
#include "framework/message_loop.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "shell/game_ui.h"

namespace {

// The second line of the title screen.
constexpr const char* kTitleTagLine = "Tile-based role-playing engine";
constexpr const char* kChoicePrompt = "CHOICE: ";
// Data sets are numbered with 16 bits.
constexpr long long kMaxScenarioID = 65535;

const char* const kMainMenuLines[] = {
    "1: Start new game (default character)", "2: Start new game (create character)",
    "3: Load and start current game",        "4: Load and start saved game",
    "S: Set scenario ID",                    "A: Advanced options",
    "Q: Quit",
};

const char* const kSpecialToolsLines[] = {
    "A: Vector Frame Display", "B: Sound Set Player", "C: Bitmap Conversion Tool", "D: Image Viewer",
    "E: Data File Strip Tool", "F: Combine File Tool", "Z: Benchmarks",
};

// The first line centred becomes the margin of the others, each cut at the right edge.
void WriteMenuLines(CTextDisplay* display, const char* const* lines, std::size_t count) {
  display->WriteAlignedMargin(0.5f, lines[0], 1);
  for (std::size_t i = 1; i < count; ++i) display->WriteClipped(lines[i], 1);
}

void Echo(int key) { PrintMessage("%c", static_cast<char>(key)); }

// What the main menu does before a key's action: echo the key; for the game keys, also refuse without a scenario.
constexpr std::uint8_t kPlainKey = 0;
constexpr std::uint8_t kEchoedKey = 1;
constexpr std::uint8_t kGameKey = 3;

// Main menu rows: the key, what is done before, and what it does.
struct MainMenuRow {
  int key;
  std::uint8_t before;
  int (*run)(CGameUI& ui);
};

// Special tools menu rows: key and tool.
struct ToolRow {
  int key;
  int (*run)(CGameUI& ui);
};

// The row of a key in a menu table, or null.
template <typename Row, std::size_t N>
const Row* FindKeyRow(const Row (&rows)[N], int key) {
  for (const Row& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

const ToolRow kTools[] = {
    {'A', [](CGameUI& ui) { return UIVectorFrameDisplay(ui.dataSet); }},
    {'B', [](CGameUI&) { return UISoundTest(); }},
    {'C', [](CGameUI&) { return UIBitmapConversion(); }},
    {'D', [](CGameUI&) { return UIImageViewer(); }},
    {'E', [](CGameUI&) { return UIDataFileStripTool(); }},
    {'F', [](CGameUI&) { return UICombinedFileTool(); }},
    {'Z', [](CGameUI& ui) { return ui.Benchmarks(); }},
    {plat::VK_F2, [](CGameUI& ui) { return ui.DebugOptionsMenu(); }},
};

}  // namespace

int CGameUI::ShowTitle() {
  CTextDisplay* d = fsText.get();
  if (!d) return 0;
  d->Clear();
  d->SetRowFraction(0.25f, 18);
  d->WriteAligned(0.5f, "Orvanel Engine", 1);
  d->NewLine();
  d->WriteAligned(0.5f, kTitleTagLine, 1);
  d->NewLine();
  d->NewLine();
  char text[48];
  std::snprintf(text, sizeof(text), "Scenario ID: %u", static_cast<unsigned>(dataSet));
  d->WriteAligned(0.5f, text, 1);
  if (title) {
    d->SetMarginFraction(0.05f);
    d->WriteAlignedWrapped(0.5f, title.get(), 1);
  }
  d->NewLine();
  d->NewLine();
  WriteMenuLines(d, kMainMenuLines, std::size(kMainMenuLines));
  d->NewLine();
  d->WriteClipped(kChoicePrompt, 0);
  return 1;
}

int CGameUI::ShowMainMenu() {
  if (uiControl) uiControl->mode = kModeMainMenu;
  if (!fsText) return 0;
  SwitchTextDisplay(fsText.get());
  fsText->ShowCaret();
  return ShowTitle();
}

void CGameUI::StartFailurePath() {
  FreeGame();
  PressAnyKey();
  ShowMainMenu();
}

int CGameUI::PlayLoadedGame(bool loaded, const char* failure) {
  if (!loaded) {
    if (failure) PrintMessage("%s", failure);
    StartFailurePath();
    return 1;
  }
  if (!StartGame()) {
    StartFailurePath();
    return 1;
  }
  CheckEndMenu();
  return 1;
}

int CGameUI::MainMenuKey(std::uint32_t message, plat::WParam wParam) {
  if (message != plat::WM_KEYDOWN) return 1;
  // Inside the member, so the rows reach the menu's private steps.
  static const MainMenuRow kMainMenuRows[] = {
      {'1', kGameKey, [](CGameUI& ui) { return ui.NewGameFromMenu(false); }},
      {'2', kGameKey, [](CGameUI& ui) { return ui.NewGameFromMenu(true); }},
      {'3', kGameKey, [](CGameUI& ui) { return ui.LoadCurrentFromMenu(); }},
      {'4', kGameKey, [](CGameUI& ui) { return ui.LoadSaveFromMenu(false); }},
      {'A', kPlainKey, [](CGameUI& ui) { return ui.AdvancedMenu(); }},
      {'S', kEchoedKey, [](CGameUI& ui) { return ui.SelectScenario(); }},
      {'D', kEchoedKey, [](CGameUI& ui) { return ui.SelectScenario(); }},
      {'Q', kEchoedKey,
       [](CGameUI& ui) {
         if (ConfirmQuit()) {
           RequestQuit();
         } else {
           ui.ShowTitle();
         }
         return 1;
       }},
      {plat::VK_F1, kPlainKey,
       [](CGameUI& ui) {
         ui.ShowTitle();
         return 1;
       }},
      {plat::VK_F2, kPlainKey, [](CGameUI& ui) { return ui.SpecialToolsMenu(); }},
      {plat::VK_F11, kPlainKey,
       [](CGameUI& ui) {
         PrintMessage("Test Routine");
         ui.PressAnyKey();
         ui.ShowTitle();
         return 1;
       }},
  };
  int key = static_cast<int>(wParam);
  const MainMenuRow* row = FindKeyRow(kMainMenuRows, key);
  if (!row) return 1;
  if (row->before & kEchoedKey) Echo(key);
  if (row->before == kGameKey && dataSet == 0) {
    PrintMessage("Please select a valid scenario first");
    PressAnyKey();
    ShowTitle();
    return 1;
  }
  return row->run(*this);
}

int CGameUI::NewGameFromMenu(bool createCharacter) {
  if (!InitGame()) {
    ShowTitle();
    return 1;
  }
  PrintLineEnd();
  if (!createCharacter) {
    if (!game->NewGameDChar()) {
      PrintMessage("ERROR: Failed to create new game");
      StartFailurePath();
      return 1;
    }
  } else {
    int created = game->NewGameCreateChar();
    if (created != 1) {
      PrintMessage(created == 2 ? "Canceled" : "ERROR: Failed to create new game");
      StartFailurePath();
      return 1;
    }
  }
  if (!StartGame()) StartFailurePath();
  return 1;
}

int CGameUI::LoadCurrentFromMenu() {
  // A save stopped half way through its swap gets its name back before anyone looks for it.
  RecoverSaveFolders(dataSet);
  if (!CurrentSaveExists()) {
    PrintMessage("Current save does not exist");
    PressAnyKey();
    ShowTitle();
    return 1;
  }
  if (!InitGame()) {
    ShowTitle();
    return 1;
  }
  PrintLineEnd();
  if (game->CheckSaveVersion(nullptr) == 2) {
    StartFailurePath();
    return 1;
  }
  return PlayLoadedGame(game->LoadCurrentGame(), "ERROR: Failed to load current game");
}

int CGameUI::LoadSaveFromMenu(bool convert) {
  char path[kSavePathSize] = "";
  RecoverSaveFolders(dataSet);
  int chosen = PromptSetupLoad(path, sizeof(path), &loadName, dataSet);
  if (chosen != 1 && chosen != 2) {
    PressAnyKey();
    ShowTitle();
    return 1;
  }
  // A combined save waits in its staging folder until it is accepted; the current save stays as it is.
  const bool staged = chosen == 2;
  if (!InitGame()) {
    if (staged) DiscardStagedSave(dataSet);
    ShowTitle();
    return 1;
  }
  PrintLineEnd();
  if (convert) {
    // Conversion works on the current save, so the unpacked save takes its place first; the replaced current
    // save is kept until the conversion is known to have worked.
    if (staged && !CommitStagedSaveMode(dataSet, StagedCommit::kKeepOld)) {
      DiscardStagedSave(dataSet);
      StartFailurePath();
      return 1;
    }
    const bool converted = game->ConvertAndLoadGame(staged ? nullptr : path) == 1;
    if (staged) FinishStagedLoad(dataSet, converted ? 1 : 0);
    return PlayLoadedGame(converted, nullptr);
  }
  if (game->CheckSaveVersion(path) == 2) {
    if (staged) DiscardStagedSave(dataSet);
    StartFailurePath();
    return 1;
  }
  // The load commits a staged save itself and keeps the current one until it knows the outcome.
  return PlayLoadedGame(game->LoadNamedOrCurrentGame(path), "ERROR: Failed to load saved game");
}

int CGameUI::AdvancedMenu() {
  CTextDisplay* d = fsText.get();
  d->Clear();
  d->SetRowFraction(0.5f, 9);
  d->WriteAligned(0.5f, "Advanced Options Menu", 1);
  d->NewLine();
  d->WriteAlignedMargin(0.5f, "1: Convert and load from old save", 1);
  d->NewLine();
  d->WriteClipped(kChoicePrompt, 0);
  int key = InputKey();
  if (key == '1') {
    Echo(key);
    return LoadSaveFromMenu(true);
  }
  PrintMessage("NONE");
  PressAnyKey();
  ShowTitle();
  return 1;
}

int CGameUI::SelectScenario() {
  PrintMessageInline("Scenario ID? ");
  long long number = LeadingNumber(InputLine(0));
  if (number > kMaxScenarioID) {
    // A number that a data set cannot have would wrap onto another data set.
    PrintMessage("ERROR: Invalid scenario ID %lld", number);
    PressAnyKey();
  } else if (number >= 1) {
    char path[32];
    std::snprintf(path, sizeof(path), "DATA%lld\\main.cfg", number);
    ResetMainConfig();
    auto newSet = static_cast<std::uint16_t>(number);
    // The scenario being read is the data set in force for its includes, until a DATASET line says otherwise.
    dataSet = newSet;
    if (ReadMainConfig(path)) {
      dataSet = newSet;
      FreeGame();
      // The title would cover the warnings at once: the player reads them first.
      if (PrintConfigWarnings()) PressAnyKey();
    } else {
      PrintConfigWarnings();
      PrintMessage("ERROR: Failed to read config file (%s)", path);
      PressAnyKey();
      dataSet = 0;
    }
  }
  ShowTitle();
  return 1;
}

int CGameUI::SpecialToolsMenu() {
  CTextDisplay* d = fsText.get();
  d->Clear();
  d->SetRowFraction(0.5f, 11);
  d->WriteAligned(0.5f, "Special Options Menu", 1);
  d->NewLine();
  WriteMenuLines(d, kSpecialToolsLines, std::size(kSpecialToolsLines));
  d->NewLine();
  d->WriteClipped(kChoicePrompt, 0);
  int key = InputKey();
  SwitchTextDisplay(mainText.get());
  if (const ToolRow* row = FindKeyRow(kTools, key)) row->run(*this);
  SwitchTextDisplay(fsText.get());
  ShowTitle();
  return 1;
}

int CGameUI::DebugOptionsMenu() {
  PrintMessage("OPTIONS MENU");
  PrintLineEnd();
  PrintMessage("*** Options Menu ***");
  PrintMessage("D: Toggle Debug Messages");
  PrintMessageInline("> ");
  if (InputKey() == 'D') {
    PrintMessage("Toggle DBG");
    PrintMessage(ToggleDebugMessages() ? "DBG ON" : "DBG OFF");
    PressAnyKey();
  } else {
    PrintLineEnd();
  }
  return 1;
}

int CGameUI::Benchmarks() {
  for (;;) {
    PrintMessage("*** Benchmarks ***");
    PrintMessage("0: Exit");
    PrintMessage("1) TextDisplay");
    PrintMessage("2) TD");
    PrintMessageInline("Choice: ");
    long long choice = LeadingNumber(InputLine(0));
    if (choice == 0 || IsQuitting()) return 1;
    PrintMessageInline("Iterations: ");
    long long count = LeadingNumber(InputLine(0));
    char start[64];
    GetTimeText(start, sizeof(start));
    if (choice == 1 || choice == 2) {
      for (long long i = 0; i < count && !IsQuitting(); ++i) {
        if (choice == 1) PrintMessage("TEST LINE");
        if (choice == 2) PrintMessage("TEST LINE %lld", i);
      }
    }
    char end[64];
    GetTimeText(end, sizeof(end));
    PrintMessage("Start time: %s", start);
    PrintMessage("End time: %s", end);
  }
}

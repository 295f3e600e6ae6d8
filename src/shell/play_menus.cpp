// The menus of play: options (F2) with the advanced and bug fix options, the help screen (F1) and the End Menu.
#include <cstdint>

#include "data/save_folders.h"
#include "data/save_swap.h"
#include "framework/console.h"
#include "framework/message_loop.h"
#include "framework/token_reader.h"
#include "shell/game_ui.h"

namespace {

// A menu row: the key and what it does with the options; the few that reach another role of the game object
// (animation, loading, restarting) go through the shell's game object.
struct MenuRow {
  int key;
  // The rows are lambdas without captures, which convert to this plain function pointer, so a row
  // reaches its state only through the two arguments or global functions.
  void (*run)(CGameUI& ui, CGameOptionServices& options);
};

void PrintLines(const char* const* lines, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) PrintMessage("%s", lines[i]);
}

// Keys are compared exactly; null means the key has no row, which RunPlayMenu answers by returning
// to the prompt.
const MenuRow* FindRow(const MenuRow* rows, std::size_t count, int key) {
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i].key == key) return &rows[i];
  }
  return nullptr;
}

void ToggleDebugAndReport() {
  PrintMessage("Toggle DBG");
  // The call itself flips the mode and its result picks the text, so it must run exactly once per
  // toggle.
  PrintMessage(ToggleDebugMessages() ? "DBG ON" : "DBG OFF");
}

// The low byte of a typed number, as the menus take it.
std::uint8_t TypedLevel() { return static_cast<std::uint8_t>(LeadingNumber(InputLine(0)) & 0xFF); }

// This is display text only: the keys that work come from kOptionsRows, so a new option needs an
// entry in both tables.
const char* const kOptionsLines[] = {
    "OPTIONS",
    "*** Options ***",
    "Q: Quit Game",
    "M: Quit to Main Menu",
    "S: Save Game",
    "L: Load Game",
    "R: Restart Game (from current save)",
    "N: Toggle Sound",
    "A: Toggle Animation",
    "P: Toggle Text Pause",
    "V: Set Verbosity",
    "I: Inventory options",
    "K: Reorder Known Spell List",
    "C: Casting options",
    "F1: Output help to text file",
    "F2: Advanced options",
};

// RunPlayMenu does nothing after a row has run, so a row that finishes its work here calls
// ReturnToPrompt itself, while the others leave the next step to the function they call.
const MenuRow kOptionsRows[] = {
    {'A',
     [](CGameUI& ui, CGameOptionServices& options) {
       PrintMessage("Toggle Animation");
       CGameWorldServices& world = *ui.game;
       // Any nonzero setting becomes 0 and 0 becomes 1; the new value is then stored, applied and
       // printed.
       std::uint8_t value = world.GetAnimate() ? 0 : 1;
       world.SetAnimate(value);
       // The setting is stored in either case, but it is applied at once only while the map
       // displays are on.
       if (ui.mapDisplaysOn) world.ApplyAnimation(value);
       PrintMessage("Animation: %d", value);
       options.ReturnToPrompt();
     }},
    {'C',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Casting options");
       options.SwitchCastingMode();
     }},
    {'I',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Inventory options");
       options.InventoryOptions();
     }},
    {'K',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Reorder Known Spell List");
       options.ReorderKnownSpellList();
     }},
    {'L',
     [](CGameUI& ui, CGameOptionServices&) {
       PrintMessage("Load Game");
       ui.game->LoadGamePrompt();
     }},
    {'M',
     [](CGameUI& ui, CGameOptionServices& options) {
       PrintMessage("Main Menu");
       if (!ConfirmQuit()) {
         options.ReturnToPrompt();
         return;
       }
       PrintLineEnd();
       // This frees the game, and options refers to that same game object, so nothing in the row
       // may use it afterwards.
       ui.QuitToMainMenu();
     }},
    {'N',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Toggle Sound On/Off");
       options.ToggleSound();
       options.ReturnToPrompt();
     }},
    {'P',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Toggle Text Pause On/Off");
       options.ToggleTextPause();
       options.ReturnToPrompt();
     }},
    {'Q',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Quit");
       if (ConfirmQuit()) {
         RequestQuit();
       } else {
         options.ReturnToPrompt();
       }
     }},
    {'R',
     [](CGameUI& ui, CGameOptionServices& options) {
       PrintMessage("Restart");
       PrintMessageInline("Are you sure you want to restart? ");
       if (!GetYesNo()) {
         options.ReturnToPrompt();
         return;
       }
       PrintLineEnd();
       ui.game->RestartGame();
     }},
    {'S',
     [](CGameUI& ui, CGameOptionServices&) {
       PrintMessage("Save Game");
       ui.SaveGame();
     }},
    {'V',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Set Verbosity (current %d)", options.GetVerbosity());
       PrintMessage("1: Minimum messages");
       PrintMessage("2: Standard messages");
       PrintMessage("3: Extra messages");
       PrintMessage("4: Advanced messages");
       PrintMessageInline("Level? ");
       std::uint8_t level = TypedLevel();
       // TypedLevel has already cut the number to its low byte: 0 and 5 are refused and leave the
       // verbosity alone, while 260 arrives as 4 and is taken.
       if (level >= 1 && level <= 4) {
         options.SetVerbosity(level);
         PrintMessage("Done");
       }
       options.ReturnToPrompt();
     }},
    {plat::VK_F1,
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Output help to text file");
       options.HelpToFile();
     }},
    {plat::VK_F2, [](CGameUI& ui, CGameOptionServices&) { ui.AdvancedOptionsMenu(); }},
};

const char* const kAdvancedLines[] = {
    "ADVANCED OPTIONS",      "*** Advanced Options ***",   "B: Bug fix options",
    "D: Toggle Debug Messages", "R: Toggle Redraw Debug Mode", "W: Toggle Draw Mode",
};

const MenuRow kAdvancedRows[] = {
    {'B', [](CGameUI& ui, CGameOptionServices&) { ui.BugFixOptions(); }},
    {'D',
     [](CGameUI&, CGameOptionServices& options) {
       ToggleDebugAndReport();
       options.ReturnToPrompt();
     }},
    {'R',
     [](CGameUI&, CGameOptionServices& options) {
       PrintMessage("Toggle Redraw DBG");
       options.ToggleRedrawDebug();
       options.ReturnToPrompt();
     }},
    {'W',
     [](CGameUI& ui, CGameOptionServices& options) {
       PrintMessage("Toggle Draw Mode");
       int on = 0;
       if (!ui.ToggleDrawMode(&on)) {
         PrintMessage("Failed to initialize FSB mode");
         return;
       }
       PrintMessage(on ? "FSB Mode" : "Standard Mode");
       options.ReturnToPrompt();
     }},
};

// There is no row table for these: BugFixOptions passes the typed number straight to the game, so
// the numbers shown must match what BugFixOption expects.
const char* const kBugFixLines[] = {
    "BUG FIX OPTIONS",
    "*** Bug Fix Options ***",
    "1: Remove invalid exit point",
    "2: Recalculate attribute-related values",
    "3: Restore lost flags from party member",
    "4: Recalculate encumbrance",
};

}  // namespace

// Runs one key of a play menu: the lines with the automatic pause off, the prompt, the row of the key.
static void RunPlayMenu(CGameUI& ui, const char* const* lines, std::size_t lineCount, const MenuRow* rows,
                        std::size_t rowCount) {
  // The reference is taken without a test, so callers must have checked that ui.game is set.
  CGameServices& game = *ui.game;
  // With the automatic pause off, a list as long as the sixteen option lines prints without
  // stopping for a key; RestoreTextPause below puts the pause back before the prompt waits.
  if (ui.mainText) ui.mainText->SetAutoPause(0);
  PrintLines(lines, lineCount);
  game.RestoreTextPause();
  PrintMessageInline("> ");
  int key = InputKey();
  if (const MenuRow* row = FindRow(rows, rowCount, key)) {
    // A row may free the game, as quitting to the main menu does, so the local game reference must
    // not be used after this call.
    row->run(ui, game);
  } else {
    PrintLineEnd();
    game.ReturnToPrompt();
  }
}

int CGameUI::OptionsMenu() {
  if (!game) return 1;
  RunPlayMenu(*this, kOptionsLines, std::size(kOptionsLines), kOptionsRows, std::size(kOptionsRows));
  return 1;
}

// The F2 row of the options menu calls this, so it runs nested inside the outer RunPlayMenu, which
// has nothing left to do when it returns.
int CGameUI::AdvancedOptionsMenu() {
  if (!game) return 1;
  RunPlayMenu(*this, kAdvancedLines, std::size(kAdvancedLines), kAdvancedRows, std::size(kAdvancedRows));
  return 1;
}

int CGameUI::BugFixOptions() {
  if (!game) return 1;
  if (mainText) mainText->SetAutoPause(0);
  PrintLines(kBugFixLines, std::size(kBugFixLines));
  game->RestoreTextPause();
  PrintMessageInline("> ");
  std::uint8_t option = TypedLevel();
  // Unlike the key menus, this one hands the game's own result back to its caller; any other
  // number goes to the prompt and gives 1.
  if (option >= 1 && option <= 4) return game->BugFixOption(option);
  game->ReturnToPrompt();
  return 1;
}

int CGameUI::QuitToMainMenu() {
  // The map display is cleared through the game object, so this has to come before FreeGame.
  if (game) game->ClearMapDisplay();
  if (sidebar) sidebar->BlankScreen();
  FreeGame();
  return ShowMainMenu();
}

int CGameUI::ShowHelp() {
  if (!game) return 0;
  bool switched = false;
  if (!textOnly) {
    ToggleTextScreen();
    // The flag is read again after the toggle, so the screen is switched back below only if this
    // call really changed it. A player already in text mode stays there.
    switched = textOnly != 0;
  }
  int written = game->Help(nullptr);
  if (switched) {
    // The wait keeps the help on the screen until a key is pressed; without it the toggle would
    // take the text away at once.
    PressAnyKey();
    ToggleTextScreen();
  }
  game->ReturnToPrompt();
  return written ? 1 : 0;
}

int CGameUI::CheckEndMenu() {
  if (!uiControl || !uiControl->endOfGame) return 1;
  EndMenu();
  // The pointer is tested again because the menu may have gone through QuitToMainMenu, which frees
  // the game.
  if (uiControl) uiControl->endOfGame = 0;
  return 1;
}

int CGameUI::ResumeFromEndMenu(const char* save) {
  // The flag is cleared before loading, so finding it set after a successful load means that the
  // resumed game has ended too. A null save restarts from the current one.
  uiControl->endOfGame = 0;
  const int resumed = game->LoadAndResumeGame(save);
  if (!resumed) {
    // A failed load puts the flag back, so the game still counts as ended while the menu is shown
    // again.
    uiControl->endOfGame = 1;
    return 0;
  }
  // A game that ended again at once shows the menu again.
  return uiControl->endOfGame == 0;
}

// The loop repeats until the player quits, goes to the main menu, resumes a game that goes on, or
// takes the debug exit. Breaking out of the switch shows the whole menu again.
int CGameUI::EndMenu() {
  if (!uiControl || !game) return 1;
  for (;;) {
    PrintMessage("*** End Menu ***");
    PrintMessage("Q: Quit game");
    PrintMessage("M: Quit to main menu");
    PrintMessage("R: Restart game (from current save)");
    PrintMessage("L: Load game");
    if (uiControl->saveAllowed) PrintMessage("S: Save game");
    PrintMessageInline("> ");
    int key = InputKey();
    // A quit can be requested while the menu waits for a key, so this is tested before the key is
    // acted on.
    if (IsQuitting()) return 1;
    switch (key) {
      case 'L': {
        PrintMessage("Load Game");
        char path[kSavePathSize] = "";
        RecoverSaveFolders(dataSet);
        int chosen = PromptSetupLoad(path, sizeof(path), &loadName, dataSet);
        // Only 1 and 2 go on to the load, 2 standing for a staged save; with any other result the
        // menu comes back after a key press.
        if (chosen != 1 && chosen != 2) {
          PressAnyKey();
          break;
        }
        if (game->CheckSaveVersion(path) == 2) {
          // No load will follow to commit the staged save, so it is dropped here; a save chosen
          // with result 1 is left as it is.
          if (chosen == 2) DiscardStagedSave(dataSet);
          PressAnyKey();
          break;
        }
        // The load commits a staged save itself and keeps the current one until it knows the outcome.
        if (ResumeFromEndMenu(path)) return 1;
        break;
      }
      case 'R':
        PrintMessage("Restart");
        if (ResumeFromEndMenu(nullptr)) return 1;
        break;
      case 'M':
        PrintMessage("Main Menu");
        QuitToMainMenu();
        // The game has been freed by now, so the loop must not go round again.
        return 1;
      case 'Q':
        PrintMessage("Quit");
        RequestQuit();
        return 1;
      case 'S':
        // The S line is hidden when saving is not allowed, but the key can still be pressed, so
        // the test is repeated here.
        if (!uiControl->saveAllowed) {
          PrintLineEnd();
          break;
        }
        PrintMessage("Save Game");
        game->SetMapSaveAllowed(1);
        game->SaveNamedGame();
        break;
      case plat::VK_F12:
        // This key is not listed in the menu, and without cheats it acts like an unknown key.
        if (!game->IsCheatAllowed()) {
          PrintLineEnd();
          break;
        }
        PrintMessage("(DEBUG EXIT)");
        if (uiControl->mode == kModeNone) game->ReturnToPlayScreen();
        return 1;
      default:
        PrintLineEnd();
        break;
    }
  }
}

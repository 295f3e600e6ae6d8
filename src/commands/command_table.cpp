// The player's commands as data: operation, keys by view, key-map actions, word and turn rule.
#include "commands/command_table.h"

#include <cstring>

#include "platform/platform.h"

namespace {

using T = CommandTurn;
constexpr int kLeft = plat::VK_LEFT, kRight = plat::VK_RIGHT, kUp = plat::VK_UP, kDown = plat::VK_DOWN;
constexpr int kSpace = plat::VK_SPACE;
constexpr std::uint8_t kOH = kCommandViewOverhead, kFP = kCommandViewFirstPerson, kBoth = kCommandViewBoth;

// Keys with Control held.
constexpr CommandKey Ctrl(int key) { return {key, true}; }

// The first word of a command that prints one of two by its state or arguments is the first of them.
const CommandRow kCommands[] = {
    {"MovePlayer", {{kLeft}, {kRight}, {kUp}, {kDown}}, {}, 1, 4, kOH, "WEST", T::kYes},
    {"TurnPlayer", {}, {{kLeft}, {kRight}}, 1, 2, kFP, "LEFT", T::kUnlessTurningFree},
    {"AdvancePlayer", {}, {{kUp}, {kDown}}, 3, 4, kFP, "ADVANCE", T::kYes},
    // P passes where the scenario has no party system.
    {"Pass", {{kSpace}}, {{kSpace}}, 24, 24, kBoth, "PASS", T::kYes},
    {"AttackOH", {{'A'}}, {}, 5, 5, kOH, "ATTACK--", T::kYes},
    {"AttackFP", {}, {{'A'}}, 5, 5, kFP, "ATTACK", T::kYes},
    {"Board", {{'B'}}, {{'B'}}, 6, 6, kBoth, "BOARD ", T::kYes},
    {"Cast", {{'C'}}, {{'C'}}, 7, 7, kBoth, "CAST-", T::kSpellKind},
    {"Descend", {{'D'}}, {{'D'}}, 8, 8, kBoth, nullptr, T::kYes},
    {"Drop", {Ctrl('D')}, {Ctrl('D')}, 9, 9, kBoth, "DROP", T::kYes},
    {"EnterLocation", {{'E'}}, {{'E'}}, 10, 10, kBoth, "ENTER", T::kYes},
    {"Fire", {{'F'}}, {}, 11, 11, kOH, "FIRE ", T::kYes},
    {"GetItem", {{'G'}}, {{'G'}}, 12, 12, kBoth, "GET ", T::kYes},
    {"Ignite", {{'I'}}, {{'I'}}, 14, 14, kBoth, "IGNITE", T::kZoom},
    {"InventoryList", {Ctrl('I')}, {Ctrl('I')}, 15, 15, kBoth, "INVENTORY:", T::kNo},
    {"Jump", {{'J'}}, {{'J'}}, 16, 16, kBoth, "JUMP...WHEE...", T::kYes},
    {"Klimb", {{'K'}}, {{'K'}}, 17, 17, kBoth, nullptr, T::kYes},
    {"Launch", {{'L'}}, {{'L'}}, 18, 18, kBoth, "LAUNCH--", T::kYes},
    {"LookOH", {Ctrl('L')}, {}, 19, 19, kOH, "LOOK -- ", T::kNo},
    {"LookFP", {}, {Ctrl('L')}, 19, 19, kFP, "LOOK -- ", T::kNo},
    {"Magic", {{'M'}}, {{'M'}}, 20, 20, kBoth, "MAGIC SPELL READY #: ", T::kYes},
    // The key is the overhead view's only; the action serves both.
    {"MoveNPC", {Ctrl('M')}, {}, 21, 21, kBoth, "MOVE NPC -- ", T::kYes},
    {"Negate", {{'N'}}, {{'N'}}, 22, 22, kBoth, "NEGATE TIME", T::kZoom},
    {"OfferGold", {{'O'}}, {}, 23, 23, kOH, "OFFER GOLD DIRECT-", T::kYes},
    {"PartyMenu", {{'P'}}, {{'P'}}, 0, 0, 0, nullptr, T::kOwnMenu},
    {"AskSaveOnQuit", {{'Q'}}, {{'Q'}}, 25, 25, kBoth, nullptr, T::kOwnMenu},
    {"Ready", {{'R'}}, {{'R'}}, 27, 27, kBoth, "READY WEAPON:", T::kZoom},
    {"Rest", {Ctrl('R')}, {Ctrl('R')}, 28, 28, kBoth, "REST", T::kYes},
    {"Steal", {{'S'}}, {}, 29, 29, kOH, "STEAL [NYI]", T::kNo},
    {"Talk", {{'T'}}, {}, 30, 30, kOH, "TALK -- ", T::kYes},
    {"UnlockOH", {{'U'}}, {}, 31, 31, kOH, "UNLOCK DIRECTION-", T::kYes},
    {"UnlockFP", {}, {{'U'}}, 31, 31, kFP, "UNLOCK", T::kYes},
    // Modes 0, 1 (USEINV) and 2 (USEVEH); the built-in key uses mode 0.
    {"Use", {Ctrl('U')}, {Ctrl('U')}, 32, 34, kBoth, "USE-", T::kZoom},
    {"View", {{'V'}}, {{'V'}}, 35, 35, kBoth, "VIEW:", T::kYes},
    {"Wear", {{'W'}}, {{'W'}}, 36, 36, kBoth, "WEAR ARMOR:", T::kYes},
    {"ExitVehicle", {{'X'}}, {{'X'}}, 37, 37, kBoth, "X-IT", T::kYes},
    {"Yell", {{'Y'}}, {{'Y'}}, 38, 38, kBoth, "YELL WHAT?", T::kYes},
    {"Stats", {{'Z'}}, {{'Z'}}, 39, 39, kBoth, nullptr, T::kNo},
    {"StatsList", {Ctrl('Z')}, {Ctrl('Z')}, 40, 40, kBoth, nullptr, T::kNo},
    {"ShowObjectState", {{plat::VK_RETURN}, Ctrl(plat::VK_RETURN)}, {}, 41, 49, kOH, "SHOW OBJECT STATE", T::kNo},
    {"ToggleCheatMode", {{plat::VK_TAB}}, {{plat::VK_TAB}}, 0, 0, 0, nullptr, T::kNo},
    {"QuickHelp", {Ctrl(plat::VK_F1)}, {Ctrl(plat::VK_F1)}, 0, 0, 0, nullptr, T::kNo},
    {"Help", {{plat::VK_F1}}, {{plat::VK_F1}}, 0, 0, 0, nullptr, T::kNo},
    {"SaveNamedGame", {{plat::VK_F3}}, {{plat::VK_F3}}, 0, 0, 0, "Save Game", T::kNo},
    {"LoadGamePrompt", {{plat::VK_F4}}, {{plat::VK_F4}}, 0, 0, 0, "Load Game", T::kNo},
    // Any letter or digit without a command, action 13 and the actions a view's handler does not serve.
    {"IllegalCommand", {{'H'}}, {{'H'}, {'F'}, {'S'}, {'T'}}, 13, 13, kBoth, "-ILLEGAL COMMAND!", T::kNo},
    // The view map's keys: arrows scroll, Space centres, any other key leaves.
    {"ScrollViewMap", {}, {}, 0, 0, 0, nullptr, T::kNo},
    {"CenterViewMap", {}, {}, 0, 0, 0, nullptr, T::kNo},
    {"ExitViewMap", {}, {}, 0, 0, 0, nullptr, T::kUnlessCheat},
};

}  // namespace

std::span<const CommandRow> GetCommandTable() { return kCommands; }

const CommandRow* FindCommandRow(const char* operation) {
  if (!operation) return nullptr;
  for (const CommandRow& row : kCommands) {
    if (std::strcmp(row.operation, operation) == 0) return &row;
  }
  return nullptr;
}

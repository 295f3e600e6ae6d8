// The player's commands as data: each one's operation, its keys in the overhead and first-person views, its
// key-map actions, the word it prints first and whether it uses the turn.
//
// The shell's key tables do the dispatch; this table is what the commands promise, so a test can hold the two
// against each other.
#pragma once

#include <cstdint>
#include <span>

// How a completed command treats the player's turn.
enum class CommandTurn : std::uint8_t {
  kYes,                // ends the turn
  kNo,                 // prints the prompt again
  kZoom,               // ends the turn, except while the zoom-attack flag is set
  kSpellKind,          // a simple spell ends the turn; a complex one follows the zoom rule
  kUnlessTurningFree,  // ends the turn unless FPTURNINGFREE is on
  kUnlessCheat,        // leaving ends the turn unless cheat mode is on
  kOwnMenu,            // a menu of its own decides
};

// A key of a view: a virtual key, with Control held or not. Key 0 ends a row's list.
struct CommandKey {
  int key = 0;
  bool control = false;
};

inline constexpr std::uint8_t kCommandViewOverhead = 1;
inline constexpr std::uint8_t kCommandViewFirstPerson = 2;
inline constexpr std::uint8_t kCommandViewBoth = kCommandViewOverhead | kCommandViewFirstPerson;
inline constexpr int kCommandKeysPerView = 4;

struct CommandRow {
  const char* operation;                           // the game object's operation the keys call
  CommandKey overheadKeys[kCommandKeysPerView];    // none: the overhead view does not offer it
  CommandKey firstPersonKeys[kCommandKeysPerView];
  std::uint8_t firstAction;                        // key-map actions first to last; 0: none
  std::uint8_t lastAction;
  std::uint8_t actionViews;                        // the views whose handler serves those actions
  const char* word;                                // what the command prints first; null: none
  CommandTurn turn;
};

std::span<const CommandRow> GetCommandTable();
// The row of the operation; null when none.
const CommandRow* FindCommandRow(const char* operation);

// The key map of "keymap.dat": keys (with Control or Shift) bound to the player's actions.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/pointer_lists.h"

class CKeyInput;

// One binding; while the file is read key is the character, after the split the virtual key.
struct CKeyDef {
  std::uint8_t key = 0;
  std::uint8_t modifiers = 0;
  std::uint8_t action = 0;
};

inline constexpr std::uint8_t kKeyModShift = 2;
inline constexpr std::uint8_t kKeyModControl = 4;
// Action codes run from 1 to this; 0 is a word that matched none.
inline constexpr int kKeymapActionCount = 49;
inline constexpr const char* kKeymapFileName = "keymap.dat";

// Frees every definition of the map and the map itself; null does nothing.
void DestroyKeyDefList(CVPList* keyMap);
struct CKeyMapDeleter {
  void operator()(CVPList* keyMap) const { DestroyKeyDefList(keyMap); }
};
// A key map owns its definitions.
using KeyMapPtr = std::unique_ptr<CVPList, CKeyMapDeleter>;

int ParseKeymapAction(const char* word);
// 1 for a bindable character, with its virtual key (0 where the character is the code) and whether the key
// also has a built-in meaning; else an error line and 0.
int TranslateKMKey(int character, std::uint8_t* virtualKey, std::uint8_t* override);
// The definitions of the file, or null when it cannot be opened or holds an error.
KeyMapPtr LoadKeymap(const char* path);
KeyMapPtr LoadKeymapFile(std::uint16_t dataSet);
// Moves the definitions of source into the two maps (either left null when it would be empty).
int CreateKMLists(CVPList* source, KeyMapPtr* unused, KeyMapPtr* override);
// The first definition for the key whose modifiers are held; null when none.
CKeyDef* FindKeyDef(const CVPList* keyMap, int key, const CKeyInput* keyInput);
// 1 also when the data set has no key map (then the outputs are left); 0 when the split fails.
int InitKeymaps(std::uint16_t dataSet, KeyMapPtr* unused, KeyMapPtr* override);

// The key map of "keymap.dat": keys (with Control or Shift) bound to the player's actions.
#include "shell/key_map.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/token_reader.h"

namespace {

// The action words, by code (row i is code i + 1).
const char* const kActionWords[kKeymapActionCount] = {
    "LEFT",      "RIGHT",     "UP",          "DOWN",       "ATTACK",    "BOARD",       "CAST",
    "DESCEND",   "DROP",      "ENTER",       "FIRE",       "GET",       "HYPERWARP",   "IGNITE",
    "INVENTORY", "JUMP",      "KLIMB",       "LAUNCH",     "LOOK",      "MAGIC",       "MOVENPC",
    "NEGATE",    "OFFER",     "PASS",        "QUITSAVE",   "QUITNOSAVE", "READY",      "REST",
    "STEAL",     "TALK",      "UNLOCK",      "USE",        "USEINV",    "USEVEH",      "VIEW",
    "WEAR",      "EXIT",      "YELL",        "STATS",      "STATSLIST", "SGO",         "SGOSELECT",
    "SGONMET",   "SGONATTACK", "SGOHP",      "SGODISABLED", "SGODELAY", "SGOALLY",     "SGOCREATURE",
};

// The bindable characters: their virtual key (0 = the character itself) and their key map.
struct KeyRow {
  // An inclusive range, so one row covers A to Z; single keys have first equal to last.
  char first, last;
  std::uint8_t virtualKey;
  // 1 sends a binding to the override map, which PlayKey asks before the built-in table; 0 sends
  // it to the unused map, asked after it.
  std::uint8_t override;
};

// The override rows include every character key found in the built-in table: letters, space, tab,
// return, '-' and '='. A character that gains a built-in meaning needs a 1 here, or the built-in
// command would win over the data set's binding. Arrows and function keys have no row and cannot
// be bound.
const KeyRow kKeys[] = {
    {'A', 'Z', 0, 1},   {'0', '9', 0, 0},   {' ', ' ', 0, 1},   {'\t', '\t', 0, 1}, {'\r', '\r', 0, 1},
    {'\b', '\b', 0, 0}, {'\'', '\'', 222, 0}, {',', ',', 188, 0}, {'-', '-', 189, 1}, {'.', '.', 190, 0},
    {'/', '/', 191, 0}, {';', ';', 186, 0}, {'=', '=', 187, 1}, {'[', '[', 219, 0}, {'\\', '\\', 220, 0},
    {']', ']', 221, 0}, {'`', '`', 192, 0},
};

// The named key tokens and their characters.
struct NamedKey {
  const char* name;
  char character;
};

// Each character here needs a row in kKeys too, because KeyTokenCharacter returns it without
// checking and CreateKMLists fails on a character that has none.
const NamedKey kNamedKeys[] = {{"SB", ' '}, {"TAB", '\t'}, {"BS", '\b'}, {"RET", '\r'}};

// The ranges do not overlap, so at most one row fits. Lowercase letters have no row and yield
// null.
const KeyRow* FindKeyRow(int character) {
  for (const KeyRow& row : kKeys) {
    if (character >= row.first && character <= row.last) return &row;
  }
  return nullptr;
}

// The character a key token stands for; 0 when the token names no bindable key.
int KeyTokenCharacter(const char* token) {
  // A one-character token stands for itself if it has a row. The cast to unsigned char keeps bytes
  // above 127 from turning into negative numbers in the range test.
  if (token[0] != '\0' && token[1] == '\0') return FindKeyRow(static_cast<unsigned char>(token[0])) ? token[0] : 0;
  for (const NamedKey& named : kNamedKeys) {
    if (std::strcmp(token, named.name) == 0) return named.character;
  }
  return 0;
}

// Returns 0 so that ReadListSlots can report and fail in one statement; LoadKeymap ignores the
// value and returns null itself.
int Fail(const char* text) {
  PrintMessage("ERROR (LoadKeymap): %s", text);
  PrintMessage("ERROR (LoadKeymap): Failed");
  return 0;
}

// Gives the list the "LIST:" count's slots; a file without that line keeps no slots.
int ReadListSlots(CDataFileReader* reader, CVPList* list) {
  // A missing "LIST:" line is no error at this point, but a binding read later would find no slot
  // and make LoadKeymap fail.
  if (!reader->SkipToList()) return 1;
  std::int64_t count = 0;
  // The range is checked on the 64-bit value, before the cast to int below can cut it.
  if (!ReadNumberOpenFile(reader->GetFile(), &count) || count < 0 || count > kMaxListCount) {
    PrintMessage("ERROR (LoadKeymap): Invalid list size");
    PrintMessage("ERROR (LoadKeymap): Failed");
    return 0;
  }
  reader->SkipLine();
  if (!list->Init(static_cast<int>(count))) return Fail("Could not create list object");
  return 1;
}

}  // namespace

void DestroyKeyDefList(CVPList* keyMap) {
  if (!keyMap) return;
  // Slots count from 1. Null slots are harmless to delete, and CreateKMLists depends on that: it
  // nulls each slot whose definition it has moved, so that no definition is freed twice.
  for (int i = 1; i <= keyMap->GetCount(); ++i) delete static_cast<CKeyDef*>(keyMap->Get(i));
  delete keyMap;
}

// Returns 1 for "LEFT" up to 49 for "SGOCREATURE", and 0 for null or an unknown word. The
// comparison is case-sensitive.
int ParseKeymapAction(const char* word) {
  if (!word) return 0;
  for (int i = 0; i < kKeymapActionCount; ++i) {
    if (std::strcmp(word, kActionWords[i]) == 0) return i + 1;
  }
  return 0;
}

// Either output may be null; the counting pass of CreateKMLists asks just for the override flag. A
// virtual key of 0 tells the caller to keep the character as the key.
int TranslateKMKey(int character, std::uint8_t* virtualKey, std::uint8_t* override) {
  const KeyRow* row = FindKeyRow(character);
  if (!row) {
    PrintMessage("ERROR (TranslateKMKey): Invalid key %d", character);
    return 0;
  }
  if (virtualKey) *virtualKey = row->virtualKey;
  if (override) *override = row->override;
  return 1;
}

// Reads one binding per line: key, action word, then optional modifiers. "D DROP C" gives key 68,
// action 9 and the Control flag. Any failure returns null, and the list read so far is released
// with its owning pointer.
KeyMapPtr LoadKeymap(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  KeyMapPtr list(new (std::nothrow) CVPList());
  if (!list) {
    Fail("Could not create list object");
    return nullptr;
  }
  if (!ReadListSlots(&reader, list.get())) return nullptr;
  int next = 1;
  while (char* token = reader.NextToken()) {
    if (token[0] == '\0') break;
    int character = KeyTokenCharacter(token);
    if (!character) {
      // A line that does not start with a bindable key is passed over and takes no slot, whereas a
      // key without an action word fails the whole load.
      reader.SkipLine();
      continue;
    }
    const char* word = reader.ReadWordAfterBlank();
    if (!word) {
      Fail("Could not read command token");
      return nullptr;
    }
    // An unknown word is stored as 0 rather than refused; the key then answers as an illegal
    // command in play.
    std::uint8_t action = static_cast<std::uint8_t>(ParseKeymapAction(word));
    std::uint8_t modifiers = 0;
    while (const char* modifier = reader.ReadWordAfterBlank()) {
      // Longer tokens are ignored.
      if (modifier[1] != '\0') continue;
      if (modifier[0] == 'C') {
        modifiers |= kKeyModControl;
      } else if (modifier[0] == 'S') {
        modifiers |= kKeyModShift;
      } else {
        PrintMessage("ERROR (LoadKeymap): Invalid token: %c", modifier[0]);
        PrintMessage("ERROR (LoadKeymap): Failed");
        return nullptr;
      }
    }
    // With a "LIST:" count of 2, the third binding arrives with next at 3 and fails the load.
    // Fewer bindings than slots are accepted, as the readers of the list skip null entries.
    if (next > list->GetCount()) {
      Fail("Could not add object to list");
      return nullptr;
    }
    CKeyDef* def = new (std::nothrow) CKeyDef();
    if (!def) {
      Fail("Could not create definition object");
      return nullptr;
    }
    // Still the character code, not the virtual key. CreateKMLists translates it, so this raw list
    // is not ready for FindKeyDef: a comma is 44 here but arrives as 188 from the keyboard.
    def->key = static_cast<std::uint8_t>(character);
    def->modifiers = modifiers;
    def->action = action;
    list->SetAt(next++, def);
    reader.SkipLine();
  }
  return list;
}

KeyMapPtr LoadKeymapFile(std::uint16_t dataSet) {
  char path[64];
  std::snprintf(path, sizeof(path), "DATA%u\\%s", static_cast<unsigned>(dataSet), kKeymapFileName);
  return LoadKeymap(path);
}

// Works in two passes, because Init needs the final size: count the bindings of each kind, then
// move them. The outputs are assigned at the very end, so a failure leaves the caller's maps
// untouched, though the source may already have lost some definitions.
int CreateKMLists(CVPList* source, KeyMapPtr* unused, KeyMapPtr* override) {
  if (!source || !unused || !override) {
    PrintMessage("ERROR (CreateKMLists): Missing param(s)");
    return 0;
  }
  int overrideCount = 0, unusedCount = 0;
  for (int i = 1; i <= source->GetCount(); ++i) {
    auto* def = static_cast<CKeyDef*>(source->Get(i));
    if (!def) continue;
    std::uint8_t isOverride = 0;
    if (!TranslateKMKey(def->key, nullptr, &isOverride)) return 0;
    ++(isOverride ? overrideCount : unusedCount);
  }
  KeyMapPtr overrideMap, unusedMap;
  // A kind without bindings gets no list at all, so its output becomes null; PlayKey tests both
  // maps for that.
  if (overrideCount > 0) {
    overrideMap.reset(new (std::nothrow) CVPList());
    if (!overrideMap) {
      PrintMessage("ERROR (CreateKMLists): Could not create override key list object");
      return 0;
    }
    if (!overrideMap->Init(overrideCount)) {
      PrintMessage("ERROR (CreateKMLists): Could not init override key list object size %d", overrideCount);
      return 0;
    }
  }
  if (unusedCount > 0) {
    unusedMap.reset(new (std::nothrow) CVPList());
    if (!unusedMap) {
      PrintMessage("ERROR (CreateKMLists): Could not create unused key list object");
      return 0;
    }
    if (!unusedMap->Init(unusedCount)) {
      PrintMessage("ERROR (CreateKMLists): Could not init unused key list object size %d", unusedCount);
      return 0;
    }
  }
  int overrideNext = 1, unusedNext = 1;
  for (int i = 1; i <= source->GetCount(); ++i) {
    auto* def = static_cast<CKeyDef*>(source->Get(i));
    if (!def) continue;
    std::uint8_t virtualKey = 0, isOverride = 0;
    if (!TranslateKMKey(def->key, &virtualKey, &isOverride)) return 0;
    // The target cannot be null, since the first pass counted this definition and so created its
    // list. For A, 5 and comma, that means one override slot and two unused ones.
    CVPList* target = isOverride ? overrideMap.get() : unusedMap.get();
    // A reference, so the increment after SetAt advances the counter of the chosen list.
    int& position = isOverride ? overrideNext : unusedNext;
    if (!target->SetAt(position, def)) {
      PrintMessage(isOverride ? "ERROR (CreateKMLists): Could not add def object to override key list object at "
                                "position %d"
                              : "ERROR (CreateKMLists): Could not add def object to unused key list object at "
                                "position %d",
                   position);
      return 0;
    }
    ++position;
    // The definition now belongs to its new map.
    source->SetAt(i, nullptr);
    // Translation has to wait until TranslateKMKey has looked the key up by character. '-' changes
    // from 45 to 189, while 'A' has virtual key 0 and keeps 65.
    if (virtualKey) def->key = virtualKey;
  }
  *unused = std::move(unusedMap);
  *override = std::move(overrideMap);
  return 1;
}

// The first fitting definition wins, and one without modifiers also fits while Control or Shift is
// held. A "D DESCEND" line placed before "D DROP C" would therefore hide the second, so file order
// matters.
CKeyDef* FindKeyDef(const CVPList* keyMap, int key, const CKeyInput* keyInput) {
  if (!keyMap) return nullptr;
  bool shift = keyInput && keyInput->IsShiftDown();
  bool control = keyInput && keyInput->IsCtrlDown();
  for (int i = 1; i <= keyMap->GetCount(); ++i) {
    auto* def = static_cast<CKeyDef*>(keyMap->Get(i));
    if (!def || def->key != static_cast<std::uint8_t>(key)) continue;
    bool shiftOk = !(def->modifiers & kKeyModShift) || shift;
    bool controlOk = !(def->modifiers & kKeyModControl) || control;
    if (shiftOk && controlOk) return def;
  }
  return nullptr;
}

// A key map that cannot be loaded returns 1 and leaves both outputs as they were, so a data set
// can do without one. 0 means that splitting a loaded map failed.
int InitKeymaps(std::uint16_t dataSet, KeyMapPtr* unused, KeyMapPtr* override) {
  KeyMapPtr source = LoadKeymapFile(dataSet);
  if (!source) return 1;
  // Whatever the split did not move is freed with the source.
  return CreateKMLists(source.get(), unused, override);
}

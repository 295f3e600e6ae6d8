// Complex spells: the numbered spells of "cspells.dat" that the cast command runs as scripts, and the lookups
// of a character's known spells within a spell-point limit.
#include "data/cspell_list.h"

#include <cstring>
#include <new>
#include <string_view>

#include "framework/console.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"

namespace {

constexpr CLineRules kSpellLine{LineBlanks::kBlank};

struct LoadState {
  CSpellListPtr list;
  // Owned by the list.
  CGCSpell* current = nullptr;
};

bool KeySpell(LoadState& s, CDataFileReader& reader) {
  const char* line = reader.ReadRestOfLine();
  if (!line) {
    PrintMessage("ERROR (LoadCSpellList SPELL): Could not read line");
    return false;
  }
  CLineCursor c(line, kSpellLine);
  std::int64_t id = 0;
  std::string quoted;
  if (!c.Number(&id) || !c.Quoted(&quoted)) {
    PrintMessage("ERROR (LoadCSpellList SPELL): Argument underrun");
    return false;
  }
  std::unique_ptr<CGCSpell> spell(new (std::nothrow) CGCSpell());
  if (!spell) {
    PrintMessage("ERROR (LoadCSpellList SPELL): Could not create complex spell object");
    return false;
  }
  // The ID is checked whole, so an ID past 16 bits never wraps onto a low slot.
  CVPList& slots = s.list->spells;
  if (id < 1 || id > slots.GetCount()) {
    PrintMessage("ERROR (LoadCSpellList SPELL): Could not add object to list");
    return false;
  }
  if (quoted.size() > static_cast<std::size_t>(kMaxCSpellNameLength)) quoted.resize(kMaxCSpellNameLength);
  // "<NULL>" names none; a name that cannot be copied leaves the spell nameless.
  if (quoted != "<NULL>") spell->name.Set(quoted.c_str());
  // A spell given twice replaces the earlier one, which is freed, not lost.
  const int slot = static_cast<int>(id);
  delete static_cast<CGCSpell*>(slots.Get(slot));
  s.current = spell.release();
  slots.SetAt(slot, s.current);
  return true;
}

// The keys that set a number of the current spell; each reads "%hu" and keeps the bits its field has.
struct ValueKey {
  const char* word;
  const char* name;
  void (*store)(CGCSpell&, std::uint16_t);
};

constexpr ValueKey kValueKeys[] = {
    {"SP:", "SP", [](CGCSpell& spell, std::uint16_t v) { spell.spCost = static_cast<std::uint8_t>(v); }},
    {"REFID:", "REFID", [](CGCSpell& spell, std::uint16_t v) { spell.refID = v; }},
    {"BVALUE:", "BVALUE", [](CGCSpell& spell, std::uint16_t v) { spell.bValue = static_cast<std::uint8_t>(v); }},
};

bool KeyValue(LoadState& s, CDataFileReader& reader, const ValueKey& key) {
  if (!s.current) {
    PrintMessage("ERROR (LoadCSpellList %s): Spell object not defined", key.name);
    return false;
  }
  const char* line = reader.ReadRestOfLine();
  if (!line) {
    PrintMessage("ERROR (LoadCSpellList %s): Could not read line", key.name);
    return false;
  }
  CLineCursor c(line, kSpellLine);
  std::uint16_t value = 0;
  if (!c.U16(&value)) {
    PrintMessage("ERROR (LoadCSpellList %s): Argument underrun", key.name);
    return false;
  }
  key.store(*s.current, value);
  return true;
}

bool ReadSpells(LoadState& s, CDataFileReader& reader) {
  for (char* token = reader.NextToken(); token && *token; token = reader.NextToken()) {
    // Any other token is passed over by itself.
    if (std::strcmp(token, "SPELL:") == 0) {
      if (!KeySpell(s, reader)) return false;
    } else if (const ValueKey* key = FindKeywordRow(kValueKeys, token)) {
      if (!KeyValue(s, reader, *key)) return false;
    }
  }
  return true;
}

// The spell of the known ID at pos when it takes part, else null.
const CGCSpell* TakingPart(const CGCSpellList* list, const std::uint16_t* ids, int pos, int limit) {
  const CGCSpell* spell = GetCSpell(list, ids[pos]);
  return spell && spell->spCost <= limit ? spell : nullptr;
}

bool HasKnown(const CGCSpellList* list, const std::uint16_t* ids, int count) { return list && ids && count > 0; }

// The index in ids of the spell numbered n, or -1.
int NthPos(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int n) {
  if (!HasKnown(list, ids, count) || n < 1) return -1;
  int number = 0;
  for (int pos = 0; pos < count; ++pos) {
    if (TakingPart(list, ids, pos, limit) && ++number == n) return pos;
  }
  return -1;
}

bool NameMatches(const char* name, const char* text) {
  if (!name) return false;
  std::size_t length = std::strlen(text);
  const bool whole = text[length - 1] == '.';
  if (whole) --length;
  const std::size_t nameLength = std::strlen(name);
  if (whole ? nameLength != length : nameLength < length) return false;
  // EqualNoCaseN takes a count of 0 for the whole texts, so the empty text before a "." is settled above.
  return length == 0 || EqualNoCaseN(name, text, static_cast<int>(length));
}

}  // namespace

CGCSpellList::~CGCSpellList() { DestroyCSpellList(this); }

void InitCSpell(CGCSpell* spell) {
  if (spell) *spell = CGCSpell();
}

void InitCSpellList(CGCSpellList* list) { DestroyCSpellList(list); }

void DestroyCSpellList(CGCSpellList* list) {
  if (!list) return;
  for (int i = 1; i <= list->spells.GetCount(); ++i) delete static_cast<CGCSpell*>(list->spells.Get(i));
  list->spells.Init(0);
  list->heldScript.reset();
  list->heldScriptNumber = 0;
}

CGCSpellList* LoadCSpellList(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kCSpellFileName);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) {
    PrintDebug("WARNING (LoadCSpellList): Could not open file: %s", path.c_str());
    return nullptr;
  }
  LoadState s;
  s.list.reset(new (std::nothrow) CGCSpellList());
  if (!s.list) {
    PrintMessage("ERROR (LoadCSpellList): Could not create list");
    return nullptr;
  }
  // Without a "LIST:" line the whole file has been passed over: an empty list.
  if (!reader.SkipToList()) return s.list.release();
  std::int32_t count = 0;
  if (!reader.ReadListCount("LoadCSpellList LIST", &count) || !s.list->spells.Init(count)) {
    PrintMessage("ERROR (LoadCSpellList LIST): Could not create list");
    return nullptr;
  }
  if (!ReadSpells(s, reader)) return nullptr;
  return s.list.release();
}

const CGCSpell* GetCSpell(const CGCSpellList* list, std::uint16_t id) {
  return list ? static_cast<const CGCSpell*>(list->spells.Find(id)) : nullptr;
}

std::string GetCSpellScriptPath(int dataSet, std::uint16_t refID) {
  return JoinPath(DataSetFolder(dataSet), "script-spell-" + std::to_string(refID) + ".dat");
}

int ListCSpells(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit) {
  return ListCSpellsEx(list, ids, count, limit, 0);
}

int ListCSpellsEx(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int byID) {
  if (!HasKnown(list, ids, count)) return 0;
  int number = 0;
  for (int pos = 0; pos < count; ++pos) {
    const CGCSpell* spell = TakingPart(list, ids, pos, limit);
    if (!spell) continue;
    ++number;
    PrintMessage("%d: %s (%d SP)", byID == 1 ? ids[pos] : number, spell->name.Show(),
                 spell->spCost);
  }
  return number;
}

const CGCSpell* GetNthCSpell(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int n) {
  const int pos = NthPos(list, ids, count, limit, n);
  return pos < 0 ? nullptr : GetCSpell(list, ids[pos]);
}

int GetNthCSpellPos(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int n) {
  return NthPos(list, ids, count, limit, n);
}

const CGCSpell* FindCSpellByName(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit,
                                 const char* text) {
  if (!HasKnown(list, ids, count) || !text || !*text) return nullptr;
  for (int pos = 0; pos < count; ++pos) {
    const CGCSpell* spell = TakingPart(list, ids, pos, limit);
    if (spell && NameMatches(spell->name.get(), text)) return spell;
  }
  return nullptr;
}

const CGCSpell* FindKnownCSpell(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit,
                                std::uint16_t id) {
  if (!HasKnown(list, ids, count) || id == 0) return nullptr;
  for (int pos = 0; pos < count; ++pos) {
    if (ids[pos] == id) return TakingPart(list, ids, pos, limit);
  }
  return nullptr;
}

// Complex spells: the numbered spells of "cspells.dat" that the cast command runs as scripts, and the lookups
// of a character's known spells within a spell-point limit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"

constexpr const char* kCSpellFileName = "cspells.dat";
// The longest name a spell keeps; a longer one in the file is cut.
constexpr int kMaxCSpellNameLength = 63;

// One spell; its ID is its slot in the list.
struct CGCSpell {
  // None for "<NULL>" in the file.
  CDefText name;
  std::uint8_t spCost = 0;
  // The number of the spell's script file.
  std::uint16_t refID = 0;
  // Handed to the spell's script while it runs.
  std::uint8_t bValue = 0;
};

// The scenario's spells. Slot n of spells holds spell n (a CGCSpell owned by the list) or nothing. The cast
// command keeps the program of the last spell script it ran here, with its REFID, so that casting a spell of
// the same REFID again does not load the script again.
class CGCSpellList {
 public:
  CGCSpellList() = default;
  ~CGCSpellList();
  CGCSpellList(const CGCSpellList&) = delete;
  CGCSpellList& operator=(const CGCSpellList&) = delete;

  CVPList spells;
  // 0 = no script held.
  std::uint16_t heldScriptNumber = 0;
  std::unique_ptr<CScriptProgram, CScriptProgramDeleter> heldScript;
};

using CSpellListPtr = std::unique_ptr<CGCSpellList>;

void InitCSpell(CGCSpell* spell);
// Empties the list: no spells, no slots, no held script.
void InitCSpellList(CGCSpellList* list);
// Frees every spell, the held script and the slots; the caller frees the list itself (deleting a list does
// all of this too). Null is allowed.
void DestroyCSpellList(CGCSpellList* list);
// Reads "DATA<dataSet>/cspells.dat" into a new list (the caller deletes it). Null when the file is missing
// (a scenario without complex spells: a debug line only) or after any error in it (all or nothing).
CGCSpellList* LoadCSpellList(int dataSet);

// Spell id of the list, or null (no list, ID 0 or beyond the slots, an empty slot).
const CGCSpell* GetCSpell(const CGCSpellList* list, std::uint16_t id);
// The path of a spell's script, "DATA<dataSet>/script-spell-<refID>.dat".
std::string GetCSpellScriptPath(int dataSet, std::uint16_t refID);

// A character's known spells: ids holds count spell IDs. A known spell takes part when its ID has a record
// whose cost is at most limit; those are numbered 1, 2, ... in the order of ids. No list, no ids or a count of
// 0 or less gives 0, null or -1.
// Prints "<number>: <name> (<cost> SP)" for each spell taking part; how many.
int ListCSpells(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit);
// The same, numbered by spell ID when byID is 1.
int ListCSpellsEx(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int byID);
// The spell numbered n by ListCSpells, or null.
const CGCSpell* GetNthCSpell(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int n);
// That spell's index in ids, or -1.
int GetNthCSpellPos(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit, int n);
// The first spell taking part whose name begins with text, ignoring the case of a to z; a text ending in "."
// asks for the whole name before the ".". An empty text, or a spell without a name, never matches.
const CGCSpell* FindCSpellByName(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit,
                                 const char* text);
// Spell id when it is among ids and takes part, else null (also for ID 0).
const CGCSpell* FindKnownCSpell(const CGCSpellList* list, const std::uint16_t* ids, int count, int limit,
                                std::uint16_t id);

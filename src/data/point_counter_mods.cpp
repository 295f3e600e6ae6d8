// Point counter modifiers: a character's temporary bonuses and penalties on rolls, used up as they are given,
// and the character file's line that keeps them.
#include "data/point_counter_mods.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"

namespace {

// Longer words are damage, not fields; they are cut so their message stays short.
constexpr CLineRules kModifierEntry{LineBlanks::kSpace, DecimalCap::kSaturate, QuoteEnd::kClosed, 63};

// An all-type modifier serves every requested type except kPointCMAC, which takes an exact match.
// Any other modifier serves just its own type.
bool Serves(const CPointCounterMod& mod, std::uint8_t type) {
  return (mod.type == kPointCMAll && type != kPointCMAC) || mod.type == type;
}

// What one use of the modifier gives: at most its use maximum, towards 0.
int PointsGiven(const CPointCounterMod& mod) {
  // With points 10 and useMax 3 this gives 3; with points 2 it gives 2. A useMax of 0 gives
  // nothing, so such a modifier is not worn down by use.
  if (mod.points > 0) return mod.points > mod.useMax ? mod.useMax : mod.points;
  // The negation happens in int, so an unsigned useMax of 3 becomes -3 and a penalty of -10 gives
  // -3.
  if (mod.points < 0) return mod.points < -mod.useMax ? -mod.useMax : mod.points;
  return 0;
}

// The fields of one modifier's entry (the text between two ";").
int ReadModifierEntry(const std::string& entry, CPointCounterMod* mod) {
  CLineCursor cursor(entry, kModifierEntry);
  std::string word;
  // Fields may come in any order. A repeated one overwrites the earlier value, and one that is
  // absent keeps what the node was constructed with.
  while (cursor.Word(&word)) {
    if (word == "MT") {
      std::string type;
      if (!cursor.Word(&type)) {
        PrintMessage("ERROR (LoadPCMListOpenFile MT): Missing parameter");
        return 0;
      }
      mod->type = ParseModType(type.c_str());
    } else if (word == "GR") {
      if (!cursor.U16(&mod->group)) {
        PrintMessage("ERROR (LoadPCMListOpenFile GR): Missing parameter");
        return 0;
      }
    } else if (word == "PTS") {
      if (!cursor.S16(&mod->points)) {
        PrintMessage("ERROR (LoadPCMListOpenFile PTS): Missing parameter");
        return 0;
      }
    } else if (word == "UM") {
      if (!cursor.U8(&mod->useMax)) {
        PrintMessage("ERROR (LoadPCMListOpenFile UM): Missing parameter");
        return 0;
      }
    } else {
      PrintMessage("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", word.c_str());
      return 0;
    }
  }
  return 1;
}

// One modifier's fields; a modifier with every field 0 still gets one, so it is not lost between two ";".
bool WriteModifier(std::FILE* file, const CPointCounterMod& mod) {
  bool ok = true;
  if (mod.type != kPointCMNone) {
    // A type without a word is written as its number, which the type parser passes through.
    const char* word = GetModTypeKeyword(mod.type);
    ok = (word ? std::fprintf(file, " MT %s", word) : std::fprintf(file, " MT %d", mod.type)) >= 0;
  }
  // Points 5 alone are written as " PTS 5", while a modifier with nothing set becomes " GR 0".
  if (ok && (mod.group != 0 || (mod.type == kPointCMNone && mod.points == 0 && mod.useMax == 0))) {
    ok = std::fprintf(file, " GR %d", mod.group) >= 0;
  }
  if (ok && mod.points != 0) ok = std::fprintf(file, " PTS %d", mod.points) >= 0;
  if (ok && mod.useMax != 0) ok = std::fprintf(file, " UM %d", mod.useMax) >= 0;
  return ok;
}

}  // namespace

void InitPointCMNode(CPointCounterMod* node) {
  // The whole struct is overwritten, next included, so a node that is still linked must not be
  // passed: the nodes behind it would be cut off.
  if (node) *node = CPointCounterMod{};
}

CPointCounterModList::~CPointCounterModList() { FreeAll(); }

int CPointCounterModList::GetCount() const {
  int count = 0;
  for (const CPointCounterMod* mod = head_; mod; mod = mod->next) ++count;
  return count;
}

// A null after inserts at the head. Otherwise after must be a node of this list, which is not
// checked. The list owns the returned node.
CPointCounterMod* CPointCounterModList::AddAfter(CPointCounterMod* after) {
  CPointCounterMod* node = new (std::nothrow) CPointCounterMod();
  if (!node) {
    PrintMessage("ERROR (CPointCounterModList::AddAfter): Could not allocate new element");
    return nullptr;
  }
  // Working on the pointer that leads to the new node lets head and later positions share the same
  // two assignments.
  CPointCounterMod** link = after ? &after->next : &head_;
  node->next = *link;
  *link = node;
  return node;
}

// Nodes link forward only, so the caller names the predecessor, or null for the head. Nothing
// happens when no node follows.
void CPointCounterModList::RemoveAfter(CPointCounterMod* after) {
  CPointCounterMod** link = after ? &after->next : &head_;
  CPointCounterMod* node = *link;
  if (!node) return;
  *link = node->next;
  delete node;
}

void CPointCounterModList::FreeAll() {
  while (head_) RemoveAfter(nullptr);
}

void CPointCounterModList::DebugList() const {
  int index = 0;
  for (const CPointCounterMod* mod = head_; mod; mod = mod->next, ++index) {
    PrintMessage("%d: MT: %s  GR: %d  PTS: %d  UM: %d", index, GetPointCMTypeName(mod->type), mod->group,
                 mod->points, mod->useMax);
  }
}

void CPointCounterModList::Display() const {
  if (!head_) return;
  PrintMessage("Point modifiers:");
  for (const CPointCounterMod* mod = head_; mod; mod = mod->next) {
    PrintMessage(" Type: %s  Points: %d  Use Max: %d", GetPointCMTypeName(mod->type), mod->points, mod->useMax);
  }
}

// Returns 1 when added, 2 when replaced, 3 when the held modifier stays and 0 when allocation
// fails. Only the group is matched: a modifier of another type in the same group is replaced too,
// and group 0 counts as a group like the rest.
int CPointCounterModList::AddOrReplace(std::uint8_t type, std::uint16_t group, std::int16_t points,
                                       std::uint8_t useMax) {
  CPointCounterMod* last = nullptr;
  for (CPointCounterMod* mod = head_; mod; mod = mod->next) {
    last = mod;
    if (mod->group != group) continue;
    // The stronger of the two stays: the larger use maximum, then the larger points either way.
    if (mod->useMax > useMax) return 3;
    // With equal use maximums, a held -4 stays against a new 4, since a tie in size keeps the old
    // one. Widening to int keeps the absolute value of -32768 in range.
    if (mod->useMax == useMax && std::abs(int{mod->points}) >= std::abs(int{points})) return 3;
    mod->points = points;
    mod->type = type;
    mod->useMax = useMax;
    return 2;
  }
  // last is the tail here, or null for an empty list, so the new modifier goes to the end either
  // way.
  CPointCounterMod* mod = AddAfter(last);
  if (!mod) return 0;
  mod->type = type;
  mod->group = group;
  mod->points = points;
  mod->useMax = useMax;
  return 1;
}

// Adds up what each serving modifier gives and takes it off that modifier. Points 10 with useMax 4
// give 4, 4 and 2 over three calls, and the third removes the node.
std::int16_t CPointCounterModList::UsePoints(std::uint8_t type) {
  int result = 0;
  CPointCounterMod* previous = nullptr;
  CPointCounterMod* mod = head_;
  while (mod) {
    if (Serves(*mod, type)) {
      const int given = PointsGiven(*mod);
      mod->points = static_cast<std::int16_t>(mod->points - given);
      result += given;
    }
    // Read before the removal below, which may delete mod.
    CPointCounterMod* next = mod->next;
    // Tested for every node, so a modifier with 0 points goes even when it does not serve this
    // type.
    if (mod->points == 0) {
      RemoveAfter(previous);
    } else {
      previous = mod;
    }
    mod = next;
  }
  return static_cast<std::int16_t>(result);
}

// For n = 5 the first modifier with 1 to 5 points goes, for n = -5 the first with -5 to -1.
// Returns 1 if one was removed, otherwise 2.
int CPointCounterModList::RemoveFirstInRange(int n) {
  if (n == 0) return 2;
  CPointCounterMod* previous = nullptr;
  for (CPointCounterMod* mod = head_; mod; previous = mod, mod = mod->next) {
    const bool inRange = n > 0 ? (mod->points > 0 && mod->points <= n) : (mod->points >= n && mod->points < 0);
    if (inRange) {
      RemoveAfter(previous);
      // Leaving at once matters: the loop's step would read the deleted node.
      return 1;
    }
  }
  return 2;
}

// Only the sign of n counts: 1 and 50 both remove every bonus, -1 every penalty.
int CPointCounterModList::RemoveBySign(int n) {
  if (n == 0) return 2;
  bool removed = false;
  CPointCounterMod* previous = nullptr;
  CPointCounterMod* mod = head_;
  while (mod) {
    CPointCounterMod* next = mod->next;
    if (n > 0 ? mod->points > 0 : mod->points < 0) {
      RemoveAfter(previous);
      removed = true;
    } else {
      // previous moves only past nodes that stay, so it is still the predecessor after several
      // removals in a row.
      previous = mod;
    }
    mod = next;
  }
  return removed ? 1 : 2;
}

// Bonuses and penalties both take up room by their size. With maximum 20 and 15 held, n = 3 is
// allowed whole, n = 10 is cut to 5, and with 20 held the result is 0. A nonzero excludedGroup
// leaves that group's points out of the sum.
std::int16_t CPointCounterModList::GetAllowedPoints(int n, int maximum, std::uint16_t excludedGroup) const {
  int held = 0;
  for (const CPointCounterMod* mod = head_; mod; mod = mod->next) {
    if (excludedGroup == 0 || mod->group != excludedGroup) held += std::abs(int{mod->points});
  }
  if (n + held <= maximum) return static_cast<std::int16_t>(n);
  if (held < maximum) return static_cast<std::int16_t>(maximum - held);
  return 0;
}

void FreeNodeChain(CPointCounterModList* list) {
  // Only the nodes are freed; the list object stays with its holder and can be filled again.
  if (list) list->FreeAll();
}

const char* GetPointCMTypeName(std::uint8_t type) {
  const char* word = GetModTypeKeyword(type);
  // The fallback keeps the result printable. WriteModifier asks for the keyword itself instead, so
  // that the file gets the number and not this word.
  return word ? word : "UNDEF";
}

int CheckCreatePointCMList(CPointCounterModList** list) {
  if (!list) {
    PrintMessage("ERROR (CheckCreatePointCMList): Missing param(s)");
    return 0;
  }
  // An existing list is kept with its contents, so repeated calls are harmless.
  if (*list) return 1;
  *list = new (std::nothrow) CPointCounterModList();
  if (!*list) {
    PrintMessage("ERROR (CheckCreatePointCMList): Could not create list");
    return 0;
  }
  return 1;
}

int LoadPCMListOpenFile(CDataFileReader* reader, CPointCounterModList** list) {
  if (!reader || !list) {
    PrintMessage("ERROR (LoadPCMListOpenFile): Missing parameter(s)");
    return 0;
  }
  // Entries are gathered in a separate list, so any early return frees them and leaves *list as it
  // was.
  std::unique_ptr<CPointCounterModList> loaded(new (std::nothrow) CPointCounterModList());
  if (!loaded) {
    PrintMessage("ERROR (LoadPCMListOpenFile): Failed to create list");
    return 0;
  }
  // Entries split at ";" before their words are read, so a ";" written right after a word never glues on.
  CPointCounterMod* last = nullptr;
  while (const char* entry = ReadListEntryOpenFile(reader->GetFile())) {
    const std::string text = entry;
    CPointCounterMod* mod = loaded->AddAfter(last);
    if (!mod || !ReadModifierEntry(text, mod)) return 0;
    // Keeping the tail preserves the file's order without walking the list for each entry.
    last = mod;
  }
  // The scan takes nothing that a blank other than a space leads (a tab after the key); that is refused, not
  // passed over, so no modifier is dropped unseen.
  if (const char* rest = ReadLineOpenFile(reader->GetFile())) {
    CLineCursor cursor(rest, kModifierEntry);
    std::string word;
    if (cursor.Word(&word)) {
      PrintMessage("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", word.c_str());
      return 0;
    }
  }
  // Reached only once the whole line was accepted. A line without entries leaves an empty list
  // here, not null.
  delete *list;
  *list = loaded.release();
  return 1;
}

int SavePCMListOpenFile(std::FILE* file, const CPointCounterModList* list, const char* key) {
  // Tested before the file and key, so having nothing to write succeeds even without them.
  if (!list || !list->GetHead()) return 1;
  if (!file || !key) {
    PrintMessage("ERROR (SavePCMListOpenFile): Missing parameter(s)");
    return 0;
  }
  bool ok = std::fprintf(file, "%s:", key) >= 0;
  for (const CPointCounterMod* mod = list->GetHead(); ok && mod; mod = mod->next) {
    // The ";" goes only between modifiers, and each field brings its own leading space, as in " GR
    // 4 PTS 10 UM 3; GR 5 PTS -2 UM 1".
    ok = WriteModifier(file, *mod) && (!mod->next || std::fputc(';', file) != EOF);
  }
  if (!ok || std::fputc('\n', file) == EOF) {
    PrintMessage("ERROR (SavePCMListOpenFile): Could not write the modifier line");
    return 0;
  }
  return 1;
}

// The reading loop of the data files that make one main object holding a list of entries with keys (the static
// and the dynamic zoom-map definitions): "DEFS:" makes the main object, "E:" a new current entry, and value keys
// fill the one or the other, so both loaders are a keyword table and a few handlers of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "data/objdefs_reader.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/pointer_lists.h"
#include "framework/token_reader.h"

static_assert(kDefEntryLine.wordLimit == kTokenBufferSize - 1, "a word of a key line is cut as a token is");

enum class DefStep { kGoOn, kFail };

// What a keyword row needs before it takes effect. Without it the row's error line is printed and its line has
// no effect; the load goes on.
enum class DefNeed {
  kNothing,
  kMain,    // the main object ("DEFS:" read)
  kEntry,   // a current entry ("E:" read)
  kNoMain,  // no main object yet: a second "DEFS:" would drop the first one's entries unseen
};

// A file's names in its error lines.
struct CDefEntryNames {
  const char* operation;  // the loader, "LoadZoomMapDefs"
  const char* entry;      // what "E:" makes, "definition"
};

// The file being read and its loader's error lines ("ERROR (<operation>): ...").
class CDefEntryReader {
 public:
  explicit CDefEntryReader(const CDefEntryNames& names) : names_(names) {}

  // "DATA<dataSet>/" and the name pattern gives for fileNumber; false (silently) when it does not open.
  bool Open(const char* pattern, int dataSet, int fileNumber);
  CDataFileReader& File() { return file_; }

  // The error line of a fault that fails the load.
  DefStep Fail(const char* text) const;
  // "Invalid <what> <number>" for the number the cursor passed over as out of range; fails the load.
  DefStep OutOfRange(const char* what, const CLineCursor& c) const;
  // An entry that could not be made, or that found the list full; fails the load.
  DefStep EntryNotMade() const;
  DefStep ListFull() const;
  // Whether a row's need is met; when not, the need's error line, and the line is skipped.
  bool NeedMet(DefNeed need, bool haveMain, bool haveEntry);
  // The "DEFS:" line's list size, 0 to kMaxListCount, as the cursor's next number.
  DefStep ListSize(CLineCursor& c, int* count) const;
  // The rest of a value key's line; null with *step kFail ("Missing value") when nothing follows the key.
  const char* ValueLine(DefStep* step);

 private:
  CDataFileReader file_;
  CDefEntryNames names_;
};

// What a load holds: the main object (with what it holds, freed when the load fails), the list of entries in it
// (set when the main object is made) and the current entry, owned by that list.
template <class Main, class Entry, class MainDelete = std::default_delete<Main>>
struct TDefEntryState {
  using MainType = Main;
  using EntryType = Entry;

  std::unique_ptr<Main, MainDelete> main;
  CVPList* entries = nullptr;
  Entry* current = nullptr;
};

template <class State>
using TDefEntryKeyword = TKeywordHandlerRow<DefStep (*)(State&, CDefEntryReader&, int), DefNeed>;

// "E:" (a row that needs the main object): a new entry at the first free position, the current one from here.
template <class State>
DefStep KeyNewEntry(State& s, CDefEntryReader& r, int) {
  r.File().SkipLine();
  auto* entry = new (std::nothrow) typename State::EntryType();
  if (!entry) return r.EntryNotMade();
  int position = 0;
  if (!s.entries->AddFirstFree(&position, entry)) {
    delete entry;
    return r.ListFull();
  }
  s.current = entry;
  return DefStep::kGoOn;
}

template <class T>
struct TMemberClass;
template <class Class, class Value>
struct TMemberClass<Value Class::*> {
  using Type = Class;
};

// A value key: the number after it into Field of the current entry or of the main object, whichever Field is a
// member of, reduced to the field's width (an 8-bit field keeps the low byte). A number that does not read
// leaves the field as it was. The row needs what Field is a member of.
template <class State, auto Field>
DefStep KeyValue(State& s, CDefEntryReader& r, int) {
  using Owner = typename TMemberClass<decltype(Field)>::Type;
  static_assert(std::is_same_v<Owner, typename State::EntryType> || std::is_same_v<Owner, typename State::MainType>,
                "a value key fills the current entry or the main object");
  DefStep step = DefStep::kGoOn;
  const char* line = r.ValueLine(&step);
  if (!line) return step;
  Owner* owner = nullptr;
  if constexpr (std::is_same_v<Owner, typename State::EntryType>) {
    owner = s.current;
  } else {
    owner = s.main.get();
  }
  CLineCursor c(line, kDefEntryLine);
  ScanValue(c, &(owner->*Field));
  return DefStep::kGoOn;
}

// Reads the opened file to its end by the rows: other words pass with their line, a row whose need is not met
// has no effect. The main object, owned by the caller; null when there was none or a row failed the load.
template <class State, std::size_t N>
typename State::MainType* ReadDefEntries(CDefEntryReader& r, const TDefEntryKeyword<State> (&rows)[N]) {
  State s;
  CDataFileReader& file = r.File();
  for (char* token = file.NextToken(); token && *token; token = file.NextToken()) {
    const TDefEntryKeyword<State>* k = FindKeywordRow(rows, token);
    if (!k) {
      file.SkipLine();
      continue;
    }
    if (!r.NeedMet(k->need, s.main != nullptr, s.current != nullptr)) continue;
    if (k->handler(s, r, k->param) == DefStep::kFail) return nullptr;
  }
  return s.main.release();
}

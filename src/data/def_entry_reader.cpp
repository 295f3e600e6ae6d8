// The reading loop of the data files that make one main object holding a list of entries with keys (the static
// and the dynamic zoom-map definitions): the file, the error lines and the reads every such loader shares.
#include "data/def_entry_reader.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/console.h"
#include "framework/path.h"

namespace {

// The error line of each need that is not met.
struct NeedRow {
  DefNeed need;
  const char* text;
};
constexpr NeedRow kNeedTexts[] = {
    {DefNeed::kMain, "Main object has not been defined"},
    {DefNeed::kEntry, "Entry object has not been defined"},
    {DefNeed::kNoMain, "Main object has already been defined"},
};

// kNothing has no row and would give "", but NeedMet never asks for its text, since that need
// always counts as met.
const char* NeedText(DefNeed need) {
  for (const NeedRow& row : kNeedTexts) {
    if (row.need == need) return row.text;
  }
  return "";
}

}  // namespace

bool CDefEntryReader::Open(const char* pattern, int dataSet, int fileNumber) {
  char name[32];
  // The pattern is the format string itself, with fileNumber as its one argument; a name beyond 31
  // characters is cut to fit the buffer.
  std::snprintf(name, sizeof name, pattern, fileNumber);
  const std::string path = JoinPath(DataSetFolder(dataSet), name);
  return file_.Open(path.c_str()) != 0;
}

// Returning kFail lets a handler report and stop in one statement: ReadDefEntries then returns
// null, and its state frees the main object made so far.
DefStep CDefEntryReader::Fail(const char* text) const {
  PrintMessage("ERROR (%s): %s", names_.operation, text);
  return DefStep::kFail;
}

DefStep CDefEntryReader::OutOfRange(const char* what, const CLineCursor& c) const {
  // The number's text is printed by its length, so the print does not rely on a terminating null.
  PrintMessage("ERROR (%s): Invalid %s %.*s", names_.operation, what, static_cast<int>(c.Taken().size()),
               c.Taken().data());
  return DefStep::kFail;
}

DefStep CDefEntryReader::EntryNotMade() const {
  PrintMessage("ERROR (%s): Could not create %s", names_.operation, names_.entry);
  return DefStep::kFail;
}

DefStep CDefEntryReader::ListFull() const {
  PrintMessage("ERROR (%s): Could not add %s (list full)", names_.operation, names_.entry);
  return DefStep::kFail;
}

bool CDefEntryReader::NeedMet(DefNeed need, bool haveMain, bool haveEntry) {
  bool met = true;
  switch (need) {
    case DefNeed::kNothing:
      break;
    case DefNeed::kMain:
      met = haveMain;
      break;
    case DefNeed::kEntry:
      met = haveEntry;
      break;
    case DefNeed::kNoMain:
      met = !haveMain;
      break;
  }
  if (met) return true;
  PrintMessage("ERROR (%s): %s", names_.operation, NeedText(need));
  // Only the keyword has been read so far. ReadDefEntries goes straight on to the next token, so
  // without this skip the values on the line would be taken for keywords.
  file_.SkipLine();
  return false;
}

// Writes *count only when a number in range was read; a missing number and one out of range each
// print their own error line and leave it alone.
DefStep CDefEntryReader::ListSize(CLineCursor& c, int* count) const {
  std::int64_t value = 0;
  switch (c.NumberIn(0, kMaxListCount, &value)) {
    case RangedNumber::kNone:
      return Fail("Invalid syntax in DEFS line");
    case RangedNumber::kOutOfRange:
      return OutOfRange("list size", c);
    case RangedNumber::kRead:
      break;
  }
  *count = static_cast<int>(value);
  return DefStep::kGoOn;
}

const char* CDefEntryReader::ValueLine(DefStep* step) {
  *step = DefStep::kGoOn;
  const char* line = file_.ReadRestOfLine();
  // This cursor only tests that a word follows the key. The line is returned from its start, so
  // KeyValue reads the value with a new cursor.
  if (!line || CLineCursor(line, kDefEntryLine).Word().empty()) {
    *step = Fail("Missing value");
    return nullptr;
  }
  return line;
}

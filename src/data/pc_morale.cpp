// Morale: the game's rules for earning and spending a character's morale, and the character file's morale line.
#include "data/pc_morale.h"

#include <new>
#include <string>

#include "data/pc_record.h"
#include "framework/byte_word_lists.h"
#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"

namespace {

// With ten percent per use, this ceiling takes over from a total of 60 up: 37 gives 3, while 80
// would give 8 and is cut to 5.
constexpr std::uint8_t kMaxPerUse = 5;
constexpr std::uint8_t kPercentPerUse = 10;

// Null covers a missing record, a missing list and a list without storage, so callers test one
// pointer. The const protects the record only; the values behind it stay writable.
std::int16_t* Categories(const CGPC* pc) {
  return pc && pc->morale ? static_cast<std::int16_t*>(pc->morale->data) : nullptr;
}

// Sums wrap as signed 16-bit numbers, the width of the fields they are compared with.
std::int16_t Add16(std::int16_t a, int b) { return static_cast<std::int16_t>(a + b); }

// One whole number word of the line after a blank; false at the line end or on any other word.
bool ReadLineNumber(CDataFileReader* reader, std::int64_t* out, std::string* word) {
  // At the line end word is left untouched, which lets a caller tell a finished line from a bad
  // word.
  const char* text = reader->ReadWordAfterBlank();
  if (!text) return false;
  *word = text;
  CLineCursor cursor(*word, CLineRules{});
  return cursor.Number(out) && cursor.AtEnd();
}

}  // namespace

CPCMorale::CPCMorale() : maxPerUse_(kMaxPerUse), percentPerUse_(kPercentPerUse) {}

// Use lowers the total alone, and this brings the categories down to it later. With total 6 and
// categories 5 and 5, the excess is 4 and the share 0.4, so each gives 2 and both end at 3.
int CPCMorale::Update(CGPC* pc) const {
  if (!pc || !pc->morale) {
    PrintMessage("ERROR (CPCMorale::Update): Missing parameter");
    return 0;
  }
  std::int16_t* values = Categories(pc);
  if (!values) {
    PrintMessage("ERROR (CPCMorale::Update): List not initialized");
    return 0;
  }
  const int count = pc->morale->count;
  std::int16_t sum = 0;
  for (int i = 0; i < count; ++i) sum = Add16(sum, values[i]);
  if (sum == pc->moraleTotal) return 1;
  // Points cannot be invented for a category, so the total gives way. The result is still 0,
  // though the next call finds both sides equal.
  if (sum < pc->moraleTotal) {
    PrintMessage("ERROR (CPCMorale::Update): Categories less than total; resetting total");
    pc->moraleTotal = sum;
    return 0;
  }
  // Reached only with a total below the sum, so the total is negative here. Leaving now also keeps
  // a zero sum out of the division below.
  if (sum <= 0) return 1;

  // Held wide: with a negative total the difference leaves 16 bits.
  int excess = sum - pc->moraleTotal;
  const float share = 1.0f - static_cast<float>(pc->moraleTotal) / static_cast<float>(sum);
  // First in proportion to each category, then whatever is left from the first ones that still hold points.
  for (int i = 0; i < count; ++i) {
    if (values[i] <= 0) continue;
    int take = static_cast<int>(share * static_cast<float>(values[i]) + 0.5f);
    if (take > excess) take = excess;
    // Rounding may give 0, so a category that holds points pays at least one. With ten categories
    // of 1 and a total of 9, the first pays the single point and the loop ends.
    if (take < 1) take = 1;
    if (take > values[i]) take = values[i];
    values[i] = static_cast<std::int16_t>(values[i] - take);
    excess -= take;
    if (excess < 1) return 1;
  }
  // Needed when rounding down took too little: 4, 4, 4 with total 8 lose 1 each in the first pass,
  // and the fourth point comes from the first category, leaving 2, 3, 3.
  for (int i = 0; i < count && excess >= 1; ++i) {
    if (values[i] <= 0) continue;
    const int take = excess < values[i] ? excess : values[i];
    values[i] = static_cast<std::int16_t>(values[i] - take);
    excess -= take;
  }
  // A negative total can ask for more than there is: total -3 with categories 2 and 1 makes an
  // excess of 6, but only 3 points can be taken.
  if (excess <= 0) return 1;
  PrintMessage("ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0");
  pc->moraleTotal = 0;
  return 0;
}

int CPCMorale::Add(CGPC* pc, int category, int amount, int cap) const {
  // Update also vouches for the record, the list and its storage, which the lines below use
  // without testing. It must run before the gain, so that the points are added to matching
  // figures.
  if (!Update(pc)) return 0;
  const int count = pc->morale->count;
  if (category < 0 || category >= count) {
    PrintMessage("ERROR (CPCMorale::Add): Category out of range (selection %d, range 0-%d)", category, count);
    return 0;
  }
  if (amount < 1) {
    PrintMessage("ERROR (CPCMorale::Add): Amount must be 1 or greater (given: %d)", amount);
    return 0;
  }
  std::int16_t* values = Categories(pc);
  // The cap trims the gain: a category at 8 with amount 5 and cap 10 gains 2. One already above
  // the cap is not lowered, and one exactly at it gains nothing; both count as success.
  if (cap > 0 && values[category] + amount > cap) {
    if (values[category] > cap) return 1;
    amount = cap - values[category];
  }
  if (amount > 0) {
    // Category and total rise by the same amount, which keeps them equal for the next Update.
    values[category] = Add16(values[category], amount);
    pc->moraleTotal = Add16(pc->moraleTotal, amount);
    PrintMessage("You have gained %d points of morale (category %d)", amount, category);
  }
  return 1;
}

// Only the total is lowered; the categories keep their points until the next Update. The result is
// the number of points spent, 0 when there is nothing to spend.
int CPCMorale::Use(CGPC* pc) const {
  if (!pc) {
    PrintMessage("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  if (pc->moraleTotal <= 0) return 0;
  int amount = static_cast<int>(percentPerUse_ * pc->moraleTotal * 0.01);
  // A small total still gives a point, so morale is never stuck unspent.
  if (amount < 1) {
    pc->moraleTotal = Add16(pc->moraleTotal, -1);
    return 1;
  }
  if (amount > maxPerUse_) amount = maxPerUse_;
  pc->moraleTotal = Add16(pc->moraleTotal, -amount);
  return amount;
}

// A character without morale is no error and prints nothing. After Use the categories shown may
// add up to more than the total, since they are not reconciled here.
int CPCMorale::Display(const CGPC* pc) const {
  if (!pc || !pc->morale) return 1;
  const std::int16_t* values = Categories(pc);
  if (!values) {
    PrintMessage("ERROR (CPCMorale::Display): List not initialized");
    return 0;
  }
  PrintMessageInline("Morale: %d", pc->moraleTotal);
  if (pc->moraleTotal > 0 && pc->morale->count > 0) {
    PrintMessageInline(" (%d", values[0]);
    for (int i = 1; i < pc->morale->count; ++i) PrintMessageInline(" %d", values[i]);
    PrintMessage(")");
  } else {
    PrintLineEnd();
  }
  return 1;
}

// The list keeps its size; total and categories go to zero together, so the next Update finds them
// equal.
int CPCMorale::Clear(CGPC* pc) const {
  if (!pc) {
    PrintMessage("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  pc->moraleTotal = 0;
  if (std::int16_t* values = Categories(pc)) {
    for (int i = 0; i < pc->morale->count; ++i) values[i] = 0;
  }
  return 1;
}

// The values are collected in a new list, and the character's own morale is replaced only after
// the whole line has been read. Any failure leaves the old morale in place.
int LoadPCMoraleOpenFile(CDataFileReader* reader, CGPC* pc) {
  if (!reader || !pc) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Missing parameter(s)");
    return 0;
  }
  if (!reader->GetFile()) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Could not get file handle");
    return 0;
  }
  std::int64_t total = 0;
  std::int64_t count = 0;
  std::string word;
  // Both are read from this line only: a line cut short must not take its values from the next one.
  if (!ReadLineNumber(reader, &total, &word) || !ReadLineNumber(reader, &count, &word)) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Missing morale total or category count");
    return 0;
  }
  if (count < 1) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return 0;
  }
  if (count > kMaxMoraleCategories) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Too many morale categories (%lld, at most %d)",
                 static_cast<long long>(count), kMaxMoraleCategories);
    return 0;
  }
  CCountedArray* categories = new (std::nothrow) CCountedArray();
  if (!categories) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Failed to create morale categories object");
    return 0;
  }
  if (!InitCountedArray(categories, static_cast<int>(count), sizeof(std::int16_t))) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Failed to init morale categories object");
    delete categories;
    return 0;
  }
  auto* values = static_cast<std::int16_t*>(categories->data);
  // Runs to the line end and not to count, so that surplus values are consumed and checked too.
  for (std::int64_t i = 0;; ++i) {
    std::int64_t value = 0;
    // Cleared before each read: if the read fails and the word is still empty, the line has ended;
    // otherwise the word is not a number.
    word.clear();
    if (!ReadLineNumber(reader, &value, &word)) {
      if (word.empty()) break;
      PrintMessage("ERROR (LoadPCMoraleOpenFile): Invalid category value: %s", word.c_str());
      delete categories;
      return 0;
    }
    // Keeps the low 16 bits, so 65535 is stored as -1.
    if (i < count) values[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xffff));
  }
  delete pc->morale;
  pc->morale = categories;
  pc->moraleTotal = static_cast<std::int16_t>(static_cast<std::uint16_t>(total & 0xffff));
  return 1;
}

// A character without morale gets no line and counts as saved. Total 6 with categories 3 and 3 is
// written as the key, a colon and "6 2 3 3".
int SavePCMoraleOpenFile(std::FILE* file, const CGPC* pc, const char* key) {
  if (!pc || !pc->morale) return 1;
  if (!file || !key) {
    PrintMessage("ERROR (SavePCMoraleOpenFile): Missing parameter(s)");
    return 0;
  }
  const std::int16_t* values = Categories(pc);
  if (!values) return 1;
  const int count = pc->morale->count;
  // A line the reader would refuse is never written.
  if (count <= 0 || count > kMaxMoraleCategories) {
    PrintMessage("ERROR (SavePCMoraleOpenFile): Categories list size invalid");
    return 0;
  }
  // The flag stops all further writing at the first failure, and the line end is then not
  // attempted.
  bool written = std::fprintf(file, "%s: %d %d", key, pc->moraleTotal, count) >= 0;
  for (int i = 0; written && i < count; ++i) written = std::fprintf(file, " %d", values[i]) >= 0;
  if (!written || std::fputc('\n', file) == EOF) {
    PrintMessage("ERROR (SavePCMoraleOpenFile): Could not write the morale line");
    return 0;
  }
  return 1;
}

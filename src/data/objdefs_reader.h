// The object definitions loader's reading state, shared by the section keyword tables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/definition_list.h"
#include "data/definition_records.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"

enum class KeywordOutcome {
  kHandled,   // the rest of the keyword's line is skipped
  kNoEffect,  // reading goes on with the next word of the same line
  kFail,      // the load ends with failure
};

// What a keyword needs before it can take effect, and what happens without it.
enum class KeywordNeed {
  kNothing,        // a record keyword
  kRecord,         // ignored without a current record
  kRecordOrFail,   // the load fails without a current record
  kPower,          // ignored without a current power
  kPowerOrFail,    // the load fails without a current power
  kOffer,          // ignored without a current offer
  kSpell,          // ignored without a current spell
};

class CObjDefsReader;
using KeywordHandler = KeywordOutcome (*)(CObjDefsReader& reader, int param);

using CObjDefsKeyword = TKeywordHandlerRow<KeywordHandler, KeywordNeed>;

struct CObjDefsSection {
  char kind;
  const CObjDefsKeyword* keywords;
  int count;
};

extern const CObjDefsSection kCreatureSection;
extern const CObjDefsSection kNPCSection;
extern const CObjDefsSection kLocationSection;
extern const CObjDefsSection kVehicleSection;
extern const CObjDefsSection kItemSection;

// The state of one load. Records that leave the list (a duplicate ID, an ID the list cannot hold, a record
// line that could not be read) and sub-records whose link is replaced stay alive here until the load ends,
// because the current power, offer and spell carry over to later records; then they are freed.
class CObjDefsReader {
 public:
  CObjDefsReader(std::FILE* file, CVPList* list) : file_(file), list_(list) {}

  std::FILE* File() const { return file_; }

  // Values after the keyword. RestOfLine: false when nothing follows on the line.
  bool RestOfLine(std::string* out);
  // Stream reads pass over line ends.
  bool StreamNumber(std::int64_t* out);
  bool StreamU16(std::uint16_t* out);
  bool StreamWord(std::string* out);
  bool StreamQuoted(std::string* out);
  // Blanks and then a quoted text on the keyword's line; none when there is none ("<NULL>" included).
  void QuotedText(CDefText* out);
  // The next word on the keyword's line, or false.
  bool WordOnLine(std::string* out);

  // Makes the new record current and stores it at its ID; what names the kind in the error line.
  KeywordOutcome AddRecord(std::unique_ptr<CGDef> def, bool idRead, const char* what);
  // The current record as the section's kind (null for another kind, never a bad cast).
  template <class T>
  T* Current() const {
    if constexpr (std::is_same_v<T, CGDef>) {
      return current_;
    } else {
      return DefAs<T>(current_);
    }
  }
  bool HasCurrent() const { return current_ != nullptr; }

  // The section's current sub-records; attaching replaces the record's link and keeps the old record alive.
  // False (with the error line) once the load keeps more than kMaxKeptDefRecords: the load then fails.
  CGPower* power = nullptr;
  CGNPCOffer* offer = nullptr;
  CGItemSpell* spell = nullptr;
  bool Retire(std::unique_ptr<CGPower> old) { return Keep(retiredPowers_, std::move(old)); }
  bool Retire(std::unique_ptr<CGNPCOffer> old) { return Keep(retiredOffers_, std::move(old)); }
  bool Retire(std::unique_ptr<CGItemSpell> old) { return Keep(retiredSpells_, std::move(old)); }

  // Accounts for a power's range list growing (or shrinking) by delta ranges; false (with the error line) past
  // kMaxDefRanges, and the load then fails.
  bool AddRanges(std::int64_t delta);

 private:
  template <class T>
  bool Keep(std::vector<std::unique_ptr<T>>& kept, std::unique_ptr<T> old) {
    if (!old) return true;
    kept.push_back(std::move(old));
    return CountKept();
  }
  bool CountKept();

  std::FILE* file_;
  CVPList* list_;
  CGDef* current_ = nullptr;
  std::int64_t keptCount_ = 0;
  std::int64_t rangeCount_ = 0;
  std::vector<std::unique_ptr<CGDef>> retiredDefs_;
  std::vector<std::unique_ptr<CGPower>> retiredPowers_;
  std::vector<std::unique_ptr<CGNPCOffer>> retiredOffers_;
  std::vector<std::unique_ptr<CGItemSpell>> retiredSpells_;
};

// "LOOK:" and "VTILE:", shared by every section but the NPCs' (which has no vector tile).
KeywordOutcome DefLook(CObjDefsReader& reader, int);
KeywordOutcome DefVTile(CObjDefsReader& reader, int);

// A flag keyword: the row's mask is set in one byte field of the current record.
template <class Def, auto Field>
KeywordOutcome SetRecordFlag(CObjDefsReader& reader, int mask) {
  Def* def = reader.Current<Def>();
  def->*Field = static_cast<std::uint8_t>(def->*Field | mask);
  return KeywordOutcome::kHandled;
}

// Scanning one value of a line into a field of its width.
inline bool ScanValue(CLineCursor& s, std::uint16_t* v) { return s.U16(v); }
inline bool ScanValue(CLineCursor& s, std::uint8_t* v) { return s.U8(v); }
inline bool ScanValue(CLineCursor& s, std::int16_t* v) { return s.S16(v); }
inline bool ScanValue(CLineCursor& s, std::int32_t* v) { return s.S32(v); }
inline bool ScanValue(CLineCursor& s, std::uint32_t* v) { return s.U32(v); }

// A *line* keyword: the values of the rest of the line into the fields in order, up to the first missing one.
// Nothing on the line: the keyword takes no effect.
template <class... Fields>
KeywordOutcome ReadLineValues(CObjDefsReader& reader, Fields*... fields) {
  std::string line;
  if (!reader.RestOfLine(&line)) return KeywordOutcome::kNoEffect;
  CLineCursor scanner(line.c_str(), kDefinitionLine);
  static_cast<void>((ScanValue(scanner, fields) && ...));
  return KeywordOutcome::kHandled;
}

// A *line* keyword read by atoi's rules: a text without a number gives 0. Nothing on the line: false.
inline bool ReadLineAtoi(CObjDefsReader& reader, std::int64_t* out) {
  std::string line;
  if (!reader.RestOfLine(&line)) return false;
  *out = 0;
  ParseDecimal(line.c_str(), out, nullptr);
  return true;
}

// A quoted text of a record line where "<NULL>" and an empty text stand for none.
inline const char* NullableText(const std::string& text) {
  return text.empty() || text == "<NULL>" ? nullptr : text.c_str();
}

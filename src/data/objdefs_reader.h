// The definition loaders' reading state and word loop, shared by the object definitions' section keyword
// tables, the effects table and the classes file, which are read the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/definition_list.h"
#include "data/definition_records.h"
#include "framework/comment_filter.h"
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

// How a quoted text is read: what may stand before its opening quote, whether it may run over line ends, and
// whether a text left open is reported.
struct CQuoteRules {
  bool skipLineEnds = true;     // line ends may stand before the quote too, not only spaces and tabs
  bool spansLines = false;      // a line end is part of the text instead of leaving it open
  bool reportUnclosed = false;  // a text left open prints "ERROR (operation): Text without its closing quote"
};
enum class QuoteRead {
  kText,      // the text up to its closing quote, "\r" dropped and cut to kMaxDefTextLength characters
  kNone,      // no quote where one was wanted; the character found is left unread
  kUnclosed,  // the file or the line (left unread) ends before the closing quote
};

// One definition file read word by word: the value reads after a keyword, and the current power, which
// carries over from record to record until the next power line. Powers replaced while current stay alive
// until the load ends; operation names the load in the error lines.
class CDefFileReader {
 public:
  CDefFileReader(std::FILE* file, const char* operation) : file_(file), operation_(operation) {}
  CDefFileReader(const CDefFileReader&) = delete;
  CDefFileReader& operator=(const CDefFileReader&) = delete;

  std::FILE* File() const { return file_; }
  const char* Operation() const { return operation_; }

  // Values after the keyword. RestOfLine: false when nothing follows on the line.
  bool RestOfLine(std::string* out);
  // Stream reads pass over line ends.
  bool StreamNumber(std::int64_t* out);
  bool StreamU16(std::uint16_t* out);
  // One blank-separated word across lines, cut to kTokenBufferSize - 1 characters; false at the end.
  bool StreamWord(std::string* out);
  // A quoted text after white space, on one line; false for none or one left open.
  bool StreamQuoted(std::string* out) { return ReadQuoted(out, CQuoteRules{}) == QuoteRead::kText; }
  // A quoted text by the rules; *out is set only for kText.
  QuoteRead ReadQuoted(std::string* out, const CQuoteRules& rules);
  // Blanks and then a quoted text on the keyword's line; none when there is none ("<NULL>" included).
  void QuotedText(CDefText* out);
  // The next word on the keyword's line, or false.
  bool WordOnLine(std::string* out);
  void SkipLine();

  // Whether what a keyword needs is there; the readers answer for their own records.
  bool Has(KeywordNeed need) const;
  // A keyword ends the load for want of what it needs: a reader whose file format names that fault prints its
  // line here; the definitions and the effects table end without one.
  void ReportMissing(const char*) const {}

  CGPower* power = nullptr;
  // False (with the error line) once the load keeps more than kMaxKeptDefRecords: the load then fails.
  bool Retire(std::unique_ptr<CGPower> old) { return Keep(retiredPowers_, std::move(old)); }

 protected:
  template <class T>
  bool Keep(std::vector<std::unique_ptr<T>>& kept, std::unique_ptr<T> old) {
    if (!old) return true;
    kept.push_back(std::move(old));
    return CountKept();
  }

 private:
  bool CountKept();

  std::FILE* file_;
  const char* operation_;
  std::int64_t keptCount_ = 0;
  std::vector<std::unique_ptr<CGPower>> retiredPowers_;
};

// What a keyword does when what it needs is missing; kHandled when it can go ahead.
template <class Reader>
KeywordOutcome CheckNeed(const Reader& reader, KeywordNeed need) {
  if (reader.Has(need)) return KeywordOutcome::kHandled;
  const bool fails = need == KeywordNeed::kRecordOrFail || need == KeywordNeed::kPowerOrFail;
  return fails ? KeywordOutcome::kFail : KeywordOutcome::kNoEffect;
}

template <class Reader>
using TDefKeyword = TKeywordHandlerRow<KeywordOutcome (*)(Reader& reader, int param), KeywordNeed>;

// The words of a file up to endWord (null: up to the end of the file); false when the load fails. A comment
// word or a word that is no keyword passes over its line; after a handled keyword the rest of its line is
// skipped; a keyword that takes no effect lets reading go on with the next word.
template <class Reader>
bool ReadDefKeywords(Reader& reader, const TDefKeyword<Reader>* rows, std::size_t count, const char* endWord) {
  CCommentFilter comments(kHashComments);
  std::string word;
  while (reader.StreamWord(&word)) {
    if (comments.IsComment(word)) {
      reader.SkipLine();
      continue;
    }
    if (endWord && word == endWord) return true;
    const TDefKeyword<Reader>* keyword = FindKeywordRow(rows, count, word);
    if (!keyword) {
      reader.SkipLine();
      continue;
    }
    KeywordOutcome outcome = CheckNeed(reader, keyword->need);
    if (outcome == KeywordOutcome::kHandled) {
      outcome = keyword->handler(reader, keyword->param);
    } else if (outcome == KeywordOutcome::kFail) {
      reader.ReportMissing(keyword->word);
    }
    if (outcome == KeywordOutcome::kFail) return false;
    if (outcome == KeywordOutcome::kHandled) reader.SkipLine();
  }
  return true;
}

// A handler written once for every reader (the power keywords), seen as a row of one reader's table.
using CSharedKeywordHandler = KeywordOutcome (*)(CDefFileReader& reader, int param);
template <class Reader, CSharedKeywordHandler Handler>
KeywordOutcome SharedKeyword(Reader& reader, int param) {
  return Handler(reader, param);
}

class CObjDefsReader;
using KeywordHandler = KeywordOutcome (*)(CObjDefsReader& reader, int param);

using CObjDefsKeyword = TDefKeyword<CObjDefsReader>;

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

// The state of one load of the object definitions. Records that leave the list (a duplicate ID, an ID the list
// cannot hold, a record line that could not be read) and sub-records whose link is replaced stay alive here
// until the load ends, because the current power, offer and spell carry over to later records; then they are
// freed.
class CObjDefsReader : public CDefFileReader {
 public:
  CObjDefsReader(std::FILE* file, CVPList* list) : CDefFileReader(file, "LoadCreateDefs"), list_(list) {}

  bool Has(KeywordNeed need) const;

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

  // The section's current sub-records besides the power; attaching replaces the record's link and keeps the
  // old record alive.
  CGNPCOffer* offer = nullptr;
  CGItemSpell* spell = nullptr;
  using CDefFileReader::Retire;
  bool Retire(std::unique_ptr<CGNPCOffer> old) { return Keep(retiredOffers_, std::move(old)); }
  bool Retire(std::unique_ptr<CGItemSpell> old) { return Keep(retiredSpells_, std::move(old)); }

  // Accounts for a power's range list growing (or shrinking) by delta ranges; false (with the error line) past
  // kMaxDefRanges, and the load then fails.
  bool AddRanges(std::int64_t delta);

 private:
  CVPList* list_;
  CGDef* current_ = nullptr;
  std::int64_t rangeCount_ = 0;
  std::vector<std::unique_ptr<CGDef>> retiredDefs_;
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
KeywordOutcome ReadLineValues(CDefFileReader& reader, Fields*... fields) {
  std::string line;
  if (!reader.RestOfLine(&line)) return KeywordOutcome::kNoEffect;
  CLineCursor scanner(line.c_str(), kDefinitionLine);
  static_cast<void>((ScanValue(scanner, fields) && ...));
  return KeywordOutcome::kHandled;
}

// A *line* keyword read by atoi's rules: a text without a number gives 0. Nothing on the line: false.
inline bool ReadLineAtoi(CDefFileReader& reader, std::int64_t* out) {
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

// The definition loaders' reading state: the value reads after a keyword and the records kept to the load's end.
#include "data/objdefs_reader.h"

#include <cstdlib>

#include "data/objdefs_loader.h"
#include "framework/console.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"

// Reads the values that follow a keyword from the open file, checks what a keyword needs, and puts
// new records into the definition list. The word loop asks Has before it calls a handler; the
// handler then reads from the same file, so a read continues where the last one stopped. A new
// record becomes current at once, and one that leaves the list is kept until the reader is
// destroyed, so pointers to it and its sub-records stay valid.
bool CDefFileReader::RestOfLine(std::string* out) {
  const char* text = ReadLineOpenFile(file_);
  if (!text) return false;
  out->assign(text);
  return true;
}

bool CDefFileReader::StreamNumber(std::int64_t* out) { return ReadNumberOpenFile(file_, out) != 0; }

bool CDefFileReader::StreamU16(std::uint16_t* out) {
  std::int64_t value = 0;
  // A failed read leaves *out alone; otherwise the low 16 bits are kept, so -1 gives 65535.
  if (!StreamNumber(&value)) return false;
  *out = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu);
  return true;
}

bool CDefFileReader::StreamWord(std::string* out) {
  char buffer[kTokenBufferSize];
  if (!ReadTokenOpenFile(file_, buffer, sizeof(buffer))) return false;
  *out = buffer;
  return true;
}

QuoteRead CDefFileReader::ReadQuoted(std::string* out, const CQuoteRules& rules) {
  int c;
  do {
    c = std::getc(file_);
  } while (c != EOF && (rules.skipLineEnds ? IsSpace(c) : IsSpaceOrTab(c)));
  if (c != '"') {
    if (c != EOF) std::ungetc(c, file_);
    return QuoteRead::kNone;
  }
  std::string text;
  while ((c = std::getc(file_)) != EOF && c != '"' && (rules.spansLines || c != '\n')) {
    // Characters past the length limit are read but dropped, so the closing quote is still found.
    if (c != '\r' && text.size() < static_cast<std::size_t>(kMaxDefTextLength)) text.push_back(static_cast<char>(c));
  }
  if (c != '"') {
    // The line end goes back so that a following SkipLine stops at this line and does not swallow
    // the next.
    if (c != EOF) std::ungetc(c, file_);
    // Unclosed, the rest of the file would otherwise be taken as the text.
    if (rules.reportUnclosed) PrintMessage("ERROR (%s): Text without its closing quote", operation_);
    return QuoteRead::kUnclosed;
  }
  *out = std::move(text);
  return QuoteRead::kText;
}

void CDefFileReader::QuotedText(CDefText* out) {
  char* text = ReadQuotedStringOpenFile(file_);
  out->Set(text);
  std::free(text);
}

bool CDefFileReader::WordOnLine(std::string* out) {
  const char* word = ReadWordOpenFile(file_);
  if (!word) return false;
  out->assign(word);
  return true;
}

void CDefFileReader::SkipLine() { SkipLineOpenFile(file_); }

bool CDefFileReader::Has(KeywordNeed need) const {
  switch (need) {
    case KeywordNeed::kNothing:
      return true;
    case KeywordNeed::kPower:
    case KeywordNeed::kPowerOrFail:
      return power != nullptr;
    default:
      return false;
  }
}

bool CDefFileReader::CountKept() {
  // Definitions, powers, offers and spells share this count. The record is stored before the count
  // is tested, so it stays alive even when the load fails.
  if (++keptCount_ <= kMaxKeptDefRecords) return true;
  PrintMessage("ERROR (%s): More than %d replaced or unlisted records in one section", operation_,
               kMaxKeptDefRecords);
  return false;
}

// This is not virtual: the word loop is a template on the reader type and so picks this version.
bool CObjDefsReader::Has(KeywordNeed need) const {
  switch (need) {
    case KeywordNeed::kRecord:
    case KeywordNeed::kRecordOrFail:
      return HasCurrent();
    case KeywordNeed::kOffer:
      return offer != nullptr;
    case KeywordNeed::kSpell:
      return spell != nullptr;
    default:
      return CDefFileReader::Has(need);
  }
}

bool CObjDefsReader::AddRanges(std::int64_t delta) {
  rangeCount_ += delta;
  if (rangeCount_ <= kMaxDefRanges) return true;
  PrintMessage("ERROR (%s): More than %d ID ranges in one section", Operation(), kMaxDefRanges);
  return false;
}

KeywordOutcome CObjDefsReader::AddRecord(std::unique_ptr<CGDef> def, bool idRead, const char* what) {
  current_ = def.get();
  // A record that leaves the list stays alive to the end of the load, or the load fails past the bound.
  auto keep = [this](std::unique_ptr<CGDef> kept) {
    return Keep(retiredDefs_, std::move(kept)) ? KeywordOutcome::kHandled : KeywordOutcome::kFail;
  };
  if (!idRead) return keep(std::move(def));
  const std::uint16_t id = current_->id;
  if (id == 0 || id > list_->GetCount()) {
    PrintMessage("ERROR (%s): Could not load %s def %d", Operation(), what, id);
    return keep(std::move(def));
  }
  // The old record is fetched before its slot is overwritten. For a second ID 5, the new record
  // takes slot 5 and the first goes to retiredDefs_; when old is null there is nothing to keep.
  CGDef* old = GetDefAt(list_, id);
  list_->SetAt(id, static_cast<CGDef*>(def.release()));
  return keep(std::unique_ptr<CGDef>(old));
}

KeywordOutcome DefLook(CObjDefsReader& reader, int) {
  reader.QuotedText(&reader.Current<CGDef>()->look);
  return KeywordOutcome::kHandled;
}

KeywordOutcome DefVTile(CObjDefsReader& reader, int) {
  return reader.StreamU16(&reader.Current<CGDef>()->vtile) ? KeywordOutcome::kHandled : KeywordOutcome::kNoEffect;
}

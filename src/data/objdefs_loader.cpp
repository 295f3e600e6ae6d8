// The object definitions file: one section of creatures, NPCs, locations, vehicles or items per load.
#include "data/objdefs_loader.h"

#include <cstring>
#include <new>
#include <string>

#include "data/objdefs_reader.h"
#include "framework/comment_filter.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"

namespace {

// One blank-separated word across lines, cut to kTokenBufferSize - 1 characters; false at the end.
bool ReadFileWord(std::FILE* file, std::string* out) {
  char buffer[kTokenBufferSize];
  if (!ReadTokenOpenFile(file, buffer, sizeof(buffer))) return false;
  *out = buffer;
  return true;
}

const CObjDefsSection* FindSection(char kind) {
  static const CObjDefsSection* const kSections[] = {&kCreatureSection, &kNPCSection, &kLocationSection,
                                                     &kVehicleSection, &kItemSection};
  for (const CObjDefsSection* section : kSections) {
    if (section->kind == kind) return section;
  }
  return nullptr;
}

// What a keyword does when what it needs is missing; kHandled when it can go ahead.
KeywordOutcome CheckNeed(const CObjDefsReader& reader, KeywordNeed need) {
  switch (need) {
    case KeywordNeed::kNothing:
      return KeywordOutcome::kHandled;
    case KeywordNeed::kRecord:
      return reader.HasCurrent() ? KeywordOutcome::kHandled : KeywordOutcome::kNoEffect;
    case KeywordNeed::kRecordOrFail:
      return reader.HasCurrent() ? KeywordOutcome::kHandled : KeywordOutcome::kFail;
    case KeywordNeed::kPower:
      return reader.power ? KeywordOutcome::kHandled : KeywordOutcome::kNoEffect;
    case KeywordNeed::kPowerOrFail:
      return reader.power ? KeywordOutcome::kHandled : KeywordOutcome::kFail;
    case KeywordNeed::kOffer:
      return reader.offer ? KeywordOutcome::kHandled : KeywordOutcome::kNoEffect;
    case KeywordNeed::kSpell:
      return reader.spell ? KeywordOutcome::kHandled : KeywordOutcome::kNoEffect;
  }
  return KeywordOutcome::kNoEffect;
}

// The section's words up to "END" or the end of the file; false when the load fails.
bool ReadSection(CObjDefsReader& reader, const CObjDefsSection& section) {
  std::FILE* file = reader.File();
  CCommentFilter comments(kHashComments);
  std::string word;
  while (ReadFileWord(file, &word)) {
    if (comments.IsComment(word)) {
      SkipLineOpenFile(file);
      continue;
    }
    if (word == "END") return true;
    const CObjDefsKeyword* keyword =
        FindKeywordRow(section.keywords, static_cast<std::size_t>(section.count), word);
    if (!keyword) {
      SkipLineOpenFile(file);
      continue;
    }
    KeywordOutcome outcome = CheckNeed(reader, keyword->need);
    if (outcome == KeywordOutcome::kHandled) outcome = keyword->handler(reader, keyword->param);
    if (outcome == KeywordOutcome::kFail) return false;
    if (outcome == KeywordOutcome::kHandled) SkipLineOpenFile(file);
  }
  return true;
}

}  // namespace

bool CObjDefsReader::RestOfLine(std::string* out) {
  const char* text = ReadLineOpenFile(file_);
  if (!text) return false;
  out->assign(text);
  return true;
}

bool CObjDefsReader::StreamNumber(std::int64_t* out) { return ReadNumberOpenFile(file_, out) != 0; }

bool CObjDefsReader::StreamU16(std::uint16_t* out) {
  std::int64_t value = 0;
  if (!StreamNumber(&value)) return false;
  *out = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu);
  return true;
}

bool CObjDefsReader::StreamWord(std::string* out) { return ReadFileWord(file_, out); }

bool CObjDefsReader::StreamQuoted(std::string* out) {
  int c;
  do {
    c = std::getc(file_);
  } while (c != EOF && IsSpace(c));
  if (c != '"') {
    if (c != EOF) std::ungetc(c, file_);
    return false;
  }
  std::string text;
  while ((c = std::getc(file_)) != EOF && c != '"' && c != '\n') {
    if (c != '\r' && text.size() < static_cast<std::size_t>(kMaxDefTextLength)) text.push_back(static_cast<char>(c));
  }
  if (c != '"') {
    if (c != EOF) std::ungetc(c, file_);
    return false;
  }
  *out = std::move(text);
  return true;
}

void CObjDefsReader::QuotedText(CDefText* out) {
  char* text = ReadQuotedStringOpenFile(file_);
  out->Set(text);
  std::free(text);
}

bool CObjDefsReader::WordOnLine(std::string* out) {
  const char* word = ReadWordOpenFile(file_);
  if (!word) return false;
  out->assign(word);
  return true;
}

bool CObjDefsReader::CountKept() {
  if (++keptCount_ <= kMaxKeptDefRecords) return true;
  PrintMessage("ERROR (LoadCreateDefs): More than %d replaced or unlisted records in one section",
               kMaxKeptDefRecords);
  return false;
}

bool CObjDefsReader::AddRanges(std::int64_t delta) {
  rangeCount_ += delta;
  if (rangeCount_ <= kMaxDefRanges) return true;
  PrintMessage("ERROR (LoadCreateDefs): More than %d ID ranges in one section", kMaxDefRanges);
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
    PrintMessage("ERROR (LoadCreateDefs): Could not load %s def %d", what, id);
    return keep(std::move(def));
  }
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

int LoadCreateDefsFile(CVPList** out, char kind, const char* path) {
  const CObjDefsSection* section = FindSection(kind);
  if (!out || !section) {
    PrintMessage("ERROR (LoadCreateDefs): Unknown definition kind %d", static_cast<int>(kind));
    return 0;
  }
  PrintDebug("Loading %c definitions", kind);
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) {
    PrintMessage("WARNING (loading defs %c): Could not open file: %s", kind, path ? path : "");
    return 0;
  }
  char keyword[8];
  std::snprintf(keyword, sizeof keyword, "%cLIST:", kind);
  std::int64_t count = 0;
  if (!SkipToKeywordOpenFile(file, keyword) || !ReadNumberOpenFile(file, &count)) {
    std::fclose(file);
    return 0;
  }
  // The count sizes the list: refused outside the range of 16-bit IDs. A count of 0 is a section with no
  // definitions (a scenario without vehicles), an empty list.
  if (count < 0 || count > kMaxListCount) {
    PrintMessage("ERROR (LoadCreateDefs): Invalid list size %lld", static_cast<long long>(count));
    std::fclose(file);
    return 0;
  }
  CVPList* list = new (std::nothrow) CVPList();
  if (!list || !list->Init(static_cast<int>(count))) {
    delete list;
    std::fclose(file);
    return 0;
  }
  bool ok;
  {
    CObjDefsReader reader(file, list);
    ok = ReadSection(reader, *section);
  }
  std::fclose(file);
  if (!ok) {
    FreeCreatureDefList(list);
    return 0;
  }
  *out = list;
  return 1;
}

int LoadCreateDefs(CVPList** out, char kind, int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kObjDefsFileName);
  return LoadCreateDefsFile(out, kind, path.c_str());
}

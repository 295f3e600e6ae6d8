// Extended treasure tables' file forms: "treasureex.dat", one table embedded in an object list, and its writer.
#include "data/treasure_ex_file.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "framework/comment_filter.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/keyword_table.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"

namespace {

constexpr CKeywordRow kTreasureExTypeRows[] = {{"IND", kTreasureExIndependent}, {"SELECT", kTreasureExSelect}};
constexpr CKeywordTable kTreasureExTypeTable = MakeKeywordTable(kTreasureExTypeRows, 8);

// The values after a keyword stand on the rest of its line.
constexpr CLineRules kTreasureExLine{LineBlanks::kBlank};

struct TableDeleter {
  void operator()(CGTreasureExTable* table) const {
    DestroyTreasureExTable(table);
    delete table;
  }
};
using TablePtr = std::unique_ptr<CGTreasureExTable, TableDeleter>;

struct LoadState {
  // With a list, "TABLE:" lines make the tables; without one the entries go into the given table.
  CVPList* list = nullptr;
  CGTreasureExTable* table = nullptr;
  int slot = 0;
  int slots = 0;
};

bool Error(const char* text) {
  PrintMessage("ERROR (LoadTreasureExDefs): %s", text);
  return false;
}

bool Failed() {
  PrintMessage("ERROR (LoadTreasureExDefs): Failed");
  return false;
}

// The type word after a table's size; a table without one is independent.
bool ReadType(CGTreasureExTable* table, CLineCursor& c) {
  std::string word;
  if (!c.Word(&word)) return true;
  const std::uint8_t type = ParseTreasureExType(word.c_str());
  if (type == 0) {
    PrintMessage("ERROR (LoadTreasureExDefs): Invalid table type: %s", word.c_str());
    return false;
  }
  table->type = type;
  return true;
}

bool SizeInRange(std::int64_t size, const char* operation) {
  if (size <= kMaxTreasureExSize) return true;
  PrintMessage("ERROR (%s): Invalid table size %lld", operation, static_cast<long long>(size));
  return false;
}

bool KeyTable(LoadState& s, CLineCursor& c, int) {
  if (!s.list) return Error("List not defined");
  std::uint16_t id = 0;
  std::int64_t size = 0;
  if (!c.U16(&id) || !c.Number(&size) || id == 0 || size < 1) return false;
  if (!SizeInRange(size, "LoadTreasureExDefs")) return false;
  // Replaced tables count too, so the bound also caps the work of a file that declares one slot again and again.
  if (size > kMaxTreasureExSlotsPerFile - s.slots) {
    PrintMessage("ERROR (LoadTreasureExDefs): More than %d entry slots in one file", kMaxTreasureExSlotsPerFile);
    return false;
  }
  s.slots += static_cast<int>(size);
  TablePtr table(new (std::nothrow) CGTreasureExTable());
  if (!table) return Error("Could not create table object");
  if (!AllocTreasureExTable(table.get(), static_cast<int>(size))) return Error("Could not init table");
  if (!ReadType(table.get(), c)) return false;
  if (id > s.list->GetCount()) return Error("Could not add table to list");
  // A table ID used before replaces that table.
  TablePtr old(static_cast<CGTreasureExTable*>(s.list->Get(id)));
  s.table = table.release();
  s.list->SetAt(id, s.table);
  s.slot = 0;
  return true;
}

bool KeyEntry(LoadState& s, CLineCursor& c, int kind) {
  if (!s.table) return Error("Table not defined");
  std::unique_ptr<CGTreasureExEntry> entry(new (std::nothrow) CGTreasureExEntry());
  if (!entry) return Error("Could not create entry object");
  entry->kind = static_cast<std::uint8_t>(kind);
  // An always entry has no chance and no dice.
  const bool read = kind == kTreasureExAlways
                        ? c.U16(&entry->id) && c.S32(&entry->value)
                        : c.S16(&entry->chance) && c.U16(&entry->id) && c.U8(&entry->diceCount) &&
                              c.U8(&entry->diceSides) && c.S32(&entry->value);
  if (!read) return Error("Invalid syntax for entry");
  if (!Add(s.table, s.slot, entry.get())) return false;
  entry.release();
  ++s.slot;
  return true;
}

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CLineCursor&, int)>;

constexpr Keyword kKeywords[] = {{"TABLE:", KeyTable, 0},
                                 {"E:", KeyEntry, kTreasureExItem},
                                 {"S:", KeyEntry, kTreasureExSubTable},
                                 {"A:", KeyEntry, kTreasureExAlways}};

// Tokens through the data-file reader, which passes over comments and header lines.
struct ReaderSource {
  CDataFileReader* reader;
  // Null where no file may be included.
  const char* folder;

  const char* Next() { return reader->NextToken(); }
  std::string Rest() {
    const char* text = reader->ReadRestOfLine();
    return text ? text : "";
  }
  bool CanInclude() const { return folder != nullptr; }
  bool Include(const char* name) { return reader->Include(folder, name) != 0; }
};

// Tokens straight from an open file, for the object lists' readers, with the same comment rules.
class FileSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}

  const char* Next() {
    while (ReadToken()) {
      if (!comments_.IsComment(token_)) return token_.c_str();
      SkipLineOpenFile(file_);
    }
    return nullptr;
  }
  std::string Rest() {
    const char* text = ReadLineOpenFile(file_);
    return text ? text : "";
  }
  bool CanInclude() const { return false; }
  bool Include(const char*) { return false; }

 private:
  // One blank-separated word across lines, cut like the reader's tokens; false at the end.
  bool ReadToken() {
    char buffer[kTokenBufferSize];
    if (!ReadTokenOpenFile(file_, buffer, sizeof(buffer))) return false;
    token_ = buffer;
    return true;
  }

  std::FILE* file_;
  CCommentFilter comments_{kDataFileComments};
  std::string token_;
};

// Reads up to "END" or the end of the input; a token that is no keyword is passed over alone.
template <class Source>
bool ReadBody(Source& source, LoadState& s) {
  while (const char* token = source.Next()) {
    const std::string_view word(token);
    if (word.empty()) continue;
    if (word == "END") return true;
    if (word == "INCLUDE:" && source.CanInclude()) {
      const std::string rest = source.Rest();
      CLineCursor c(rest, kTreasureExLine);
      std::string name;
      if (!source.Include(c.Word(&name) ? name.c_str() : nullptr)) return Failed();
      continue;
    }
    const Keyword* k = FindKeywordRow(kKeywords, word);
    if (!k) continue;
    const std::string rest = source.Rest();
    CLineCursor c(rest, kTreasureExLine);
    if (!k->handler(s, c, k->param)) return Failed();
  }
  return true;
}

// The embedded form after its key.
template <class Source>
CGTreasureExTable* ReadEmbedded(Source& source) {
  const std::string rest = source.Rest();
  CLineCursor c(rest, kTreasureExLine);
  std::int64_t size = 0;
  if (!c.Number(&size) || size < 1 || !SizeInRange(size, "LoadTreasureExTable")) return nullptr;
  TablePtr table(new (std::nothrow) CGTreasureExTable());
  if (!table) {
    Error("Could not create table object");
    return nullptr;
  }
  if (!AllocTreasureExTable(table.get(), static_cast<int>(size))) {
    Error("Could not init table");
    return nullptr;
  }
  if (!ReadType(table.get(), c)) return nullptr;
  LoadState s;
  s.table = table.get();
  if (!ReadBody(source, s)) return nullptr;
  return table.release();
}

// The folder a file stands in, where its includes must stay.
std::string FolderOf(const char* path) {
  const std::string_view text(path);
  const std::size_t cut = text.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(text.substr(0, cut));
}

}  // namespace

std::uint8_t ParseTreasureExType(const char* word) {
  return static_cast<std::uint8_t>(ParseKeyword(kTreasureExTypeTable, word));
}

int LoadTreasureExDefsOpenFile(CDataFileReader* reader, CVPList* list, CGTreasureExTable* table,
                               const char* dataFolder) {
  if (!reader) {
    Error("Missing parameter(s)");
    Failed();
    FreeTreasureExDefs(list);
    return 0;
  }
  LoadState s;
  s.list = list;
  s.table = list ? nullptr : table;
  ReaderSource source{reader, dataFolder};
  if (ReadBody(source, s)) return 1;
  FreeTreasureExDefs(list);
  return 0;
}

CVPList* LoadTreasureExDefs(const char* path) {
  PrintDebug("Loading treasure (Ex) definitions");
  CDataFileReader reader;
  if (!path || !reader.Open(path)) {
    PrintDebug("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  CVPList* list = reader.LoadCreateVPList(0);
  if (!list) {
    Error("Could not get list");
    return nullptr;
  }
  const std::string folder = FolderOf(path);
  return LoadTreasureExDefsOpenFile(&reader, list, nullptr, folder.c_str()) ? list : nullptr;
}

CVPList* LoadTreasureExDefsFile(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kTreasureExFileName);
  return LoadTreasureExDefs(path.c_str());
}

CGTreasureExTable* LoadTreasureExTable(CDataFileReader* reader) {
  if (!reader) {
    PrintMessage("ERROR (LoadTreasureExTable): Missing parameter(s)");
    return nullptr;
  }
  ReaderSource source{reader, nullptr};
  return ReadEmbedded(source);
}

CGTreasureExTable* LoadTreasureExTable(std::FILE* file) {
  if (!file) {
    PrintMessage("ERROR (LoadTreasureExTable): Missing parameter(s)");
    return nullptr;
  }
  FileSource source(file);
  return ReadEmbedded(source);
}

int SaveTreasureExTable(std::FILE* file, const CGTreasureExTable* table, const char* key) {
  if (!file || !table) {
    PrintMessage("ERROR (SaveTreasureExTable): Missing parameter(s)");
    return 0;
  }
  if (table->size <= 0) {
    PrintMessage("ERROR (SaveTreasureExTable): Invalid table; size is %d", table->size);
    return 0;
  }
  const bool select = table->type == kTreasureExSelect;
  CCheckedLines out{file};
  out.Line("%s: %d%s", key ? key : "TABLE", table->size, select ? " SELECT" : "");
  // A SELECT table keeps running totals; the file holds each entry's own weight, so reading it back adds up alike.
  int previous = 0;
  for (int i = 0; out.ok && i < table->size; ++i) {
    const CGTreasureExEntry* e = GetTreasureExEntry(table, i);
    if (!e) continue;
    int chance = e->chance;
    if (select) {
      chance = e->chance - previous;
      previous = e->chance;
    }
    if (e->kind == kTreasureExAlways) {
      out.Line("A: %d %d", e->id, e->value);
    } else {
      out.Line("%s: %d %d %d %d %d", e->kind == kTreasureExSubTable ? "S" : "E", chance, e->id, e->diceCount,
               e->diceSides, e->value);
    }
  }
  out.Line("END");
  // The flush shows a write the stream had only buffered failing.
  const bool ok = out.ok && std::fflush(file) == 0 && !std::ferror(file);
  if (!ok) PrintMessage("ERROR (SaveTreasureExTable): Could not write table");
  return ok ? 1 : 0;
}

CGTreasureExTable* GetTreasureExTable(const CVPList* list, int id) {
  return list ? static_cast<CGTreasureExTable*>(list->Find(id)) : nullptr;
}

void FreeTreasureExDefs(CVPList* list) {
  if (!list) return;
  for (int i = 1; i <= list->GetCount(); ++i) TableDeleter{}(static_cast<CGTreasureExTable*>(list->Get(i)));
  delete list;
}

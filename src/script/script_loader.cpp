// Script files and the loader: a script file becomes a program of parsed lines keyed by line ID.
#include "script/script_loader.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/comment_filter.h"
#include "framework/decimal.h"
#include "framework/files.h"
#include "framework/include_stack.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "script/command_table.h"
#include "script/script_console.h"
#include "script/script_line.h"

namespace {

// Longer than any command name or include name; longer words are cut (and then match nothing).
constexpr std::size_t kMaxWordLength = 255;
constexpr std::size_t kMaxFirstTokenLength = 511;

// One level of include from the data-set folder; "\r\n" reads as "\n" in every file of a script.
constexpr CIncludeRules kScriptIncludes{.mode = "rb",
                                        .resolve = true,
                                        .chars = kScriptChars,
                                        .print = ScriptPrintMessage,
                                        .nestedError = "ERROR (SCRIPT LOADER): Cannot include from an include",
                                        .nameError = "ERROR (SCRIPT LOADER): Invalid include file name %s",
                                        .openError = "ERROR (SCRIPT LOADER): Could not open include file %s"};

void SkipRestOfLine(CFileCharStream& s) {
  int c;
  while ((c = s.Get()) != EOF && c != '\n') {
  }
}

// The first white-space separated token from the current position (line ends skipped before it); false at
// the end of the file. A token longer than the bound is cut (it is then no keyword, and a number too large for
// a line ID). A leading zero that another digit follows is dropped as it comes, so that a line ID padded with
// any number of zeros keeps its value under the bound; no keyword begins with a digit.
bool ReadFirstToken(CFileCharStream& s, std::string* token) {
  token->clear();
  while (s.Peek() != EOF && IsSpace(s.Peek())) s.Get();
  if (s.Peek() == EOF) return false;
  while (s.Peek() != EOF && !IsSpace(s.Peek())) {
    int c = s.Get();
    if (*token == "0" && IsDigit(c)) token->clear();
    if (token->size() < kMaxFirstTokenLength) token->push_back(static_cast<char>(c));
  }
  return true;
}

// A line ID: a token of digits only whose value fits 16 bits unsigned, however many digits it has.
bool ParseLineID(const std::string& token, std::uint16_t* id) {
  if (token.empty() || !IsDigit(token[0])) return false;
  std::int64_t value = 0;
  std::size_t end = 0;
  if (!ParseDecimal(token, &value, &end) || end != token.size()) return false;
  return FitU16(value, id);
}

// One or more space characters (only the space separates), then a word up to the next space or line end.
bool ReadWordAfterSpaces(CFileCharStream& s, std::string* word, std::size_t limit) {
  word->clear();
  if (s.Peek() != ' ') return false;
  while (s.Peek() == ' ') s.Get();
  if (s.Peek() == EOF || s.Peek() == '\n') return false;
  while (s.Peek() != EOF && s.Peek() != ' ' && s.Peek() != '\n') {
    int c = s.Get();
    if (word->size() < limit) word->push_back(static_cast<char>(c));
  }
  return true;
}

// A blank-separated word on the rest of the line (blanks are spaces and tabs here), for "INCLUDE:"; a word
// longer than the bound is cut and marked, so that a cut name is never opened.
bool ReadIncludeWord(CFileCharStream& s, std::string* word, bool* cut) {
  word->clear();
  *cut = false;
  while (s.Peek() == ' ' || s.Peek() == '\t') s.Get();
  while (s.Peek() != EOF && s.Peek() != ' ' && s.Peek() != '\t' && s.Peek() != '\n') {
    int c = s.Get();
    if (word->size() < kMaxWordLength) {
      word->push_back(static_cast<char>(c));
    } else {
      *cut = true;
    }
  }
  return !word->empty();
}

enum class ArgResult { kNone, kRead, kTooLong, kUnclosed };

// The bare form: characters up to the next space or line end.
ArgResult ReadBareArg(CFileCharStream& s, std::string* arg) {
  while (s.Peek() != EOF && s.Peek() != ' ' && s.Peek() != '\n') {
    if (arg->size() >= static_cast<std::size_t>(kMaxScriptArgLength)) return ArgResult::kTooLong;
    arg->push_back(static_cast<char>(s.Get()));
  }
  return arg->empty() ? ArgResult::kNone : ArgResult::kRead;
}

// One argument after one or more spaces: a quoted text (it may run over line ends), else a bare word. An
// empty pair of quotes falls back to the bare form after the opening quote.
ArgResult ReadArg(CFileCharStream& s, std::string* arg) {
  arg->clear();
  if (s.Peek() != ' ') return ArgResult::kNone;
  while (s.Peek() == ' ') s.Get();
  if (s.Peek() == EOF || s.Peek() == '\n') return ArgResult::kNone;
  if (s.Peek() != '"') return ReadBareArg(s, arg);
  s.Get();
  if (s.Peek() == '"') return ReadBareArg(s, arg);
  for (;;) {
    int c = s.Get();
    if (c == EOF) return ArgResult::kUnclosed;
    if (c == '"') return ArgResult::kRead;
    if (arg->size() >= static_cast<std::size_t>(kMaxScriptArgLength)) return ArgResult::kTooLong;
    arg->push_back(static_cast<char>(c));
  }
}

void FreeLines(CScriptProgram* program) {
  for (int i = 0; i < program->GetCount(); ++i) {
    delete static_cast<CScriptLine*>(program->GetAt(i));
    program->SetAt(i, 0, nullptr);
  }
}

struct ProgramDeleter {
  void operator()(CScriptProgram* program) const { FreeScriptProgram(program); }
};
using ProgramPtr = std::unique_ptr<CScriptProgram, ProgramDeleter>;

class CScriptLoader {
 public:
  CScriptLoader(std::FILE* main, int dataSet) : dataFolder_(DataSetFolder(dataSet)) {
    files_.Start(main, false);
  }

  CScriptProgram* Load();

 private:
  CFileCharStream& Current() { return files_.Stream(); }
  // 1 go on, 0 the load failed.
  int ReadInclude();
  int ReadStatement(std::uint16_t id);

  std::string dataFolder_;
  CIncludeStack files_{kScriptIncludes};
  ProgramPtr program_;
  int capacity_ = 0;
  int statements_ = 0;
};

CScriptProgram* CScriptLoader::Load() {
  std::int64_t capacity = 0;
  if (!ReadNumberOpenFile(files_.File(), &capacity)) return nullptr;
  if (capacity < 0) return nullptr;
  if (capacity > kMaxScriptLines) {
    ScriptPrintMessage("ERROR (SCRIPT LOADER): Too many lines (%lld, at most %d)", static_cast<long long>(capacity),
                       kMaxScriptLines);
    return nullptr;
  }
  program_.reset(new CScriptProgram);
  if (!program_->Init(static_cast<int>(capacity), 0)) return nullptr;
  capacity_ = static_cast<int>(capacity);

  CCommentFilter comments(kBlockComments);
  std::string token;
  auto read = [&] { return ReadFirstToken(Current(), &token); };
  auto comment = [&] {
    if (!comments.IsComment(token)) return false;
    SkipRestOfLine(Current());
    return true;
  };
  while (files_.Next(read, comment)) {
    // "END" ends an included file early, and the script in the outer one.
    if (token == "END") {
      if (!files_.Return()) break;
      continue;
    }
    if (token == "INCLUDE:") {
      if (!ReadInclude()) return nullptr;
      continue;
    }
    std::uint16_t id = 0;
    if (ParseLineID(token, &id) && !ReadStatement(id)) return nullptr;
    SkipRestOfLine(Current());
  }
  Current().Release();
  return program_.release();
}

int CScriptLoader::ReadInclude() {
  if (!files_.HasRoom()) return 0;
  CFileCharStream& s = Current();
  std::string name;
  std::string option;
  bool nameCut = false;
  bool optionCut = false;
  if (!ReadIncludeWord(s, &name, &nameCut)) {
    ScriptPrintMessage("ERROR (SCRIPT LOADER): Include filename missing");
    return 0;
  }
  ReadIncludeWord(s, &option, &optionCut);
  SkipRestOfLine(s);
  // A name from a data file stays inside the data-set folder; a cut one is never opened.
  if (!files_.Include(dataFolder_, name, !nameCut)) return 0;
  const std::string& path = files_.Path();
  std::FILE* file = files_.File();
  if (option == "-SCRIPT") {
    if (!SkipToKeywordOpenFile(file, "SCRIPT:")) {
      ScriptPrintMessage("ERROR (SCRIPT LOADER): SCRIPT command missing in include file %s", path.c_str());
      return 0;
    }
    std::int64_t extra = 0;
    if (!ReadNumberOpenFile(file, &extra) || extra < 1) {
      ScriptPrintMessage("ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file %s", path.c_str());
      return 0;
    }
    // The sum is checked before the list grows, so the slot count never passes the bound.
    if (extra > kMaxScriptLines - capacity_ || !program_->Grow(static_cast<int>(extra))) {
      ScriptPrintMessage("ERROR (SCRIPT LOADER): Could not increase buffers by %lld for include file %s",
                         static_cast<long long>(extra), path.c_str());
      return 0;
    }
    capacity_ += static_cast<int>(extra);
  }
  return 1;
}

int CScriptLoader::ReadStatement(std::uint16_t id) {
  CFileCharStream& s = Current();
  std::string name;
  if (!ReadWordAfterSpaces(s, &name, kMaxWordLength)) return 0;
  std::uint16_t code = GetScriptCommandCode(name.c_str());
  if (code == 0) {
    ScriptPrintMessage("ERROR (SCRIPT LOADER): Invalid command \"%s\"", name.c_str());
    return 0;
  }
  if (statements_ >= capacity_) {
    ScriptPrintMessage("ERROR (SCRIPT LOADER): Too few lines (%d)", capacity_);
    return 0;
  }
  std::vector<std::string> args;
  std::string arg;
  while (static_cast<int>(args.size()) < kMaxScriptArgs) {
    ArgResult r = ReadArg(s, &arg);
    if (r == ArgResult::kNone) break;
    if (r == ArgResult::kUnclosed) {
      ScriptPrintMessage("ERROR (SCRIPT LOADER): Unclosed quote in line ID %d", id);
      return 0;
    }
    if (r == ArgResult::kTooLong) {
      ScriptPrintMessage("ERROR (SCRIPT LOADER): Argument longer than %d characters in line ID %d",
                         kMaxScriptArgLength, id);
      return 0;
    }
    args.push_back(arg);
  }
  std::unique_ptr<CScriptLine> line(new CScriptLine);
  if (!line->AllocScriptLineArgs(static_cast<int>(args.size()))) return 0;
  line->code = code;
  // A copy that cannot be made leaves the argument empty; the load goes on.
  for (std::size_t i = 0; i < args.size(); ++i) line->SetScriptLineArg(static_cast<int>(i), AllocString(args[i].c_str()));
  if (!program_->Add(id, line.get())) {
    ScriptPrintMessage("ERROR (SCRIPT LOADER): Could not add line ID %d", id);
    return 0;
  }
  line.release();
  ++statements_;
  return 1;
}

}  // namespace

CScriptProgram* LoadScriptProgram(std::FILE* file, int dataSet) {
  if (!file) return nullptr;
  CScriptLoader loader(file, dataSet);
  return loader.Load();
}

CScriptProgram* LoadScriptFile(const char* path, int dataSet) {
  if (!path) return nullptr;
  CFilePtr file(FOpenChecked(path, "rb"));
  if (!file) return nullptr;
  if (!SkipToKeywordOpenFile(file.get(), "SCRIPT:")) return nullptr;
  return LoadScriptProgram(file.get(), dataSet);
}

CScriptProgram* LoadScriptFileByNumber(int dataSet, std::uint16_t number) {
  std::string path = ResolvePath(JoinPath(DataSetFolder(dataSet), "script" + std::to_string(number) + ".dat"));
  return LoadScriptFile(path.c_str(), dataSet);
}

void FreeScriptProgram(CScriptProgram* program) {
  if (!program) return;
  FreeLines(program);
  delete program;
}

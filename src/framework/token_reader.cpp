// The data-file token reader: comments, comment blocks, header lines, "LIST:" counts and one level of include.
#include "framework/token_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "framework/comment_filter.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/pointer_lists.h"
#include "framework/text_chars.h"
#include "framework/utilities.h"

namespace {

char g_token[kTokenBufferSize];
char g_line[kLineBufferSize];

// A reader's file is its own and never shared between threads, so characters are taken without the stream's
// lock: the per-character call and lock were most of a large file's load time.
inline int GetChar(std::FILE* file) { return getc_unlocked(file); }

// A read error (a folder opened as a file, a failing disk) ends a file like its end does, so no loop spins.
bool AtEnd(std::FILE* file) { return feof_unlocked(file) || ferror_unlocked(file); }

// One level of include; a name stays inside the data folder.
constexpr CIncludeRules kDataFileIncludes{.mode = "r",
                                          .print = PrintMessage,
                                          .nestedError = "ERROR (Include): Cannot include from an include",
                                          .nameError = "ERROR (Include): Invalid file name %s",
                                          .noFileError = "ERROR (Include): No file is open",
                                          .openError = "ERROR (Include): Could not open file %s"};

void Unread(std::FILE* file, int c) {
  if (c != EOF) std::ungetc(c, file);
}


// The characters up to the line end (or a stop character), which is left unread; trailing "\r" dropped.
char* ReadUpTo(std::FILE* file, int stop) {
  if (!file) return nullptr;
  int n = 0;
  int c;
  while ((c = GetChar(file)) != EOF && c != '\n' && c != stop) {
    if (n < kLineBufferSize - 1) g_line[n++] = static_cast<char>(c);
  }
  Unread(file, c);
  while (n > 0 && g_line[n - 1] == '\r') --n;
  g_line[n] = '\0';
  return n > 0 ? g_line : nullptr;
}

// A word up to a blank or the line end, starting at c; null when c already ends it.
char* ReadWordFrom(std::FILE* file, int c) {
  if (c == EOF || c == '\n' || IsBlank(c)) {
    Unread(file, c);
    return nullptr;
  }
  int n = 0;
  while (c != EOF && c != '\n' && !IsBlank(c)) {
    if (n < kLineBufferSize - 1) g_line[n++] = static_cast<char>(c);
    c = GetChar(file);
  }
  Unread(file, c);
  g_line[n] = '\0';
  return g_line;
}

// ReadTokenOpenFile's token, giving its length as a C text (up to a NUL byte the file may hold), or -1 when
// the file ends before any character of one; the length spares each caller a pass over the token. The
// character that ended it is left in *end, still taken from the file.
int ReadTokenTakingEnd(std::FILE* file, char* buffer, int size, int* end) {
  *end = EOF;
  if (!file || !buffer || size < 1) return -1;
  buffer[0] = '\0';
  int c;
  do {
    c = GetChar(file);
  } while (c != EOF && IsSpace(c));
  if (c == EOF) return -1;
  int n = 0;
  int length = -1;
  while (c != EOF && !IsSpace(c)) {
    if (n < size - 1) {
      if (c == '\0' && length < 0) length = n;
      buffer[n++] = static_cast<char>(c);
    }
    c = GetChar(file);
  }
  *end = c;
  buffer[n] = '\0';
  return length < 0 ? n : length;
}

// The same with the ending character given back to the file.
int ReadToken(std::FILE* file, char* buffer, int size) {
  int end = EOF;
  const int length = ReadTokenTakingEnd(file, buffer, size, &end);
  Unread(file, end);
  return length;
}

int SkipBlanks(std::FILE* file) {
  int c;
  do {
    c = GetChar(file);
  } while (c != EOF && IsBlank(c));
  return c;
}

}  // namespace

bool CheckListCount(const char* operation, std::int64_t count) {
  if (count >= 0 && count <= kMaxListCount) return true;
  PrintMessage("ERROR (%s): Invalid list size %lld", operation, static_cast<long long>(count));
  return false;
}

bool ReadTokenOpenFile(std::FILE* file, char* buffer, int size) { return ReadToken(file, buffer, size) >= 0; }

char* GetSharedTokenBuffer() { return g_token; }
char* GetSharedLineBuffer() { return g_line; }

CDataFileReader::CDataFileReader() : token_(g_token), line_(g_line), includes_(kDataFileIncludes) {}

CDataFileReader::~CDataFileReader() { Close(); }

int CDataFileReader::Open(const char* path) {
  Close();
  std::FILE* file = FOpenChecked(path, "r");
  includes_.Start(file, true);
  return file ? 1 : 0;
}

void CDataFileReader::Close() { includes_.Close(); }

int CDataFileReader::IsEOF() const {
  std::FILE* file = GetFile();
  return !file || (AtEnd(file) && includes_.Depth() == 0) ? 1 : 0;
}

char* CDataFileReader::NextToken() {
  CCommentFilter comments(kDataFileComments);
  int length = 0;
  bool found = includes_.Next(
      [&] {
        std::FILE* file = GetFile();
        if (!file || AtEnd(file)) return false;
        length = std::max(ReadToken(file, token_, kTokenBufferSize), 0);
        return true;
      },
      [&] {
        if (!comments.IsComment(std::string_view(token_, static_cast<std::size_t>(length)))) return false;
        SkipLineOpenFile(GetFile());
        return true;
      });
  return found ? token_ : nullptr;
}

int CDataFileReader::SkipToKeyword(const char* keyword) { return SkipToKeywordOpenFile(GetFile(), keyword); }

int CDataFileReader::SkipToList() { return SkipToKeywordOpenFile(GetFile(), "LIST:"); }

int CDataFileReader::ReadListCount(const char* operation, std::int32_t* count) {
  std::int64_t value = 0;
  if (!ReadNumberOpenFile(GetFile(), &value)) return 0;
  if (!CheckListCount(operation, value)) return 0;
  *count = static_cast<std::int32_t>(value);
  return 1;
}

CVPIList* CDataFileReader::LoadCreateVPIList() {
  std::int32_t count = 0;
  if (!SkipToList() || !ReadListCount("CDataFileReader::LoadCreateVPIList", &count)) return nullptr;
  CVPIList* list = new (std::nothrow) CVPIList();
  if (!list) return nullptr;
  if (!list->Init(count, 0)) {
    delete list;
    return nullptr;
  }
  return list;
}

CVPList* CDataFileReader::LoadCreateVPList(int countOnly) {
  if (!countOnly && !SkipToList()) return nullptr;
  std::int32_t count = 0;
  if (!ReadListCount("CDataFileReader::LoadCreateVPList", &count)) return nullptr;
  CVPList* list = new (std::nothrow) CVPList();
  if (!list) return nullptr;
  if (!list->Init(count)) {
    delete list;
    return nullptr;
  }
  return list;
}

int CDataFileReader::TryInitVPListFromList(CVPList* list) {
  std::int32_t count = 0;
  if (list && SkipToList() && ReadListCount("CDataFileReader::TryInitVPListFromList", &count)) list->Init(count);
  return 1;
}

int CDataFileReader::InitVPListFromList(CVPList* list) {
  if (!list) return 1;
  std::int32_t count = 0;
  if (!SkipToList() || !ReadListCount("CDataFileReader::InitVPListFromList", &count)) return 0;
  return list->Init(count);
}

char* CDataFileReader::ReadRestOfLine() { return ReadLineOpenFile(GetFile()); }
char* CDataFileReader::ReadWordAfterBlank() { return ReadWordAfterBlankOpenFile(GetFile()); }
char* CDataFileReader::ReadWord() { return ReadWordOpenFile(GetFile()); }

int CDataFileReader::ReadUShort(std::uint16_t* out) {
  std::int64_t value = 0;
  if (!ReadNumberOpenFile(GetFile(), &value)) return 0;
  if (out) *out = static_cast<std::uint16_t>(value);
  return 1;
}

int CDataFileReader::ReadShort(std::int16_t* out) {
  std::int64_t value = 0;
  if (!ReadNumberOpenFile(GetFile(), &value)) return 0;
  if (out) *out = static_cast<std::int16_t>(value);
  return 1;
}

int CDataFileReader::ReadInt(std::int32_t* out) {
  std::int64_t value = 0;
  if (!ReadNumberOpenFile(GetFile(), &value)) return 0;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (out) *out = static_cast<std::int32_t>(value);
  return 1;
}

int CDataFileReader::ReadByte(std::uint8_t* out) { return ReadByteOpenFile(GetFile(), out); }

void CDataFileReader::SkipLine() { SkipLineOpenFile(GetFile()); }

int CDataFileReader::Include(const char* dataFolder, const char* name) {
  return includes_.Include(dataFolder ? dataFolder : "", name) ? 1 : 0;
}

std::FILE* GetFirstField(const CDataFileReader* reader) { return reader ? reader->GetFile() : nullptr; }

int SkipToKeywordOpenFile(std::FILE* file, const char* keyword) {
  if (!file || !keyword) return 0;
  const std::string_view wanted(keyword);
  CCommentFilter comments(kDataFileComments);
  for (;;) {
    if (AtEnd(file)) return 0;
    int end = EOF;
    const int length = std::max(ReadTokenTakingEnd(file, g_line, kLineBufferSize, &end), 0);
    const std::string_view token(g_line, static_cast<std::size_t>(length));
    if (!comments.IsComment(token) && !token.empty() && token == wanted) {
      Unread(file, end);
      return 1;
    }
    // Every other line is passed over to its end; a token that ended the line has already taken its end,
    // which spares giving it back and taking it again on each of the many lines before a later section.
    if (end != '\n') SkipLineOpenFile(file);
  }
}

int ReadKeyLine(std::FILE* file, const char* key, char* out, std::size_t outSize) {
  if (out && outSize > 0) out[0] = '\0';
  if (!file || !key) return 0;
  std::size_t keyLength = std::strlen(key);
  int found = 0;
  while (!found && !AtEnd(file)) {
    // One line, cut to the line buffer; the rest of a longer line is dropped.
    int n = 0;
    int c;
    while ((c = GetChar(file)) != EOF && c != '\n') {
      if (n < kLineBufferSize - 1) g_line[n++] = static_cast<char>(c);
    }
    while (n > 0 && g_line[n - 1] == '\r') --n;
    g_line[n] = '\0';
    if (std::strncmp(g_line, key, keyLength) != 0 || g_line[keyLength] != ':') continue;
    const char* value = g_line + keyLength + 1;
    if (!IsBlank(static_cast<unsigned char>(*value))) continue;
    while (IsBlank(static_cast<unsigned char>(*value))) ++value;
    if (*value == '\0') continue;
    if (out && outSize > 0) {
      std::strncpy(out, value, outSize - 1);
      out[outSize - 1] = '\0';
    }
    found = 1;
  }
  std::rewind(file);
  return found;
}

char* ReadLineOpenFile(std::FILE* file) { return ReadUpTo(file, '\n'); }

char* ReadToSemicolonOpenFile(std::FILE* file) { return ReadUpTo(file, ';'); }

char* ReadListEntryOpenFile(std::FILE* file) {
  if (!file) return nullptr;
  int c = GetChar(file);
  if (c != ' ' && c != ';') {
    Unread(file, c);
    return nullptr;
  }
  while (c == ' ' || c == ';') c = GetChar(file);
  Unread(file, c);
  return ReadUpTo(file, ';');
}

bool NumberFollowsOnLineOpenFile(std::FILE* file) {
  if (!file) return false;
  int c;
  do {
    c = GetChar(file);
  } while (c == ' ' || c == '\t');
  Unread(file, c);
  return IsDigit(c) || c == '-' || c == '+';
}

char* ReadWordAfterBlankOpenFile(std::FILE* file) {
  if (!file) return nullptr;
  int c = GetChar(file);
  if (!IsBlank(c)) {
    Unread(file, c);
    return nullptr;
  }
  return ReadWordFrom(file, SkipBlanks(file));
}

char* ReadWordOpenFile(std::FILE* file) {
  if (!file) return nullptr;
  return ReadWordFrom(file, SkipBlanks(file));
}

char* ReadAllocWordOpenFile(std::FILE* file) {
  char* word = ReadWordAfterBlankOpenFile(file);
  return word ? AllocString(word) : nullptr;
}

char* ReadQuotedStringOpenFile(std::FILE* file) {
  if (!file) return nullptr;
  int c = GetChar(file);
  if (!IsBlank(c)) {
    Unread(file, c);
    return nullptr;
  }
  c = SkipBlanks(file);
  if (c != '"') {
    Unread(file, c);
    return nullptr;
  }
  int n = 0;
  while ((c = GetChar(file)) != EOF && c != '\n' && c != '"') {
    if (n < kLineBufferSize - 1) g_line[n++] = static_cast<char>(c);
  }
  g_line[n] = '\0';
  if (c != '"') {
    Unread(file, c);
    return nullptr;
  }
  if (n == 0) return nullptr;
  return AllocStringUnlessNULL(g_line);
}

int ReadByteOpenFile(std::FILE* file, std::uint8_t* out) {
  std::int64_t value = 0;
  if (!ReadNumberOpenFile(file, &value)) return 0;
  if (out) *out = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value));
  return 1;
}

char* AllocStringUnlessNULL(const char* text) {
  if (!text || std::strcmp(text, "<NULL>") == 0) return nullptr;
  return AllocString(text);
}

void SkipLineOpenFile(std::FILE* file) {
  if (!file) return;
  int c;
  do {
    c = GetChar(file);
  } while (c != EOF && c != '\n');
}

int ReadNumberOpenFile(std::FILE* file, std::int64_t* out) {
  if (!file) return 0;
  CFileCharStream stream(file);
  StreamNumber read = stream.Number(out, kDataNumbers);
  stream.Release();
  return read == StreamNumber::kRead ? 1 : 0;
}

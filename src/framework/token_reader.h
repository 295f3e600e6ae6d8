// The data-file token reader: comments, comment blocks, header lines, "LIST:" counts and one level of include.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/decimal.h"
#include "framework/include_stack.h"

class CVPList;
class CVPIList;

// The shared text buffers: the last token, and the last value text (also general scratch text). The next read
// overwrites them, so callers copy what they keep. A token holds at most 511 characters, a line 4095.
constexpr int kTokenBufferSize = 512;
constexpr int kLineBufferSize = 4096;
char* GetSharedTokenBuffer();
char* GetSharedLineBuffer();

// The word that begins every header line.
constexpr const char* kProductWord = "VORANTHIELKOSS";
// The largest "LIST:" count a list may be made with.
constexpr int kMaxListCount = 65535;
// Whether a "LIST:" count is 0 to kMaxListCount; one out of range prints "Invalid list size" naming operation.
bool CheckListCount(const char* operation, std::int64_t count);

class CDataFileReader {
 public:
  CDataFileReader();
  ~CDataFileReader();
  CDataFileReader(const CDataFileReader&) = delete;
  CDataFileReader& operator=(const CDataFileReader&) = delete;

  int Open(const char* path);
  void Close();
  // At the end of the current file, with no including file waiting to go on.
  int IsEOF() const;
  std::FILE* GetFile() const { return includes_.File(); }

  // The next token, "" once at the very end when white space follows the last one, then null.
  char* NextToken();
  int SkipToKeyword(const char* keyword);
  int SkipToList();
  // The count after "LIST:", 0 to kMaxListCount; one out of range prints an error line naming operation.
  int ReadListCount(const char* operation, std::int32_t* count);
  // Reads "LIST:" and its count and makes the list (null on any failure).
  CVPIList* LoadCreateVPIList();
  CVPList* LoadCreateVPList(int countOnly);
  int TryInitVPListFromList(CVPList* list);
  int InitVPListFromList(CVPList* list);

  char* ReadRestOfLine();
  char* ReadWordAfterBlank();
  char* ReadWord();
  int ReadUShort(std::uint16_t* out);
  int ReadShort(std::int16_t* out);
  int ReadInt(std::int32_t* out);
  int ReadByte(std::uint8_t* out);
  void SkipLine();

  // Includes name (a relative path inside dataFolder) at this point; its tokens come next.
  int Include(const char* dataFolder, const char* name);

 private:
  char* token_;
  char* line_;
  CIncludeStack includes_;
};

std::FILE* GetFirstField(const CDataFileReader* reader);

// Free readers on an open file.
// One white-space-delimited token, cut to size - 1 characters (the rest is read and dropped); false when the
// file ends before any character of one.
bool ReadTokenOpenFile(std::FILE* file, char* buffer, int size);
int SkipToKeywordOpenFile(std::FILE* file, const char* keyword);
// Finds a line "key: value" from the current position; the file is rewound afterwards in every case.
int ReadKeyLine(std::FILE* file, const char* key, char* out, std::size_t outSize);
char* ReadLineOpenFile(std::FILE* file);
char* ReadToSemicolonOpenFile(std::FILE* file);
// One entry of a list line ("KEY: a b; c d; e"): after a run of at least one space or ";", the text up to the
// next ";" or the line end, both left unread ("\r" before the line end dropped); null when no separator or no
// text follows, so the line's last entry ends the scan.
char* ReadListEntryOpenFile(std::FILE* file);
// Whether a number starts on this line after spaces and tabs (passed over): the number reads below pass line
// ends, so a value missing at a line's end would otherwise be taken from the next line.
bool NumberFollowsOnLineOpenFile(std::FILE* file);
char* ReadWordAfterBlankOpenFile(std::FILE* file);
char* ReadWordOpenFile(std::FILE* file);
// Heap copies, freed with std::free.
char* ReadAllocWordOpenFile(std::FILE* file);
char* ReadQuotedStringOpenFile(std::FILE* file);
int ReadByteOpenFile(std::FILE* file, std::uint8_t* out);
char* AllocStringUnlessNULL(const char* text);
void SkipLineOpenFile(std::FILE* file);

// One decimal number, leading white space (line ends included) skipped; the value saturates at the 64-bit
// range and callers cut it to their width.
int ReadNumberOpenFile(std::FILE* file, std::int64_t* out);

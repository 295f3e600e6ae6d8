// Save folders: the names and paths under "save", the save-name prompts, staged loads and "version.dat".
#include "data/save_folders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "data/save_swap.h"
#include "framework/combined_file.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/message_loop.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"

namespace {

// Line input that follows the configured input mode, the full editor when none is set: the kept name is
// offered for editing.
constexpr int kRequestedInputMode = 2;
constexpr const char* kStagedSuffix = "-stage.tmp";

// The engine's own entries of "save": a save may never be named after them, whatever the letter case,
// because names are matched without regard to case.
struct ReservedName {
  const char* text;
  enum { kPrefix, kSuffix, kWhole } kind;
};
constexpr ReservedName kReservedNames[] = {
    {"Default", ReservedName::kPrefix}, {"Buffer", ReservedName::kPrefix}, {".tmp", ReservedName::kSuffix},
    {"-conv", ReservedName::kSuffix},   {"game.dat", ReservedName::kWhole},
};

int Format(char* buffer, std::size_t size, const char* format, ...) ORVANEL_PRINTF(3, 4);
int Format(char* buffer, std::size_t size, const char* format, ...) {
  if (!buffer || size == 0) return 0;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    buffer[0] = '\0';
    return 0;
  }
  return 1;
}

// The whole text into buffer, or "" and 0 when it does not fit.
int Copy(char* buffer, std::size_t size, const std::string& text) { return Format(buffer, size, "%s", text.c_str()); }

// The engine's own paths are written with "\" (the path helper reads it as a separator); no folder is the
// working folder, never the root.
std::string InFolder(const char* folder, const std::string& name) {
  if (!folder || !*folder) return name;
  return std::string(folder) + "\\" + name;
}

bool IsReserved(const std::string& name) {
  for (const ReservedName& r : kReservedNames) {
    std::size_t n = std::strlen(r.text);
    switch (r.kind) {
      case ReservedName::kPrefix:
        if (name.size() >= n && EqualNoCaseN(name.c_str(), r.text, static_cast<int>(n))) return true;
        break;
      case ReservedName::kSuffix:
        if (EndsWithNoCase(name, r.text)) return true;
        break;
      case ReservedName::kWhole:
        if (name.size() == n && EqualNoCaseN(name.c_str(), r.text, static_cast<int>(n))) return true;
        break;
    }
  }
  return false;
}

// The characters that no common file system takes in a name; with the controls they are all a save name
// may not hold, so names like "Bob's game" or "save (2)" can be typed.
constexpr char kForbiddenNameChars[] = "/\\:*?\"<>|";
// Code page 1252 leaves these bytes undefined: nothing shows or types them.
constexpr unsigned char kUndefined1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
constexpr unsigned char kDelete = 0x7F;

bool IsControl(unsigned char c) { return c < 0x20 || c == kDelete; }

bool IsSaveNameChar(unsigned char c) {
  if (IsControl(c) || std::strchr(kForbiddenNameChars, c)) return false;
  return std::find(std::begin(kUndefined1252), std::end(kUndefined1252), c) == std::end(kUndefined1252);
}

// The fault of a name with refused characters, naming each once in the order of the name: a printable one in
// quotes, the others by their code. The text lives until the next call.
const char* RefusedCharsFault(const std::string& name) {
  static std::string fault;
  fault = "it holds characters a save name may not hold:";
  std::string named;
  for (unsigned char c : name) {
    if (IsSaveNameChar(c) || named.find(static_cast<char>(c)) != std::string::npos) continue;
    named.push_back(static_cast<char>(c));
    char text[8];
    if (IsControl(c) || c >= 0x80) {
      std::snprintf(text, sizeof(text), " 0x%02X", static_cast<unsigned>(c));
    } else {
      std::snprintf(text, sizeof(text), " '%c'", static_cast<char>(c));
    }
    fault += text;
  }
  return fault.c_str();
}

bool IsBlankOrDot(char c) { return c == ' ' || c == '.'; }

int WriteVersionFile(const char* operation, const char* path, const char* version) {
  if (!path || std::strlen(path) >= kVersionPathSize) {
    PrintMessage("ERROR (%s): Path too long: %s", operation, path ? path : "");
    return 0;
  }
  return SaveVersionFile(path, version);
}

}  // namespace

std::string DefaultSaveDir(std::uint16_t dataSet) { return kDefaultSavePrefix + std::to_string(dataSet); }

std::string BufferSaveDir(std::uint16_t group) { return kBufferSavePrefix + std::to_string(group); }

std::string StagedSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kStagedSuffix; }

std::string MapSavePathInFolder(const char* folder, std::uint16_t mapNumber) {
  return InFolder(folder, "map" + std::to_string(mapNumber) + ".dat");
}

std::string QMStackPathInFolder(const char* folder, std::uint16_t mapNumber) {
  return InFolder(folder, "qmstack" + std::to_string(mapNumber) + ".dat");
}

std::string TrigSavePathInFolder(const char* folder, std::uint16_t listNumber) {
  char name[32];
  std::snprintf(name, sizeof(name), kTrigSaveFilePattern, static_cast<unsigned>(listNumber));
  return InFolder(folder, name);
}

std::string PCPathInFolder(const char* folder) { return InFolder(folder, kPCFileName); }

int GetDefaultSaveDir(char* buffer, std::size_t size, std::uint16_t dataSet) {
  return Copy(buffer, size, DefaultSaveDir(dataSet));
}

const char* GetDefaultSavePrefix() { return kDefaultSavePrefix; }

const char* GetSaveRootDir() { return kSaveRootDir; }

int CopyPCFileName(char* buffer, std::size_t size) { return Format(buffer, size, "%s", kPCFileName); }

const char* GetPCFileName() { return kPCFileName; }

int GetDefaultMapSavePath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapNumber) {
  return Copy(buffer, size, MapSavePathInFolder(DefaultSaveDir(dataSet).c_str(), mapNumber));
}

int GetDefaultPCPath(char* buffer, std::size_t size, std::uint16_t dataSet) {
  return Copy(buffer, size, PCPathInFolder(DefaultSaveDir(dataSet).c_str()));
}

int GetDefaultQMStackPath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapNumber) {
  return Copy(buffer, size, QMStackPathInFolder(DefaultSaveDir(dataSet).c_str(), mapNumber));
}

int MakeTrigSavePath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t listNumber) {
  return Copy(buffer, size, TrigSavePathInFolder(DefaultSaveDir(dataSet).c_str(), listNumber));
}

int GetBufferDir(char* buffer, std::size_t size, std::uint16_t group) {
  return Copy(buffer, size, BufferSaveDir(group));
}

int GetStagedSaveDir(char* buffer, std::size_t size, std::uint16_t dataSet) {
  return Copy(buffer, size, StagedSaveDir(dataSet));
}

int VerifyCreateBaseDirs() {
  if (IsFolder(kSaveRootDir) || MakeDir(kSaveRootDir)) return 1;
  PrintMessage("ERROR (VerifyCreateBaseDirs): Could not create %s", kSaveRootDir);
  return 0;
}

int CreateBufferDir(std::uint16_t group) {
  char folder[kSavePathSize];
  GetBufferDir(folder, sizeof(folder), group);
  return MakeDir(folder);
}

int DeleteBufferDir(std::uint16_t group) {
  char folder[kSavePathSize];
  GetBufferDir(folder, sizeof(folder), group);
  if (!FileExists(folder) || ADeleteDir(folder)) return 1;
  PrintMessage("ERROR (DeleteBufferDir): Could not delete %s", folder);
  return 0;
}

const char* GetSaveNameFault(const char* name) {
  if (!name || !*name) return "the name is empty";
  std::string text(name);
  if (text.size() > kMaxSaveNameLength) return "it has more than 46 characters";
  for (unsigned char c : text) {
    if (!IsSaveNameChar(c)) return RefusedCharsFault(text);
  }
  // A leading dot hides the folder; the reader of "game.dat" drops leading blanks, and common file systems
  // drop trailing blanks and dots, so such a name would not come back as it was typed.
  if (IsBlankOrDot(text.front())) return "it may not begin with a blank or \".\"";
  if (IsBlankOrDot(text.back())) return "it may not end with a blank or \".\"";
  // "x.tmp.cf" names the same engine entry as "x.tmp" once unpacked or combined.
  std::string stem = EndsWithNoCase(text, kCombinedSaveSuffix) ? text.substr(0, text.size() - 3) : text;
  if (stem.empty() || IsReserved(text) || IsReserved(stem)) return "the game uses that name itself";
  return nullptr;
}

bool IsValidSaveName(const char* name) { return GetSaveNameFault(name) == nullptr; }

int PromptSaveName(char* path, std::size_t size, int mustExist, char** keptName) {
  if (!path || size == 0) return 0;
  path[0] = '\0';
  for (;;) {
    PrintMessageInline("Please enter save name: ");
    char* typed = nullptr;
    const char* start = keptName ? *keptName : nullptr;
    int got = InputLineDefaultByMode(&typed, start, kRequestedInputMode);
    // Closing the window answers every prompt with a cancel.
    if (!got || !typed || !*typed || IsQuitting()) {
      PrintMessage("Cancelled");
      return 0;
    }
    // The typed line lives in the console's buffer, which the next print or input reuses.
    std::string name(typed);
    if (const char* fault = GetSaveNameFault(name.c_str())) {
      PrintMessage("Invalid save name (%s), please try again", fault);
      continue;
    }
    if (keptName && !UpdateAllocString(keptName, name.c_str())) return 0;
    if (!Format(path, size, "%s\\%s", kSaveRootDir, name.c_str())) return 0;
    if (mustExist && !FileExists(path)) {
      PrintMessage("Invalid save, cancelled");
      return 0;
    }
    return 1;
  }
}

int PromptSetupLoad(char* path, std::size_t size, char** keptName, std::uint16_t dataSet) {
  if (!PromptSaveName(path, size, 0, keptName)) return 0;
  std::string named(path);
  std::string archive;
  if (FileExists(named.c_str())) {
    const char* extension = GetExtension(named.c_str());
    // Only the exact lower-case extension marks a combined file.
    if (!extension || std::strcmp(extension, kCombinedFileExtension) != 0) return 1;
    archive = named;
  } else {
    archive = named + kCombinedSaveSuffix;
    if (!FileExists(archive.c_str())) {
      PrintMessage("Invalid save, cancelled");
      return 0;
    }
  }

  // The archive is unpacked beside the current game, which stays as it is until the save is accepted.
  std::string staged = StagedSaveDir(dataSet);
  if (FileExists(staged.c_str()) && !ADeleteDir(staged.c_str())) {
    PrintMessage("ERROR (PromptSetupLoad): Could not delete %s", staged.c_str());
    return 0;
  }
  if (!MakeDir(staged.c_str())) {
    PrintMessage("ERROR (PromptSetupLoad): Could not create %s", staged.c_str());
    return 0;
  }
  bool cutShort = false;
  int unpacked = CFUncombineDirFiles(archive.c_str(), staged.c_str(), &cutShort);
  if (!unpacked || cutShort || !Format(path, size, "%s", staged.c_str())) {
    PrintMessage("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", archive.c_str(), staged.c_str());
    if (!ADeleteDir(staged.c_str())) PrintMessage("ERROR (PromptSetupLoad): Could not delete %s", staged.c_str());
    path[0] = '\0';
    return 0;
  }
  return 2;
}

int CommitStagedSave(std::uint16_t dataSet) { return CommitStagedSaveMode(dataSet, StagedCommit::kDropOld); }

int DiscardStagedSave(std::uint16_t dataSet) {
  std::string staged = StagedSaveDir(dataSet);
  if (!FileExists(staged.c_str()) || ADeleteDir(staged.c_str())) return 1;
  PrintMessage("ERROR (DiscardStagedSave): Could not delete %s", staged.c_str());
  return 0;
}

int SaveVersionFile(const char* path, const char* version) {
  // Binary mode: lines end in a single line feed on every system.
  std::FILE* file = CreateFileNoFollow(path);
  if (!file) {
    PrintMessage("ERROR (SaveVersionFile): Could not open %s", path ? path : "");
    return 0;
  }
  bool ok = std::fprintf(file, "%s\n\n", kVersionFileHeader) >= 0;
  if (version && ok) ok = std::fprintf(file, "%s %s\n", kVersionKey, version) >= 0;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    PrintMessage("ERROR (SaveVersionFile): Could not write %s", path);
    return 0;
  }
  return 1;
}

int SaveVersionFileToDefault(std::uint16_t dataSet, const char* version) {
  char path[kVersionPathSize];
  Format(path, sizeof(path), "%s%u\\%s", kDefaultSavePrefix, static_cast<unsigned>(dataSet), kVersionFileName);
  return WriteVersionFile("SaveVersionFileToDefault", path, version);
}

int SaveVersionFileToDir(const char* folder, const char* version) {
  std::string path = std::string(folder ? folder : "") + "\\" + kVersionFileName;
  return WriteVersionFile("SaveVersionFileToDir", path.c_str(), version);
}

int ReadSaveDirVersion(const char* folder, char** version) {
  std::string path = std::string(folder ? folder : "") + "\\" + kVersionFileName;
  CDataFileReader reader;
  if (path.size() >= kVersionPathSize || !reader.Open(path.c_str())) return 1;
  while (char* token = reader.NextToken()) {
    if (std::strcmp(token, kVersionKey) == 0) {
      char* word = reader.ReadWordAfterBlank();
      if (word && *word && version) UpdateAllocString(version, word);
      reader.SkipLine();
    }
  }
  return 1;
}

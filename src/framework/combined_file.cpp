// The combined-file archive: every regular file of one folder packed into one file, and unpacked again.
#include "framework/combined_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/console.h"
#include "framework/files.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

// The copy loops in WriteEntry and Uncombine fill the shared line buffer with up to this many
// bytes at a time, so a block must never be larger than that buffer.
constexpr std::size_t kBlockSize = kLineBufferSize;
// A header longer than this is no header.
constexpr std::size_t kMaxHeaderLength = kLineBufferSize;
// Sizes are stored in 32 bits.
constexpr std::int64_t kMaxStoredSize = 0xFFFFFFFFLL;

// lstat looks at the entry itself, so a symbolic link that points to a directory does not count as
// one. Uncombine therefore refuses to unpack through a link standing in the place of its
// destination folder.
bool IsRealDir(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends one entry to the archive: name, zero byte, size, then the data in blocks. The size
// stands before the data, so it is measured first and exactly that many bytes must follow. Every
// failure prints its own message and returns 0; part of the entry may then already be in the
// archive, so the caller must stop there.
int WriteEntry(std::FILE* out, const std::string& folder, const char* name) {
  std::string path = JoinPath(folder, name);
  std::int64_t length = 0;
  if (!GetFileLength(&length, path.c_str())) {
    PrintMessage("ERROR (CFCombineDirFiles): Could not get size of file: %s", path.c_str());
    return 0;
  }
  // A larger length would lose its upper bits: 4,294,967,296 would be stored as 0, and the reader
  // would take the data for the next entry's name.
  if (length > kMaxStoredSize) {
    PrintMessage("ERROR (CFCombineDirFiles): File too large: %s", path.c_str());
    return 0;
  }
  std::FILE* in = FOpenChecked(path.c_str(), "rb");
  if (!in) {
    PrintMessage("ERROR (CFCombineDirFiles): Could not open file: %s", path.c_str());
    return 0;
  }
  // The count includes the terminating zero, which is what ends the name for ReadZeroTerminated.
  const std::size_t nameBytes = std::strlen(name) + 1;
  // The size keeps its 32-bit pattern in a signed integer: 3,000,000,000 goes out as
  // -1,294,967,296, and Uncombine turns it back through the same unsigned type.
  if (std::fwrite(name, 1, nameBytes, out) != nameBytes || FileFaultHits(FileFault::kWrite) ||
      !WriteInt32OpenFile(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(length)))) {
    PrintMessage("ERROR (CFCombineDirFiles): Could not write entry: %s", name);
    std::fclose(in);
    return 0;
  }
  char* block = GetSharedLineBuffer();
  std::int64_t left = length;
  int ok = 1;
  while (left > 0) {
    std::size_t want = left < static_cast<std::int64_t>(kBlockSize) ? static_cast<std::size_t>(left) : kBlockSize;
    std::size_t got = std::fread(block, 1, want, in);
    if (got != want) {
      // The file changed while it was packed; its stored size would no longer hold.
      PrintMessage("ERROR (CFCombineDirFiles): Could not read file: %s", path.c_str());
      ok = 0;
      break;
    }
    // When the fault hook fires, nothing is written and the count is 0, so the block takes the
    // same path as a real short write.
    std::size_t written = FileFaultHits(FileFault::kWrite) ? 0 : std::fwrite(block, 1, got, out);
    if (written != got) {
      PrintMessage("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)",
                   static_cast<int>(got), static_cast<int>(written));
      ok = 0;
      break;
    }
    left -= static_cast<std::int64_t>(got);
  }
  std::fclose(in);
  return ok;
}

// Reads bytes up to a zero byte (consumed) into name, at most limit of them. 1 read, 0 the archive ended
// before any byte, -1 it ended inside the name, -2 the name is longer than limit.
int ReadZeroTerminated(std::FILE* in, std::string* name, std::size_t limit) {
  name->clear();
  int c = std::getc(in);
  if (c == EOF) return 0;
  while (c != 0) {
    if (c == EOF) return -1;
    // The limit is tested before a byte is added, so a name of exactly limit bytes passes. With
    // limit 3, "abc" and its zero give 1, while the "d" of "abcd" gives -2. A zero byte right at
    // the start gives 1 with an empty name, which callers must rule out themselves.
    if (name->size() >= limit) return -2;
    name->push_back(static_cast<char>(c));
    c = std::getc(in);
  }
  return 1;
}

// Checks the header, then reads entries until the archive ends, creating the folder when the first
// entry needs it. An error ends the loop with result 0, but files extracted before it stay in the
// folder.
int Uncombine(const char* archive, const char* folder, bool* cutShort) {
  // Cleared before anything can fail, so the caller's flag has a defined value on every return.
  if (cutShort) *cutShort = false;
  const char* archiveName = archive ? archive : "";
  std::FILE* in = FOpenChecked(archive, "rb");
  if (!in) {
    PrintMessage("ERROR (CFUncombineDirFiles): Could not open file: %s", archiveName);
    return 0;
  }
  struct stat st;
  std::int64_t archiveSize = fstat(fileno(in), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;

  std::string header;
  // Any non-empty text that ends in a zero byte within the limit passes as the header.
  if (ReadZeroTerminated(in, &header, kMaxHeaderLength) != 1 || header.empty()) {
    PrintMessage("ERROR (CFUncombineDirFiles): Missing header in %s", archiveName);
    std::fclose(in);
    return 0;
  }
  std::string dir = ResolvePath(folder ? folder : "");
  bool dirExists = IsRealDir(dir);
  char* block = GetSharedLineBuffer();
  int result = 1;
  for (;;) {
    std::string name;
    int got = ReadZeroTerminated(in, &name, kMaxPlainNameLength);
    // The format has no entry count, so an end exactly between two entries is the normal end. An
    // archive with only a header thus succeeds without making a folder.
    if (got == 0) break;
    if (got == -1) {
      PrintMessage("ERROR (CFUncombineDirFiles): Missing internal file name in %s", archiveName);
      result = 0;
      break;
    }
    // Names come from the archive: each must name one entry of the folder, nothing else.
    if (got == -2 || !IsPlainName(name)) {
      PrintMessage("ERROR (CFUncombineDirFiles): Invalid internal file name in %s", archiveName);
      result = 0;
      break;
    }
    std::string target = JoinPath(dir, name);
    std::int32_t stored = 0;
    if (!ReadInt32OpenFile(in, &stored)) {
      PrintMessage("ERROR (CFUncombineDirFiles): Could not read size of file: %s (from %s)", target.c_str(),
                   archiveName);
      result = 0;
      break;
    }
    std::int64_t size = static_cast<std::uint32_t>(stored);
    std::int64_t position = static_cast<std::int64_t>(ftello(in));
    // The position is now the first data byte, so the difference is what the archive can still
    // supply. With 100 bytes in all, position 40 and a stored size of 80, 60 are held: the size
    // drops to 60, the flag is set, and the next name read finds the end, so the result stays 1.
    std::int64_t held = archiveSize > position ? archiveSize - position : 0;
    if (size > held) {
      PrintMessage("WARNING (CFUncombineDirFiles): %s is cut short: %s keeps %lld of %lld bytes", archiveName,
                   name.c_str(), static_cast<long long>(held), static_cast<long long>(size));
      size = held;
      if (cutShort) *cutShort = true;
    }
    if (!dirExists) {
      // mkdir makes one level only, so the parent must exist. A folder that is already there is
      // accepted if it is a real directory.
      if (mkdir(dir.c_str(), 0755) != 0 && !(errno == EEXIST && IsRealDir(dir))) {
        PrintMessage("ERROR (CFUncombineDirFiles): Could not create destination directory: %s", dir.c_str());
        result = 0;
        break;
      }
      dirExists = true;
    }
    // The file is created even when the size is 0, so empty files are restored too.
    std::FILE* out = CreateFileNoFollow(target.c_str());
    if (!out) {
      PrintMessage("ERROR (CFUncombineDirFiles): Could not open file: %s", target.c_str());
      result = 0;
      break;
    }
    std::int64_t left = size;
    while (left > 0 && result) {
      std::size_t want = left < static_cast<std::int64_t>(kBlockSize) ? static_cast<std::size_t>(left) : kBlockSize;
      std::size_t read = std::fread(block, 1, want, in);
      if (read == 0) break;
      std::size_t written = std::fwrite(block, 1, read, out);
      if (written != read) {
        PrintMessage("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                     target.c_str(), static_cast<int>(read), static_cast<int>(written));
        result = 0;
      }
      left -= static_cast<std::int64_t>(read);
    }
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the condition so that the file is closed after a failed block as well, without a second
    // message.
    if (std::fclose(out) != 0 && result) {
      PrintMessage("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                   target.c_str(), static_cast<int>(size), 0);
      result = 0;
    }
    if (!result) break;
  }
  std::fclose(in);
  return result;
}

}  // namespace

// Returns 1 when all files were packed. The archive is created only at the first file found, so a
// folder without any gives 1 and no archive. After a 0, an incomplete archive may remain on disk.
int CFCombineDirFiles(const char* folder, const char* archive) {
  CDirScan scan;
  if (!scan.Open(folder)) {
    PrintMessage("ERROR (CFCombineDirFiles): Directory does not exist: %s", folder ? folder : "");
    return 0;
  }
  std::string dir = ResolvePath(folder);
  std::FILE* out = nullptr;
  int ok = 1;
  // An entry that fails names itself; the archive's own line is for the header, the flush and the close.
  bool reported = false;
  while (const char* name = scan.NextFile()) {
    if (!out) {
      out = CreateFileNoFollow(archive);
      if (!out) {
        PrintMessage("ERROR (CFCombineDirFiles): Could not open file: %s", archive ? archive : "");
        return 0;
      }
      const std::size_t headerBytes = std::strlen(kCombinedFileHeader) + 1;
      if (std::fwrite(kCombinedFileHeader, 1, headerBytes, out) != headerBytes) ok = 0;
    }
    // A header that could not be written leaves through the common end, where the archive is
    // closed and named in the message.
    if (!ok) break;
    if (!WriteEntry(out, dir, name)) {
      ok = 0;
      reported = true;
      break;
    }
  }
  // A flush or close that fails may have lost the last bytes: the archive is then not whole.
  if (out && ok && (std::fflush(out) != 0 || FileFaultHits(FileFault::kFlush))) ok = 0;
  // The close runs even after an earlier failure, or the file handle would leak.
  if (out && std::fclose(out) != 0) ok = 0;
  if (out && !ok && !reported) PrintMessage("ERROR (CFCombineDirFiles): Could not write file: %s", archive);
  return ok;
}

int CFUncombineDirFiles(const char* archive, const char* folder, bool* cutShort) {
  return Uncombine(archive, folder, cutShort);
}

// Packs each subfolder into its own archive, "maps" into "maps.cf". The first failure ends the
// run, and archives finished before it stay.
int CFCombineAllSubDirs(const char* folder, const char* archiveFolder) {
  CDirScan scan;
  if (!scan.Open(folder)) {
    PrintMessage("ERROR (CFCombineAllSubDirs): Directory does not exist: %s", folder ? folder : "");
    return 0;
  }
  std::string dir = ResolvePath(folder), archives = ResolvePath(archiveFolder ? archiveFolder : "");
  while (const char* name = scan.NextSubDir()) {
    std::string source = JoinPath(dir, name);
    std::string archive = JoinPath(archives, std::string(name) + "." + kCombinedFileExtension);
    if (!CFCombineDirFiles(source.c_str(), archive.c_str())) {
      PrintMessage("ERROR (CFCombineAllSubDirs): Failed to combine %s to %s", source.c_str(), archive.c_str());
      return 0;
    }
  }
  return 1;
}

// Unpacks each archive into a "_TMP_" folder beside it, compares that with the subfolder and
// deletes it again. The first difference or error ends the run, so later subfolders go unchecked
// and the temporary folder can be left behind.
int CFVerifyAllSubDirs(const char* folder, const char* archiveFolder) {
  CDirScan scan;
  if (!scan.Open(folder)) {
    PrintMessage("ERROR (CFVerifyAllSubDirs): Directory does not exist: %s", folder ? folder : "");
    return 0;
  }
  std::string dir = ResolvePath(folder), archives = ResolvePath(archiveFolder ? archiveFolder : "");
  while (const char* name = scan.NextSubDir()) {
    std::string archive = JoinPath(archives, std::string(name) + "." + kCombinedFileExtension);
    std::string temp = JoinPath(archives, std::string("_TMP_") + name);
    if (!CFUncombineDirFiles(archive.c_str(), temp.c_str())) {
      PrintMessage("ERROR (CFVerifyAllSubDirs): Failed to uncombine %s to %s", archive.c_str(), temp.c_str());
      return 0;
    }
    // An archive that is cut short still unpacks with result 1, so its missing bytes have to show
    // up in this comparison.
    int same = CompareDirs(JoinPath(dir, name).c_str(), temp.c_str());
    if (same != 1) return same;
    if (!ADeleteDir(temp.c_str())) {
      PrintMessage("ERROR (CFVerifyAllSubDirs): Failed to delete %s", temp.c_str());
      return 0;
    }
  }
  return 1;
}

int CFUncombineAllSubDirs(const char* archiveFolder, const char* outFolder) {
  CDirScan scan;
  if (!scan.Open(archiveFolder)) {
    PrintMessage("ERROR (CFUncombineAllSubDirs): Directory does not exist: %s", archiveFolder ? archiveFolder : "");
    return 0;
  }
  std::string archives = ResolvePath(archiveFolder), out = ResolvePath(outFolder ? outFolder : "");
  while (const char* file = scan.NextFile()) {
    const char* extension = GetExtension(file);
    // The comparison is case-sensitive: "maps.CF" is passed over, as are files without an
    // extension.
    if (!extension || std::strcmp(extension, kCombinedFileExtension) != 0) continue;
    // The extension pointer stands just after the dot, so one less gives the length of the name:
    // in "maps.cf" it is at offset 5, and 4 characters remain.
    std::string name(file, static_cast<std::size_t>(extension - 1 - file));
    std::string archive = JoinPath(archives, file);
    if (name.empty()) {
      PrintMessage("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from %s", archive.c_str());
      return 0;
    }
    // The folder is named by the archive's file name, which must name one entry like an archive's entries.
    if (!IsPlainName(name)) {
      PrintMessage("ERROR (CFUncombineAllSubDirs): Invalid directory name from %s", archive.c_str());
      return 0;
    }
    std::string target = JoinPath(out, name);
    // No cutShort flag is passed, so an archive that is cut short counts as a success here, with
    // only the printed warning, and the run goes on.
    if (!CFUncombineDirFiles(archive.c_str(), target.c_str())) {
      PrintMessage("ERROR (CFUncombineAllSubDirs): Failed to uncombine %s to %s", archive.c_str(), target.c_str());
      return 0;
    }
  }
  return 1;
}

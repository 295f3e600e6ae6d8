// Files and folders: guarded opens, lengths, names and extensions, folder scans, copies, comparisons, deletion.
#include "framework/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "framework/console.h"
#include "framework/last_error.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kCompareBlock = kLineBufferSize / 2;
constexpr std::size_t kCopyBlock = 16384;

SaveFileStep g_saveFault = SaveFileStep::kNone;

bool Faulted(SaveFileStep step) { return g_saveFault == step; }

// Operations of each kind still to pass before one fails; 0: none set to fail.
int g_fileFaultCountdown[static_cast<int>(FileFault::kCount)] = {};

std::string Resolve(const char* path) { return ResolvePath(path ? path : ""); }

// lstat does not follow links, so a link to a folder is not a real folder here; DeleteTree relies
// on this to stay inside its tree.
bool IsRealDir(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string SystemErrorText() {
  std::string text;
  if (!plat::IsInstalled() || !plat::Get().GetSystemErrorText(&text)) text = std::strerror(errno);
  return text;
}

// Writes all of n bytes, going on after short writes.
bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t written = write(fd, data, n);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, as retrying it could loop forever.
    if (written <= 0) return false;
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

int CreateNoFollowFd(const std::string& path) {
  struct stat st;
  // A link in the way is removed first, so the new file takes its place and the link's target
  // keeps its content. O_NOFOLLOW then makes the open fail if the name is a link again. An
  // ordinary file is emptied and reused.
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(path.c_str()) != 0) return -1;
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool CopyResolved(const std::string& source, const std::string& target) {
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat sst, tst;
  if (fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
    close(in);
    return false;
  }
  // Copying a file onto itself would empty it first.
  if (stat(target.c_str(), &tst) == 0 && tst.st_dev == sst.st_dev && tst.st_ino == sst.st_ino) {
    // Success with nothing written. stat follows links, so a target that links to the source, or
    // is a second hard link of it, ends here too.
    close(in);
    return true;
  }
  int out = FileFaultHits(FileFault::kCopy) ? -1 : CreateNoFollowFd(target);
  if (out < 0) {
    close(in);
    return false;
  }
  char block[kCopyBlock];
  bool ok = true;
  for (;;) {
    ssize_t got = read(in, block, sizeof(block));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    if (!WriteAll(out, block, static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
  }
  close(in);
  if (close(out) != 0) ok = false;
  return ok;
}

// Copies one level and calls itself for each subfolder. A failure below is remembered but the rest
// is still copied, so the last error text tells of the latest failure. A target that already
// exists as a real folder is merged into.
bool CopyTree(const std::string& source, const std::string& target) {
  CDirScan scan;
  if (!scan.Open(source.c_str())) {
    SetLastErrorText("ERROR (ACopyDir): Directory does not exist: %s", source.c_str());
    return false;
  }
  // The source is listed before the target is made, so copying a folder into itself cannot recurse forever.
  if (mkdir(target.c_str(), 0755) != 0 && !(errno == EEXIST && IsRealDir(target))) {
    SetLastErrorText("ERROR (ACopyDir): Could not create directory: %s", target.c_str());
    return false;
  }
  bool ok = true;
  while (scan.Next()) {
    std::string from = JoinPath(source, scan.GetName());
    std::string to = JoinPath(target, scan.GetName());
    if (scan.IsDir()) {
      if (!CopyTree(from, to)) ok = false;
    } else if (!CopyResolved(from, to)) {
      SetLastErrorText("ERROR (ACopyDir): CopyFile system function failed: %s", SystemErrorText().c_str());
      ok = false;
    }
  }
  return ok;
}

// Links and other non-folders inside are removed as entries; nothing is followed.
bool DeleteTree(const std::string& folder) {
  bool ok = true;
  if (IsRealDir(folder)) {
    // Names are gathered and the folder closed before anything is removed: deleting while reading
    // could disturb the listing, and deep trees would hold one open handle per level.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
      }
      closedir(dir);
    }
    for (const std::string& name : names) {
      std::string child = JoinPath(folder, name);
      if (IsRealDir(child)) {
        if (!DeleteTree(child)) ok = false;
      } else if (unlink(child.c_str()) != 0) {
        SetLastErrorText("ERROR (ADeleteDir): \"remove\" system function failed");
        ok = false;
      }
    }
  }
  // Tried even when a child could not be removed; it then fails on the non-empty folder and its
  // text replaces the child's. For a link the block above was skipped and rmdir refuses it, so
  // what it points to stays.
  if (rmdir(folder.c_str()) != 0) {
    SetLastErrorText("ERROR (ADeleteDir): _rmdir system function failed");
    return false;
  }
  return ok;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

namespace {

// Tries open on the name as written and, only when that is missing, on its match in any case: a read creates
// nothing, so a name that opens as written needs no look at its folders. errno is the failure that counts.
template <class Open>
bool OpenAsWrittenFirst(const char* path, Open open) {
  const std::string written = NormalizePath(path);
  if (open(written.c_str())) return true;
  // Only a missing name is worth a search; a refusal such as a lack of rights is final and keeps
  // its errno.
  if (errno != ENOENT && errno != ENOTDIR) return false;
  const int missing = errno;
  const std::string resolved = ResolveMissingPath(path);
  if (resolved != written) return open(resolved.c_str());
  // The search may have changed errno, so the first failure is put back for the caller.
  errno = missing;
  return false;
}

// An open file is refused when it is a folder (or cannot be looked at).
bool AcceptOpened(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return true;
}

}  // namespace

std::FILE* FOpenChecked(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  std::FILE* file = nullptr;
  // Covers r+ as well, which does not create either. The other modes may create, so they resolve
  // first: opening the name as written could make a new file beside one that differs only in case.
  if (mode[0] == 'r') {
    OpenAsWrittenFirst(path, [&](const char* name) { return (file = std::fopen(name, mode)) != nullptr; });
  } else {
    file = std::fopen(Resolve(path).c_str(), mode);
  }
  if (!file) return nullptr;
  if (!AcceptOpened(fileno(file))) {
    const int refused = errno;
    std::fclose(file);
    errno = refused;
    return nullptr;
  }
  return file;
}

int OpenForRead(const char* path) {
  if (!path || !*path) return -1;
  int fd = -1;
  OpenAsWrittenFirst(path, [&](const char* name) { return (fd = open(name, O_RDONLY | O_CLOEXEC)) >= 0; });
  return fd;
}

int FileExists(const char* path) {
  if (!path || !*path) return 0;
  struct stat st;
  return stat(Resolve(path).c_str(), &st) == 0 ? 1 : 0;
}

int GetFileLength(std::int64_t* length, const char* path) {
  if (!length) return 0;
  std::FILE* file = FOpenChecked(path, "rb");
  if (!file) return 0;
  // The length is the offset of the end, found by seeking in a file FOpenChecked has accepted, so
  // a folder is a failure. *length is written only on success.
  int ok = fseeko(file, 0, SEEK_END) == 0;
  off_t end = ok ? ftello(file) : -1;
  std::fclose(file);
  if (end < 0) return 0;
  *length = static_cast<std::int64_t>(end);
  return 1;
}

int JoinPathUnlessQualified(char* out, std::size_t outSize, const char* name, const char* folder) {
  if (!out || outSize == 0 || !name || !folder) return 0;
  std::string joined = (std::strchr(name, '\\') || std::strchr(name, '/')) ? std::string(name) : JoinPath(folder, name);
  // Equal sizes are refused too, as the terminator needs a place: outSize 8 holds at most 7
  // characters. A text that does not fit is not cut; out becomes empty.
  if (joined.size() >= outSize) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return 1;
}

const char* GetExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

void StripExtension(char* out, const char* name, int n) {
  if (!out || n < 1) return;
  if (!name) {
    out[0] = '\0';
    return;
  }
  const char* dot = std::strrchr(name, '.');
  std::size_t length = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  // n is the full size of out, so one place is kept for the terminator: "map.dat" with n = 3 gives
  // "ma".
  length = std::min(length, static_cast<std::size_t>(n - 1));
  std::memcpy(out, name, length);
  out[length] = '\0';
}

int CopyFileOverwrite(const char* source, const char* target) {
  if (!source || !*source || !target || !*target) return 0;
  return CopyResolved(Resolve(source), Resolve(target)) ? 1 : 0;
}

std::FILE* CreateFileNoFollow(const char* path) {
  if (!path || !*path) return nullptr;
  int fd = CreateNoFollowFd(Resolve(path));
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  // After a successful fdopen the stream owns the descriptor and fclose closes it; only a failed
  // one leaves it to be closed here.
  if (!file) close(fd);
  return file;
}

int RemoveFile(const char* path) {
  if (!path || !*path) return 0;
  return std::remove(Resolve(path).c_str()) == 0 ? 1 : 0;
}

int RenameFile(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return 0;
  if (FileFaultHits(FileFault::kRename)) return 0;
  return std::rename(Resolve(from).c_str(), Resolve(to).c_str()) == 0 ? 1 : 0;
}

void SetSaveFileFault(SaveFileStep step) { g_saveFault = step; }

void SetFileFault(FileFault kind, int nth) {
  if (kind == FileFault::kCount) return;
  g_fileFaultCountdown[static_cast<int>(kind)] = nth > 0 ? nth : 0;
}

void ClearFileFaults() {
  for (int& countdown : g_fileFaultCountdown) countdown = 0;
}

bool FileFaultHits(FileFault kind) {
  if (kind == FileFault::kCount) return false;
  int& countdown = g_fileFaultCountdown[static_cast<int>(kind)];
  // Set to 3, two operations pass (3 to 2, 2 to 1), the third reaches 0 and fails, and at 0 the
  // fault is off again. Asking counts as an operation, so ask once per real attempt.
  return countdown > 0 && --countdown == 0;
}

int SaveFileReplacing(const char* path, const char* operation, const std::function<bool(std::FILE*)>& write,
                      SaveWhenEmpty empty) {
  if (!path || !*path) {
    PrintMessage("ERROR (%s): Missing parameter(s)", operation);
    return 0;
  }
  // The new content goes to a second name beside path, and path itself is touched only once that
  // file is complete and closed. A failure in writing therefore leaves the old file as it was.
  const std::string temp = std::string(path) + kReplacingSaveSuffix;
  std::FILE* file = Faulted(SaveFileStep::kOpen) ? nullptr : CreateFileNoFollow(temp.c_str());
  if (!file) {
    PrintMessage("ERROR (%s): Could not open file: %s", operation, path);
    return 0;
  }
  // The callback must leave the stream open, as it is flushed, measured and closed below. A false
  // result skips the flush, and the countdowns are asked only for steps that worked.
  bool ok = write(file) && !Faulted(SaveFileStep::kWrite) && !FileFaultHits(FileFault::kWrite);
  ok = ok && std::fflush(file) == 0 && !std::ferror(file) && !Faulted(SaveFileStep::kFlush) &&
       !FileFaultHits(FileFault::kFlush);
  // Taken before closing, as the stream is gone afterwards; -1 marks a failure and also keeps ok
  // false below.
  const long length = ok ? std::ftell(file) : -1;
  // Closed in every case; a close that fails may have lost buffered bytes.
  ok = std::fclose(file) == 0 && !Faulted(SaveFileStep::kClose) && ok && length >= 0;
  if (!ok) {
    RemoveFile(temp.c_str());
    PrintMessage("ERROR (%s): Could not write file: %s", operation, path);
    return 0;
  }
  if (length == 0 && empty == SaveWhenEmpty::kRemoveFile) {
    RemoveFile(temp.c_str());
    if (FileExists(path) && (Faulted(SaveFileStep::kDelete) || !RemoveFile(path))) {
      PrintMessage("ERROR (%s): Could not delete file: %s", operation, path);
      return 0;
    }
    return 1;
  }
  if (Faulted(SaveFileStep::kRename) || !RenameFile(temp.c_str(), path)) {
    RemoveFile(temp.c_str());
    PrintMessage("ERROR (%s): Could not replace file: %s", operation, path);
    return 0;
  }
  return 1;
}

int MakeDir(const char* path) {
  if (!path || !*path) return 0;
  return mkdir(Resolve(path).c_str(), 0755) == 0 ? 1 : 0;
}

int WriteInt32OpenFile(std::FILE* file, std::int32_t value) {
  if (!file) return 0;
  std::uint32_t v = static_cast<std::uint32_t>(value);
  // Lowest byte first on every machine: -2 is written as fe ff ff ff.
  unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return std::fwrite(bytes, 1, 4, file) == 4 ? 1 : 0;
}

int ReadInt32OpenFile(std::FILE* file, std::int32_t* value) {
  if (!file) return 0;
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, file) != 4) return 0;
  // The top byte is widened to unsigned first, since shifting a byte of 128 or more by 24 would
  // run into the sign bit of int.
  std::uint32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  if (value) *value = static_cast<std::int32_t>(v);
  return 1;
}

// ---- CDirScan ----

int CDirScan::Open(const char* folder) {
  // The whole folder is read in this call, so later changes in it, the caller's own deletions
  // included, do not disturb the scan. Links and special files are left out, and sorting by name
  // makes the order independent of the file system.
  Close();
  if (!folder || !*folder) return 0;
  std::string path = Resolve(folder);
  DIR* dir = opendir(path.c_str());
  if (!dir) return 0;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    struct stat st;
    if (lstat(JoinPath(path, e->d_name).c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) entries_.push_back({e->d_name, S_ISDIR(st.st_mode)});
  }
  closedir(dir);
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  open_ = true;
  return 1;
}

int IsFolder(const char* path) {
  CDirScan scan;
  if (!scan.Open(path)) return 0;
  scan.Close();
  return 1;
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
  const std::size_t n = tail ? std::strlen(tail) : 0;
  return text.size() >= n && EqualNoCaseN(text.c_str() + text.size() - n, tail ? tail : "", static_cast<int>(n)) != 0;
}

int CDirScan::Next() {
  // next_ is one past the current entry, and 0 before the first. At the end it does not move, so
  // GetName still gives the last entry.
  if (!open_ || next_ >= entries_.size()) return 0;
  ++next_;
  return 1;
}

// Shares the position with NextSubDir: folders passed over here are gone for this scan, so seeing
// both kinds needs a second Open or plain Next.
const char* CDirScan::NextFile() {
  while (Next()) {
    if (!IsDir()) return GetName();
  }
  return nullptr;
}

const char* CDirScan::NextSubDir() {
  while (Next()) {
    if (IsDir()) return GetName();
  }
  return nullptr;
}

void CDirScan::Close() {
  entries_.clear();
  next_ = 0;
  open_ = false;
}

// The pointer belongs to the entry list and ends with the next Open or Close.
const char* CDirScan::GetName() const { return next_ > 0 ? entries_[next_ - 1].name.c_str() : nullptr; }

bool CDirScan::IsDir() const { return next_ > 0 && entries_[next_ - 1].isDir; }

// ---- Folder operations ----

int ACopyDir(const char* source, const char* target) {
  if (!source || !*source || !target || !*target) {
    SetLastErrorText("ERROR (ACopyDir): Missing parameter(s)");
    return 0;
  }
  return CopyTree(Resolve(source), Resolve(target)) ? 1 : 0;
}

int ADeleteDir(const char* folder) {
  if (!folder || !*folder) {
    SetLastErrorText("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  return DeleteTree(Resolve(folder)) ? 1 : 0;
}

int CopyMissingFiles(const char* source, const char* target) {
  CDirScan scan;
  if (!scan.Open(source)) return 0;
  std::string to = Resolve(target);
  if (!IsRealDir(to)) return 0;
  std::string from = Resolve(source);
  while (const char* name = scan.NextFile()) {
    std::string targetPath = JoinPath(to, name);
    // Any entry of that name, a folder too, keeps its place. Only the top level's files are
    // copied, and the first failed copy ends the run, where CopyTree goes on.
    if (FileExists(targetPath.c_str())) continue;
    if (!CopyResolved(JoinPath(from, name), targetPath)) return 0;
  }
  return 1;
}

// Gives 1 for equal content, 2 for a difference and 0 for an error, so callers must not treat the
// result as a plain yes or no.
int CcmpareFiles(const char* a, const char* b) {
  std::int64_t lengthA = 0, lengthB = 0;
  if (!GetFileLength(&lengthA, a)) {
    PrintMessage("ERROR (CcmpareFiles): Could not get size of file: %s", a ? a : "");
    return 0;
  }
  if (!GetFileLength(&lengthB, b)) {
    PrintMessage("ERROR (CcmpareFiles): Could not get size of file: %s", b ? b : "");
    return 0;
  }
  if (lengthA != lengthB) return 2;
  std::FILE* fa = FOpenChecked(a, "rb");
  if (!fa) {
    PrintMessage("ERROR (CcmpareFiles): Could not open file: %s", a);
    return 0;
  }
  std::FILE* fb = FOpenChecked(b, "rb");
  if (!fb) {
    PrintMessage("ERROR (CcmpareFiles): Could not open file: %s", b);
    std::fclose(fa);
    return 0;
  }
  char* blockA = GetSharedLineBuffer();
  char* blockB = blockA + kCompareBlock;
  int result = 1;
  for (;;) {
    std::size_t na = std::fread(blockA, 1, kCompareBlock, fa);
    std::size_t nb = std::fread(blockB, 1, kCompareBlock, fb);
    // na equals nb before the comparison, so memcmp looks only at bytes read. At the end both are
    // 0, which compares as equal and stops the loop below.
    if (na != nb || std::memcmp(blockA, blockB, na) != 0) {
      result = 2;
      break;
    }
    if (na == 0) break;
  }
  std::fclose(fa);
  std::fclose(fb);
  return result;
}

// Compares the files at the top level only; subfolders are not looked at. The first pass needs
// each file of a in b with the same content, so the second only has to find names that a lacks.
int CompareDirs(const char* a, const char* b) {
  CDirScan scanA;
  if (!scanA.Open(a)) {
    PrintMessage("ERROR (CompareDirs): Directory does not exist: %s", a ? a : "");
    return 0;
  }
  std::string folderA = Resolve(a), folderB = Resolve(b);
  while (const char* name = scanA.NextFile()) {
    std::string pathB = JoinPath(folderB, name);
    if (!IsRegularFile(ResolvePath(pathB))) return 2;
    int same = CcmpareFiles(JoinPath(folderA, name).c_str(), pathB.c_str());
    if (same != 1) return same;
  }
  CDirScan scanB;
  if (!scanB.Open(b)) {
    PrintMessage("ERROR (CompareDirs): Directory does not exist: %s", b ? b : "");
    return 0;
  }
  while (const char* name = scanB.NextFile()) {
    if (!IsRegularFile(ResolvePath(JoinPath(folderA, name)))) return 2;
  }
  return 1;
}

void CCheckedLines::Line(const char* format, ...) {
  // The first failure sticks and later lines are dropped, so a caller can write many lines and
  // look at ok once at the end.
  if (!ok) return;
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(file, format, args);
  va_end(args);
  if (written < 0 || std::fputc('\n', file) == EOF || FileFaultHits(FileFault::kWrite)) ok = false;
}

void CCheckedLines::EmptyLine() {
  if (ok && (std::fputc('\n', file) == EOF || FileFaultHits(FileFault::kWrite))) ok = false;
}

// File stamps: what a kept reading of a file or folder is checked against before it is used again.
#include "framework/file_stamp.h"

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; }

}  // namespace

bool SameFileStamp(const struct stat& kept, const struct stat& now) {
  return kept.st_dev == now.st_dev && kept.st_ino == now.st_ino &&
         (kept.st_mode & S_IFMT) == (now.st_mode & S_IFMT) && kept.st_size == now.st_size &&
         SameTime(kept.st_mtim, now.st_mtim) && SameTime(kept.st_ctim, now.st_ctim);
}

bool FileStampSettled(const struct stat& status, const timespec& readAt) {
  // Stamps without a fraction of a second come from a file system that keeps whole seconds (or two).
  const bool coarse = status.st_mtim.tv_nsec == 0 && status.st_ctim.tv_nsec == 0;
  const double age = coarse ? 3.0 : 0.1;
  const double read = Seconds(readAt);
  return Seconds(status.st_mtim) < read - age && Seconds(status.st_ctim) < read - age;
}

// File stamps: what a kept reading of a file or folder is checked against before it is used again.
#pragma once

#include <sys/stat.h>
#include <time.h>

// A file or folder counts as unchanged while its identity, kind, size and both its time stamps are.
bool SameFileStamp(const struct stat& kept, const struct stat& now);
// Whether what was read at readAt, after status was taken, may be kept. A file changed so recently that a
// further change could still get the same stamps (file systems keep times to a clock tick, some to whole
// seconds) has not settled, and is read every time.
bool FileStampSettled(const struct stat& status, const timespec& readAt);

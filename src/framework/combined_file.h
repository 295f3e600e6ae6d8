// The combined-file archive: every regular file of one folder packed into one file, and unpacked again.
//
// Format (no padding, integers little-endian): "VORANTHIELKOSS CF1" and a zero byte, then per file its name,
// a zero byte, a 4-byte size and the bytes. There is no count, index or checksum.
#pragma once

constexpr const char* kCombinedFileHeader = "VORANTHIELKOSS CF1";
constexpr const char* kCombinedFileExtension = "cf";

int CFCombineDirFiles(const char* folder, const char* archive);
// Extracts an archive into folder (made at the first entry). An archive that ends inside a file's data still
// extracts what it holds and succeeds, with a warning; cutShort (when given) then tells the caller.
int CFUncombineDirFiles(const char* archive, const char* folder, bool* cutShort = nullptr);
int CFCombineAllSubDirs(const char* folder, const char* archiveFolder);
// 1 every subfolder equals its archive, 2 one differs, 0 error.
int CFVerifyAllSubDirs(const char* folder, const char* archiveFolder);
int CFUncombineAllSubDirs(const char* archiveFolder, const char* outFolder);

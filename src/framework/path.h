// Paths: the engine writes them with "\" and data sets come from case-insensitive file systems.
#pragma once

#include <cstddef>
#include <string>

// Joins two path pieces with "/".
std::string JoinPath(const std::string& base, const std::string& name);
// The folder of data set n, "DATA%d", relative to the working folder.
std::string DataSetFolder(int dataSet);
// Turns "\" into "/" and, where a component does not exist as written, takes the one entry of its folder
// that matches it without regard to case. A path that matches nothing is returned with "/" separators.
std::string ResolvePath(const std::string& path);
// The path as ResolvePath gives it when every component exists as written: "/" separators, no empty
// components. Touches no disk.
std::string NormalizePath(const std::string& path);
// ResolvePath for a path whose NormalizePath is known to be missing (an open of it failed), so the one look
// at the whole path is not made again.
std::string ResolveMissingPath(const std::string& path);
// Whether the path names an entry in any case, with ResolvePath's answer in resolved. A folder whose
// listing is kept answers for a name in it with the one look at the folder.
bool ResolveExisting(const std::string& path, std::string* resolved);
// A name from outside (a data file, a save, a script): relative, and every component a plain name.
bool IsSafeRelativePath(const std::string& name);
// The longest name one folder entry can have.
constexpr std::size_t kMaxPlainNameLength = 255;
// A name that names one entry of a folder: not empty, "." or "..", at most kMaxPlainNameLength bytes, and
// free of "/", "\\", ":" and control bytes.
bool IsPlainName(const std::string& name);

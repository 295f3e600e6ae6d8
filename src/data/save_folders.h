// Save folders: the names and paths under "save", the save-name prompts, staged loads and "version.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* kSaveRootDir = "save";
// Callers append the data-set number (and a file) to reach the current game of a data set.
constexpr const char* kDefaultSavePrefix = "save\\Default";
constexpr const char* kBufferSavePrefix = "save\\Buffer";
constexpr const char* kPCFileName = "pc.dat";
constexpr const char* kTrigSaveFilePattern = "trigsave%u.dat";
constexpr const char* kVersionFileName = "version.dat";
constexpr const char* kVersionFileHeader = "VORANTHIELKOSS DATA V1";
constexpr const char* kVersionKey = "MAIN:";
constexpr const char* kCombinedSaveSuffix = ".cf";

// Every save path fits this buffer size; version-file paths fit the smaller one.
constexpr std::size_t kSavePathSize = 512;
constexpr std::size_t kVersionPathSize = 64;
// "save\" + name + "\version.dat" stays within kVersionPathSize - 1 characters.
constexpr std::size_t kMaxSaveNameLength = 46;

// The folders as texts: "save\Default%d", the current game of a data set, and "save\Buffer%d".
std::string DefaultSaveDir(std::uint16_t dataSet);
std::string BufferSaveDir(std::uint16_t group);
// Where a save waits before it replaces the current game of a data set ("save\Default%d-stage.tmp").
std::string StagedSaveDir(std::uint16_t dataSet);
// A saved map's files in a folder (a current game, a buffer group, a staged save): "<folder>\map%d.dat",
// "<folder>\qmstack%d.dat" and, by trigger-list number, "<folder>\trigsave%d.dat". The Default forms below
// are these in DefaultSaveDir.
std::string MapSavePathInFolder(const char* folder, std::uint16_t mapNumber);
std::string QMStackPathInFolder(const char* folder, std::uint16_t mapNumber);
std::string TrigSavePathInFolder(const char* folder, std::uint16_t listNumber);
// "<folder>\pc.dat": a save's active character.
std::string PCPathInFolder(const char* folder);

// Path builders: each writes into buffer (of size bytes) and returns 1, or leaves "" and returns 0 when the
// path does not fit. None touches the disk.
int GetDefaultSaveDir(char* buffer, std::size_t size, std::uint16_t dataSet);
const char* GetDefaultSavePrefix();
const char* GetSaveRootDir();
int CopyPCFileName(char* buffer, std::size_t size);
const char* GetPCFileName();
int GetDefaultMapSavePath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapNumber);
// "save\\Default%d\\pc.dat": the current game's active character.
int GetDefaultPCPath(char* buffer, std::size_t size, std::uint16_t dataSet);
int GetDefaultQMStackPath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapNumber);
// "save\Default<dataSet>\trigsave<listNumber>.dat": the saved state of a trigger list.
int MakeTrigSavePath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t listNumber);
int GetBufferDir(char* buffer, std::size_t size, std::uint16_t group);
// Where a combined save is unpacked before it replaces the current game ("save\Default%d-stage.tmp").
int GetStagedSaveDir(char* buffer, std::size_t size, std::uint16_t dataSet);

// Folders.
int VerifyCreateBaseDirs();
int CreateBufferDir(std::uint16_t group);
int DeleteBufferDir(std::uint16_t group);

// A save name names one entry of "save": any text printable in code page 1252 but / \ : * ? " < > |; no
// blank or "." at either end; at most kMaxSaveNameLength characters (an optional ".cf" included); never, in
// any letter case, one of the engine's own entries ("Default*", "Buffer*", "*.tmp", "*-conv", "game.dat").
bool IsValidSaveName(const char* name);
// Why a name is refused (naming the refused characters), or null when it is a valid save name. The text
// lives until the next call.
const char* GetSaveNameFault(const char* name);

// Prompts. keptName is the address of a heap text (std::free) or null; path holds size bytes (kSavePathSize
// is enough for every save path).
// 1 with "save\<name>" in path, 0 cancelled or refused.
int PromptSaveName(char* path, std::size_t size, int mustExist, char** keptName);
// 0 cancelled or failed; 1 the save is the folder or file in path; 2 a combined save was unpacked into the
// staging folder, whose path is in path. The current game is not touched: once the staged save has been
// accepted the caller replaces the current game by it with CommitStagedSave, else drops it with
// DiscardStagedSave.
int PromptSetupLoad(char* path, std::size_t size, char** keptName, std::uint16_t dataSet);
// Replaces the current game of the data set by the staged save; on any failure the current game is kept.
int CommitStagedSave(std::uint16_t dataSet);
int DiscardStagedSave(std::uint16_t dataSet);

// The version file.
int SaveVersionFile(const char* path, const char* version);
int SaveVersionFileToDefault(std::uint16_t dataSet, const char* version);
int SaveVersionFileToDir(const char* folder, const char* version);
// *version (null or a heap text) takes a heap copy of the last "MAIN:" value; untouched when the file has
// none or cannot be opened. Always 1.
int ReadSaveDirVersion(const char* folder, char** version);

// Saves replaced whole or not at all: the working folders of the current save and of named saves, the swap
// that puts a finished one in place, and the recovery that puts a complete save back under its name after a
// crash between two steps.
//
// The current save of data set d is "save\Default<d>". A save is written into "save\Default<d>-new.tmp",
// then the current save becomes "-old.tmp", the new one takes the name and the old is deleted. A staged load
// waits in "-stage.tmp" (see save_folders.h). At every instant one complete save is under the name or under a
// working name from which RecoverSaveFolders renames it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "save\Default<d>-new.tmp" and "save\Default<d>-old.tmp".
std::string NewSaveDir(std::uint16_t dataSet);
std::string OldSaveDir(std::uint16_t dataSet);

// Run before every save and load: a complete working copy gets its name back, every other working folder
// (and a named save's leftover working file or folder) is deleted. 1, or 0 with an error line when a rename
// or delete failed (nothing complete is deleted then).
int RecoverSaveFolders(std::uint16_t dataSet);

// An empty "-new.tmp" (a stale one is deleted first); its path in *folder. 1 or 0.
int BeginNewSave(std::uint16_t dataSet, std::string* folder);
// Completes "-new.tmp" with the current save's files it does not hold (hard links, else copies), leaving out
// the names in removed (and any saver's leftover temporary file), then swaps it in. On failure "-new.tmp" is
// deleted and the current save stays as it was. 1 or 0.
int FinishNewSave(std::uint16_t dataSet, const std::vector<std::string>& removed);
// Deletes "-new.tmp" after a failed save.
void AbandonNewSave(std::uint16_t dataSet);

// A named save from the current save: combined packs "<target>.tmp" and renames it over target (a file);
// otherwise the folder is copied into "<target>.tmp", target becomes "<target>.old.tmp", the copy takes the
// name and the old is deleted. 1 or 0 (the target as it was).
int WriteNamedSave(std::uint16_t dataSet, const char* target, int combined);

// Staged loads: how CommitStagedSave treats the replaced current save.
enum class StagedCommit {
  kDropOld,  // deleted at once
  kKeepOld,  // kept as "-old.tmp" until FinishStagedLoad
};
int CommitStagedSaveMode(std::uint16_t dataSet, StagedCommit mode);
// After a kKeepOld commit: loaded deletes "-old.tmp"; otherwise the loaded save goes and "-old.tmp" takes the
// name again. 1 or 0.
int FinishStagedLoad(std::uint16_t dataSet, int loaded);

// Saves replaced whole or not at all: the working folders of the current save and of named saves, the swap
// that puts a finished one in place, and the recovery that puts a complete save back under its name after a
// crash between two steps.
//
// The current save of data set d is "save\Default<d>". A save is written into "save\Default<d>-new.tmp",
// then the current save becomes "-old.tmp", the new one takes the name and the old is deleted. A staged load
// waits in "-stage.tmp" (see save_folders.h); while a loaded save or a new game is not yet known to load, the
// save it replaced waits as "-kept.tmp". At every instant one complete save is under the name or under a
// working name from which recovery renames it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "save\Default<d>-new.tmp", "save\Default<d>-old.tmp" and "save\Default<d>-kept.tmp".
std::string NewSaveDir(std::uint16_t dataSet);
std::string OldSaveDir(std::uint16_t dataSet);
std::string KeptSaveDir(std::uint16_t dataSet);

// Run before every save and load of the current save (never between a staged commit and its
// FinishStagedLoad): a kept save goes back over the current one, a complete working copy gets the name back,
// the data set's other working folders are deleted (one that cannot be is only warned about). 1, or 0 with
// an error line when a save that should be under the name cannot be put there.
int RecoverCurrentSave(std::uint16_t dataSet);
// Run before named saves, named loads and the load prompts: a named save whose replacement stopped half way
// gets its name back; every other working entry of a named save is deleted (warned about when it cannot be).
// 1, or 0 with an error line when a named save cannot get its name back.
int RecoverNamedSaves();
// Both of the above.
int RecoverSaveFolders(std::uint16_t dataSet);

// An empty "-new.tmp" (a stale one is deleted first); its path in *folder. 1 or 0.
int BeginNewSave(std::uint16_t dataSet, std::string* folder);

// How a swap treats the save it replaces.
enum class StagedCommit {
  kDropOld,  // deleted at once
  kKeepOld,  // kept as "-kept.tmp" until FinishStagedLoad
};
// What a new save takes from the save it replaces.
enum class CarryOver {
  kCurrentFiles,  // every file it does not hold itself (a save of the running game)
  kNothing,       // a new game
};
// Completes "-new.tmp" by its carry-over (hard links, else copies; never a saver's leftover temporary), then
// swaps it in. owned names the files the new save decides whole (matched in any letter case): the current
// save's copy never comes over, so one the new save does not hold is removed by it. On failure "-new.tmp" is
// deleted and the current save stays as it was. 1 or 0.
int FinishNewSave(std::uint16_t dataSet, const std::vector<std::string>& owned,
                  CarryOver carry = CarryOver::kCurrentFiles, StagedCommit replaced = StagedCommit::kDropOld);
// Deletes "-new.tmp" after a failed save.
void AbandonNewSave(std::uint16_t dataSet);

// A named save from the current save, made under "<target>.new.tmp": combined packs it and renames it over
// target (a file); otherwise the folder is copied, target becomes "<target>.old.tmp", the copy takes the name
// and the old is deleted. 1 or 0 (the target as it was) with one error line naming what failed.
int WriteNamedSave(std::uint16_t dataSet, const char* target, int combined);

// Staged loads: the staged save becomes the current one; the replaced one is deleted or kept.
int CommitStagedSaveMode(std::uint16_t dataSet, StagedCommit mode);
// After a kKeepOld commit or new game: loaded deletes the kept save; otherwise the loaded save goes and the
// kept one takes the name again. Without a kept save, 1 and nothing done. 1 or 0.
int FinishStagedLoad(std::uint16_t dataSet, int loaded);

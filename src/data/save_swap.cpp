// Saves replaced whole or not at all: working folders, the swap and the recovery after a crash.
#include "data/save_swap.h"

#include "data/save_folders.h"

// STUB: built by the game saving task.
std::string NewSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + "-new.tmp"; }
std::string OldSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + "-old.tmp"; }
int RecoverSaveFolders(std::uint16_t) { return 1; }
int BeginNewSave(std::uint16_t dataSet, std::string* folder) {
  if (folder) *folder = NewSaveDir(dataSet);
  return 0;
}
int FinishNewSave(std::uint16_t, const std::vector<std::string>&) { return 0; }
void AbandonNewSave(std::uint16_t) {}
int WriteNamedSave(std::uint16_t, const char*, int) { return 0; }
int CommitStagedSaveMode(std::uint16_t dataSet, StagedCommit) { return CommitStagedSave(dataSet); }
int FinishStagedLoad(std::uint16_t, int) { return 1; }

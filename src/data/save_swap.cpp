// Saves replaced whole or not at all: working folders, the swap and the recovery after a crash.
#include "data/save_swap.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/save_folders.h"
#include "framework/combined_file.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/path.h"
#include "framework/utilities.h"

namespace {

constexpr const char* kNewSuffix = "-new.tmp";
constexpr const char* kOldSuffix = "-old.tmp";
constexpr const char* kKeptSuffix = "-kept.tmp";
// Every working name ends so, and no save name may: a saver's leftover temporary is never part of a save.
constexpr const char* kWorkingSuffix = ".tmp";
// A named save's working names: the copy being made, and the save it replaces while the copy takes the name.
// Their stems differ, so no name's copy is another name's backup.
constexpr const char* kNamedNewSuffix = ".new.tmp";
constexpr const char* kNamedOldSuffix = ".old.tmp";
// The current saves' working folders, which follow the data-set rules.
constexpr const char* kCurrentSaveStem = "Default";

bool Exists(const std::string& path) { return FileExists(path.c_str()) != 0; }

// A folder with everything in it, or a file; a missing entry counts as removed.
bool RemoveEntry(const std::string& path) {
  if (!Exists(path)) return true;
  if (IsFolder(path.c_str())) return ADeleteDir(path.c_str()) != 0;
  return RemoveFile(path.c_str()) != 0;
}

bool RemoveEntryReporting(const char* operation, const std::string& path) {
  if (RemoveEntry(path)) return true;
  PrintMessage("ERROR (%s): Could not delete %s", operation, path.c_str());
  return false;
}

// A leftover working entry that cannot go blocks nothing: the next recovery tries again.
void RemoveLeftover(const char* operation, const std::string& path) {
  if (!RemoveEntry(path)) PrintMessage("WARNING (%s): Could not delete %s", operation, path.c_str());
}

bool Rename(const char* operation, const std::string& from, const std::string& to) {
  if (RenameFile(from.c_str(), to.c_str())) return true;
  PrintMessage("ERROR (%s): Could not rename %s to %s", operation, from.c_str(), to.c_str());
  return false;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && EqualNoCaseN(text.c_str(), prefix, static_cast<int>(n)) != 0;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && EqualNoCaseN(a.c_str(), b.c_str(), static_cast<int>(a.size())) != 0;
}

// A hard link shares the bytes without copying them; where the file system refuses one, a copy.
bool LinkOrCopy(const std::string& source, const std::string& target) {
  const std::string from = ResolvePath(source);
  const std::string to = ResolveMissingPath(target);
  if (!FileFaultHits(FileFault::kLink) && link(from.c_str(), to.c_str()) == 0) return true;
  return CopyFileOverwrite(source.c_str(), target.c_str()) != 0;
}

bool IsListed(const std::string& name, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (EqualNoCase(name, n)) return true;
  }
  return false;
}

// The current save's entries the new one does not hold, linked or copied in.
bool AddCurrentFiles(const std::string& current, const std::string& fresh, const std::vector<std::string>& owned) {
  CDirScan scan;
  if (!scan.Open(current.c_str())) {
    PrintMessage("ERROR (FinishNewSave): Could not read %s", current.c_str());
    return false;
  }
  while (scan.Next()) {
    const std::string name = scan.GetName();
    if (EndsWithNoCase(name, kWorkingSuffix) || IsListed(name, owned)) continue;
    const std::string from = current + "\\" + name;
    const std::string to = fresh + "\\" + name;
    if (Exists(to)) continue;
    const bool ok = scan.IsDir() ? ACopyDir(from.c_str(), to.c_str()) != 0 : LinkOrCopy(from, to);
    if (!ok) {
      PrintMessage("ERROR (FinishNewSave): Could not copy %s to %s", from.c_str(), to.c_str());
      return false;
    }
  }
  return true;
}

// The kept save back under the current name: the save under it goes (a loaded copy of a save that still
// exists elsewhere, or a new game that did not load). It first steps aside under the staging name, so that a
// crash in between leaves the kept save alone to be put back.
bool PutBackKept(const char* operation, std::uint16_t dataSet) {
  const std::string current = DefaultSaveDir(dataSet);
  const std::string kept = KeptSaveDir(dataSet);
  const std::string aside = StagedSaveDir(dataSet);
  if (Exists(current) && (!RemoveEntryReporting(operation, aside) || !Rename(operation, current, aside))) return false;
  if (!Rename(operation, kept, current)) return false;
  RemoveLeftover(operation, aside);
  return true;
}

// A commit that keeps the replaced save needs the kept name free: a kept save there is the player's own,
// which only recovery or FinishStagedLoad may settle.
bool KeptNameFree(const char* operation, std::uint16_t dataSet) {
  const std::string kept = KeptSaveDir(dataSet);
  if (!Exists(kept)) return true;
  PrintMessage("ERROR (%s): A kept save is still in %s", operation, kept.c_str());
  return false;
}

// The replaced current save back under its name after a failed swap.
void PutBackCurrent(const char* operation, const std::string& replaced, const std::string& current) {
  if (!RenameFile(replaced.c_str(), current.c_str())) {
    PrintMessage("ERROR (%s): Could not restore %s from %s", operation, current.c_str(), replaced.c_str());
  }
}

}  // namespace

std::string NewSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kNewSuffix; }
std::string OldSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kOldSuffix; }
std::string KeptSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kKeptSuffix; }

int RecoverCurrentSave(std::uint16_t dataSet) {
  const char* op = "RecoverCurrentSave";
  const std::string current = DefaultSaveDir(dataSet);
  const std::string fresh = NewSaveDir(dataSet);
  const std::string old = OldSaveDir(dataSet);
  if (Exists(KeptSaveDir(dataSet))) {
    // A load or new game stopped before it was known to load: the player's own save comes back.
    if (!PutBackKept(op, dataSet)) return 0;
  } else if (!Exists(current) && Exists(old)) {
    // "-new.tmp" is renamed only after it was written whole, and only once the current save is "-old.tmp".
    const std::string& complete = Exists(fresh) ? fresh : old;
    if (!Rename(op, complete, current)) return 0;
  }
  // What is left is unfinished (a new save or new game, a staged load) or replaced.
  for (const std::string& working : {fresh, old, StagedSaveDir(dataSet)}) RemoveLeftover(op, working);
  return 1;
}

int RecoverNamedSaves() {
  const char* op = "RecoverNamedSaves";
  CDirScan scan;
  if (!scan.Open(kSaveRootDir)) return 1;
  std::vector<std::string> names;
  while (scan.Next()) {
    const std::string name = scan.GetName();
    if (!StartsWithNoCase(name, kCurrentSaveStem) && EndsWithNoCase(name, kWorkingSuffix)) names.push_back(name);
  }
  scan.Close();
  const std::string root = kSaveRootDir;
  bool ok = true;
  for (const std::string& name : names) {
    if (!EndsWithNoCase(name, kNamedOldSuffix)) continue;
    // The copy is renamed only after it was made whole, and only once the target is "<name>.old.tmp".
    const std::string base = root + "\\" + name.substr(0, name.size() - std::strlen(kNamedOldSuffix));
    const std::string old = root + "\\" + name;
    const std::string copy = base + kNamedNewSuffix;
    if (!Exists(base) && !Rename(op, Exists(copy) ? copy : old, base)) ok = false;
  }
  // Every other working entry is unfinished or replaced.
  for (const std::string& name : names) RemoveLeftover(op, root + "\\" + name);
  return ok ? 1 : 0;
}

int RecoverSaveFolders(std::uint16_t dataSet) {
  const int current = RecoverCurrentSave(dataSet);
  const int named = RecoverNamedSaves();
  return current && named ? 1 : 0;
}

int BeginNewSave(std::uint16_t dataSet, std::string* folder) {
  const std::string fresh = NewSaveDir(dataSet);
  if (folder) *folder = fresh;
  if (!VerifyCreateBaseDirs()) return 0;
  if (!RemoveEntryReporting("BeginNewSave", fresh)) return 0;
  if (!MakeDir(fresh.c_str())) {
    PrintMessage("ERROR (BeginNewSave): Could not create %s", fresh.c_str());
    return 0;
  }
  return 1;
}

int FinishNewSave(std::uint16_t dataSet, const std::vector<std::string>& owned, CarryOver carry,
                  StagedCommit replaced) {
  const char* op = "FinishNewSave";
  const std::string current = DefaultSaveDir(dataSet);
  const std::string fresh = NewSaveDir(dataSet);
  const std::string aside = replaced == StagedCommit::kKeepOld ? KeptSaveDir(dataSet) : OldSaveDir(dataSet);
  if (!IsFolder(fresh.c_str())) {
    PrintMessage("ERROR (FinishNewSave): No new save in %s", fresh.c_str());
    return 0;
  }
  const bool replacing = Exists(current);
  const bool asideFree = !replacing || (replaced == StagedCommit::kKeepOld ? KeptNameFree(op, dataSet)
                                                                           : RemoveEntryReporting(op, aside));
  if ((replacing && carry == CarryOver::kCurrentFiles && !AddCurrentFiles(current, fresh, owned)) ||
      (replacing && !asideFree) || (replacing && !Rename(op, current, aside))) {
    AbandonNewSave(dataSet);
    return 0;
  }
  if (!Rename(op, fresh, current)) {
    if (replacing) PutBackCurrent(op, aside, current);
    AbandonNewSave(dataSet);
    return 0;
  }
  // The new save is in place; an old one that cannot be removed is only left over for the next recovery.
  if (replacing && replaced == StagedCommit::kDropOld) RemoveLeftover(op, aside);
  return 1;
}

void AbandonNewSave(std::uint16_t dataSet) { RemoveEntryReporting("AbandonNewSave", NewSaveDir(dataSet)); }

int WriteNamedSave(std::uint16_t dataSet, const char* target, int combined) {
  const char* op = "WriteNamedSave";
  if (!target || !*target) {
    PrintMessage("ERROR (WriteNamedSave): Missing parameter(s)");
    return 0;
  }
  const std::string current = DefaultSaveDir(dataSet);
  const std::string named = target;
  const std::string copy = named + kNamedNewSuffix;
  if (!RemoveEntryReporting(op, copy)) return 0;
  if (combined) {
    // The packer names what failed; a rename over a file replaces it in one step.
    if (!CFCombineDirFiles(current.c_str(), copy.c_str()) || !Rename(op, copy, named)) {
      RemoveEntry(copy);
      return 0;
    }
    return 1;
  }
  if (!ACopyDir(current.c_str(), copy.c_str())) {
    PrintMessage("ERROR (WriteNamedSave): Could not copy %s to %s", current.c_str(), copy.c_str());
    RemoveEntry(copy);
    return 0;
  }
  const std::string old = named + kNamedOldSuffix;
  const bool replacing = Exists(named);
  if ((replacing && !RemoveEntryReporting(op, old)) || (replacing && !Rename(op, named, old))) {
    RemoveEntry(copy);
    return 0;
  }
  if (!Rename(op, copy, named)) {
    if (replacing) PutBackCurrent(op, old, named);
    RemoveEntry(copy);
    return 0;
  }
  if (replacing) RemoveLeftover(op, old);
  return 1;
}

int CommitStagedSaveMode(std::uint16_t dataSet, StagedCommit mode) {
  const char* op = "CommitStagedSave";
  const std::string current = DefaultSaveDir(dataSet);
  const std::string staged = StagedSaveDir(dataSet);
  const bool keep = mode == StagedCommit::kKeepOld;
  const std::string aside = keep ? KeptSaveDir(dataSet) : OldSaveDir(dataSet);
  if (!IsFolder(staged.c_str())) {
    PrintMessage("ERROR (CommitStagedSave): No staged save in %s", staged.c_str());
    return 0;
  }
  const bool moved = Exists(current);
  const bool asideFree = !moved || (keep ? KeptNameFree(op, dataSet) : RemoveEntryReporting(op, aside));
  if (moved && (!asideFree || !Rename(op, current, aside))) return 0;
  if (!Rename(op, staged, current)) {
    if (moved) PutBackCurrent(op, aside, current);
    return 0;
  }
  // The new save is in place; a backup that cannot be removed is only left over.
  if (moved && !keep) RemoveLeftover(op, aside);
  return 1;
}

int FinishStagedLoad(std::uint16_t dataSet, int loaded) {
  const std::string kept = KeptSaveDir(dataSet);
  if (!Exists(kept)) return 1;
  if (loaded) {
    // Out of the kept name before it is deleted: recovery would put a kept save, even a half deleted one,
    // back over the loaded game.
    const std::string old = OldSaveDir(dataSet);
    if (RemoveEntry(old) && RenameFile(kept.c_str(), old.c_str())) {
      RemoveLeftover("FinishStagedLoad", old);
      return 1;
    }
    return RemoveEntryReporting("FinishStagedLoad", kept) ? 1 : 0;
  }
  return PutBackKept("FinishStagedLoad", dataSet) ? 1 : 0;
}

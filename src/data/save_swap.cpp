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
constexpr const char* kStageSuffix = "-stage.tmp";
// A named save's working names: the copy being made, and the save it replaces while the copy takes the name.
constexpr const char* kWorkingSuffix = ".tmp";
constexpr const char* kNamedOldSuffix = ".old.tmp";

std::string StageSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kStageSuffix; }

bool Exists(const std::string& path) { return FileExists(path.c_str()) != 0; }

bool IsFolder(const std::string& path) {
  CDirScan scan;
  if (!scan.Open(path.c_str())) return false;
  scan.Close();
  return true;
}

// A folder with everything in it, or a file; a missing entry counts as removed.
bool RemoveEntry(const std::string& path) {
  if (!Exists(path)) return true;
  if (IsFolder(path)) return ADeleteDir(path.c_str()) != 0;
  return RemoveFile(path.c_str()) != 0;
}

bool RemoveEntryReporting(const char* operation, const std::string& path) {
  if (RemoveEntry(path)) return true;
  PrintMessage("ERROR (%s): Could not delete %s", operation, path.c_str());
  return false;
}

bool Rename(const char* operation, const std::string& from, const std::string& to) {
  if (RenameFile(from.c_str(), to.c_str())) return true;
  PrintMessage("ERROR (%s): Could not rename %s to %s", operation, from.c_str(), to.c_str());
  return false;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() >= n && EqualNoCaseN(text.c_str() + text.size() - n, suffix, static_cast<int>(n)) != 0;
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

bool IsRemoved(const std::string& name, const std::vector<std::string>& removed) {
  for (const std::string& r : removed) {
    if (EqualNoCase(name, r)) return true;
  }
  return false;
}

// The current save's entries the new one does not hold, linked or copied in.
bool AddCurrentFiles(const std::string& current, const std::string& fresh, const std::vector<std::string>& removed) {
  CDirScan scan;
  if (!scan.Open(current.c_str())) {
    PrintMessage("ERROR (FinishNewSave): Could not read %s", current.c_str());
    return false;
  }
  while (scan.Next()) {
    const std::string name = scan.GetName();
    // A saver's temporary is never part of a save.
    if (EndsWithNoCase(name, kWorkingSuffix) || IsRemoved(name, removed)) continue;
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

// The named saves' working entries in "save": a replaced save whose copy was not yet renamed gets its name
// back (or the complete copy takes it); every other working entry goes.
bool RecoverNamedSaves() {
  CDirScan scan;
  if (!scan.Open(kSaveRootDir)) return true;
  std::vector<std::string> names;
  while (scan.Next()) names.emplace_back(scan.GetName());
  scan.Close();
  const std::string root = kSaveRootDir;
  bool ok = true;
  for (const std::string& name : names) {
    // The current saves' working folders follow the data-set rules.
    if (StartsWithNoCase(name, "Default") || !EndsWithNoCase(name, kNamedOldSuffix)) continue;
    const std::string base = root + "\\" + name.substr(0, name.size() - std::strlen(kNamedOldSuffix));
    const std::string old = root + "\\" + name;
    const std::string copy = base + kWorkingSuffix;
    if (!Exists(base)) {
      const std::string& complete = Exists(copy) ? copy : old;
      if (!Rename("RecoverSaveFolders", complete, base)) {
        ok = false;
        continue;
      }
    }
    if (!RemoveEntryReporting("RecoverSaveFolders", old) || !RemoveEntryReporting("RecoverSaveFolders", copy)) {
      ok = false;
    }
  }
  for (const std::string& name : names) {
    if (StartsWithNoCase(name, "Default") || !EndsWithNoCase(name, kWorkingSuffix)) continue;
    if (!RemoveEntryReporting("RecoverSaveFolders", root + "\\" + name)) ok = false;
  }
  return ok;
}

// The replaced current save back under its name after a failed swap.
void PutBackCurrent(const char* operation, const std::string& old, const std::string& current) {
  if (!RenameFile(old.c_str(), current.c_str())) {
    PrintMessage("ERROR (%s): Could not restore %s from %s", operation, current.c_str(), old.c_str());
  }
}

}  // namespace

std::string NewSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kNewSuffix; }
std::string OldSaveDir(std::uint16_t dataSet) { return DefaultSaveDir(dataSet) + kOldSuffix; }

int RecoverSaveFolders(std::uint16_t dataSet) {
  const std::string current = DefaultSaveDir(dataSet);
  const std::string fresh = NewSaveDir(dataSet);
  const std::string old = OldSaveDir(dataSet);
  bool ok = true;
  if (!Exists(current) && Exists(old)) {
    // "-new.tmp" is renamed only after it was written whole, and only once the current save is "-old.tmp".
    const std::string& complete = Exists(fresh) ? fresh : old;
    if (!Rename("RecoverSaveFolders", complete, current)) return 0;
  }
  if (Exists(current)) {
    for (const std::string& working : {fresh, old, StageSaveDir(dataSet)}) {
      if (!RemoveEntryReporting("RecoverSaveFolders", working)) ok = false;
    }
  } else {
    // Without a save to replace, a lone "-new.tmp" is an unfinished save or new game.
    if (!RemoveEntryReporting("RecoverSaveFolders", fresh)) ok = false;
    if (!RemoveEntryReporting("RecoverSaveFolders", StageSaveDir(dataSet))) ok = false;
  }
  if (!RecoverNamedSaves()) ok = false;
  return ok ? 1 : 0;
}

int BeginNewSave(std::uint16_t dataSet, std::string* folder) {
  const std::string fresh = NewSaveDir(dataSet);
  if (folder) *folder = fresh;
  if (!VerifyCreateBaseDirs()) {
    PrintMessage("ERROR (BeginNewSave): Could not create %s", kSaveRootDir);
    return 0;
  }
  if (!RemoveEntryReporting("BeginNewSave", fresh)) return 0;
  if (!MakeDir(fresh.c_str())) {
    PrintMessage("ERROR (BeginNewSave): Could not create %s", fresh.c_str());
    return 0;
  }
  return 1;
}

int FinishNewSave(std::uint16_t dataSet, const std::vector<std::string>& removed) {
  const std::string current = DefaultSaveDir(dataSet);
  const std::string fresh = NewSaveDir(dataSet);
  const std::string old = OldSaveDir(dataSet);
  if (!IsFolder(fresh)) {
    PrintMessage("ERROR (FinishNewSave): No new save in %s", fresh.c_str());
    return 0;
  }
  const bool replacing = Exists(current);
  if ((replacing && !AddCurrentFiles(current, fresh, removed)) ||
      (replacing && !RemoveEntryReporting("FinishNewSave", old)) ||
      (replacing && !Rename("FinishNewSave", current, old))) {
    AbandonNewSave(dataSet);
    return 0;
  }
  if (!Rename("FinishNewSave", fresh, current)) {
    if (replacing) PutBackCurrent("FinishNewSave", old, current);
    AbandonNewSave(dataSet);
    return 0;
  }
  // The new save is in place; an old one that cannot be removed is only left over for the next recovery.
  if (replacing && !RemoveEntry(old)) PrintMessage("WARNING (FinishNewSave): Could not delete %s", old.c_str());
  return 1;
}

void AbandonNewSave(std::uint16_t dataSet) {
  RemoveEntryReporting("AbandonNewSave", NewSaveDir(dataSet));
}

int WriteNamedSave(std::uint16_t dataSet, const char* target, int combined) {
  if (!target || !*target) {
    PrintMessage("ERROR (WriteNamedSave): Missing parameter(s)");
    return 0;
  }
  const std::string current = DefaultSaveDir(dataSet);
  const std::string named = target;
  const std::string copy = named + kWorkingSuffix;
  if (!RemoveEntryReporting("WriteNamedSave", copy)) return 0;
  if (combined) {
    if (!CFCombineDirFiles(current.c_str(), copy.c_str())) {
      PrintMessage("ERROR (WriteNamedSave): Failed to combine %s to %s", current.c_str(), named.c_str());
      RemoveEntry(copy);
      return 0;
    }
    // A rename over a file replaces it in one step.
    if (!Rename("WriteNamedSave", copy, named)) {
      RemoveEntry(copy);
      return 0;
    }
    return 1;
  }
  if (!ACopyDir(current.c_str(), copy.c_str())) {
    PrintMessage("ERROR (WriteNamedSave): Could not copy directory %s to %s", current.c_str(), copy.c_str());
    RemoveEntry(copy);
    return 0;
  }
  const std::string old = named + kNamedOldSuffix;
  const bool replacing = Exists(named);
  if ((replacing && !RemoveEntryReporting("WriteNamedSave", old)) ||
      (replacing && !Rename("WriteNamedSave", named, old))) {
    RemoveEntry(copy);
    return 0;
  }
  if (!Rename("WriteNamedSave", copy, named)) {
    if (replacing) PutBackCurrent("WriteNamedSave", old, named);
    RemoveEntry(copy);
    return 0;
  }
  if (replacing && !RemoveEntry(old)) PrintMessage("WARNING (WriteNamedSave): Could not delete %s", old.c_str());
  return 1;
}

int CommitStagedSaveMode(std::uint16_t dataSet, StagedCommit mode) {
  const std::string current = DefaultSaveDir(dataSet);
  const std::string staged = StageSaveDir(dataSet);
  const std::string old = OldSaveDir(dataSet);
  if (!IsFolder(staged)) {
    PrintMessage("ERROR (CommitStagedSave): No staged save in %s", staged.c_str());
    return 0;
  }
  const bool moved = Exists(current);
  if (moved && (!RemoveEntryReporting("CommitStagedSave", old) || !Rename("CommitStagedSave", current, old))) {
    return 0;
  }
  if (!Rename("CommitStagedSave", staged, current)) {
    if (moved) PutBackCurrent("CommitStagedSave", old, current);
    return 0;
  }
  // The new save is in place; a backup that cannot be removed is only left over.
  if (moved && mode == StagedCommit::kDropOld && !RemoveEntry(old)) {
    PrintMessage("WARNING (CommitStagedSave): Could not delete %s", old.c_str());
  }
  return 1;
}

int FinishStagedLoad(std::uint16_t dataSet, int loaded) {
  const std::string current = DefaultSaveDir(dataSet);
  const std::string old = OldSaveDir(dataSet);
  if (!Exists(old)) return 1;
  if (loaded) {
    if (!RemoveEntry(old)) PrintMessage("WARNING (FinishStagedLoad): Could not delete %s", old.c_str());
    return 1;
  }
  // The failed save steps aside under the staging name first: until "-old.tmp" has its name back, recovery
  // sees no current save and restores it.
  const std::string aside = StageSaveDir(dataSet);
  if (!RemoveEntryReporting("FinishStagedLoad", aside)) return 0;
  if (Exists(current) && !Rename("FinishStagedLoad", current, aside)) return 0;
  if (!Rename("FinishStagedLoad", old, current)) return 0;
  if (!RemoveEntry(aside)) PrintMessage("WARNING (FinishStagedLoad): Could not delete %s", aside.c_str());
  return 1;
}

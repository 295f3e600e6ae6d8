// The save a load or a new game replaces is kept under its own name until the game has loaded, recovery of
// the current save and of named saves each keeps to its own entries, and named saves' working names never
// meet another save's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/save_folders.h"
#include "data/save_swap.h"
#include "framework/files.h"
#include "support/console_capture.h"
#include "support/work_folder.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;

using Tree = savefiles::SaveFiles;

const Tree kPlayer = {{"pc.dat", "player\n"}, {"save.dat", "player state\n"}};
const Tree kLoaded = {{"pc.dat", "loaded\n"}};
const Tree kPart = {{"save.dat", "cut"}};

class SaveKeptTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearFileFaults(); }
  void WriteTree(const std::string& folder, const Tree& tree) const {
    for (const auto& [name, bytes] : tree) dir.Write(folder + "/" + name, bytes);
  }
  Tree Save(const std::string& folder = "save/Default1") const { return savefiles::FilesUnder(dir.Path(folder)); }
  std::vector<std::string> Entries() const { return savefiles::EntriesOf(dir.Path("save")); }
  // An entry the engine cannot delete, even with every right: a link to a folder is no folder to empty and
  // no file to remove.
  void MakeUndeletable(const std::string& entry) const {
    dir.MakeDir("elsewhere");
    fs::create_directory_symlink(dir.Path("elsewhere"), dir.Path(entry));
  }

  WorkFolder dir;
  ConsoleCapture capture;
};

TEST_F(SaveKeptTest, RecoveryPutsAKeptSaveBackOverWhateverHoldsTheName) {
  struct Entry {
    const char* folder;
    const Tree* tree;
  };
  struct Case {
    const char* what;
    std::vector<Entry> before;
  } cases[] = {
      {"a load stopped before it was known to load", {{"Default1", &kLoaded}, {"Default1-kept.tmp", &kPlayer}}},
      {"a commit stopped half way", {{"Default1-kept.tmp", &kPlayer}, {"Default1-stage.tmp", &kLoaded}}},
      {"a put back stopped half way", {{"Default1-stage.tmp", &kLoaded}, {"Default1-kept.tmp", &kPlayer}}},
      {"a kept save beside a stale backup", {{"Default1", &kLoaded}, {"Default1-kept.tmp", &kPlayer},
                                             {"Default1-old.tmp", &kPart}, {"Default1-new.tmp", &kPart}}},
      {"a new game swapped in, not yet loaded", {{"Default1", &kPart}, {"Default1-kept.tmp", &kPlayer}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path("save"));
    for (const Entry& e : c.before) WriteTree(std::string("save/") + e.folder, *e.tree);
    EXPECT_EQ(RecoverCurrentSave(1), 1) << c.what;
    EXPECT_EQ(Save(), kPlayer) << c.what;
    EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"}) << c.what;
  }
}

TEST_F(SaveKeptTest, AStagedLoadOrNewGameEndsWithTheKeptSaveDeletedOrBack) {
  enum Kind { kStagedLoad, kNewGame };
  for (Kind kind : {kStagedLoad, kNewGame}) {
    for (int loaded : {1, 0}) {
      fs::remove_all(dir.Path("save"));
      WriteTree("save/Default1", kPlayer);
      dir.Write("save/Default1/map3.dat", "a map of the old game\n");
      if (kind == kStagedLoad) {
        WriteTree("save/Default1-stage.tmp", kLoaded);
        ASSERT_EQ(CommitStagedSaveMode(1, StagedCommit::kKeepOld), 1);
      } else {
        std::string folder;
        ASSERT_EQ(BeginNewSave(1, &folder), 1);
        WriteTree("save/Default1-new.tmp", kLoaded);
        ASSERT_EQ(FinishNewSave(1, {}, CarryOver::kNothing, StagedCommit::kKeepOld), 1);
      }
      // Nothing of the old game is carried into the new one.
      EXPECT_EQ(Save(), kLoaded) << kind;
      ASSERT_EQ(FinishStagedLoad(1, loaded), 1);
      Tree expected = kPlayer;
      expected["map3.dat"] = "a map of the old game\n";
      EXPECT_EQ(Save(), loaded ? kLoaded : expected) << kind << loaded;
      EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"}) << kind << loaded;
      // Without a kept save there is nothing to finish.
      EXPECT_EQ(FinishStagedLoad(1, 0), 1);
      EXPECT_EQ(Save(), loaded ? kLoaded : expected);
    }
  }
}

TEST_F(SaveKeptTest, AKeptSaveIsNeverLeftUnderItsNameOnceTheGameHasLoaded) {
  // Its deletion goes under another name: a kept save left behind would come back over the loaded game.
  WriteTree("save/Default1", kLoaded);
  WriteTree("save/Default1-kept.tmp", kPlayer);
  SetFileFault(FileFault::kRename, 1);
  EXPECT_EQ(FinishStagedLoad(1, 1), 1);
  ClearFileFaults();
  EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"});
  // A second kept save is refused: the first is the player's own until it is settled.
  WriteTree("save/Default1-kept.tmp", kPlayer);
  WriteTree("save/Default1-stage.tmp", kPart);
  EXPECT_EQ(CommitStagedSaveMode(1, StagedCommit::kKeepOld), 0);
  std::string folder;
  ASSERT_EQ(BeginNewSave(1, &folder), 1);
  EXPECT_EQ(FinishNewSave(1, {}, CarryOver::kNothing, StagedCommit::kKeepOld), 0);
  EXPECT_EQ(Save(), kLoaded);
  EXPECT_EQ(Save("save/Default1-kept.tmp"), kPlayer);
  // A failed swap of a new game leaves the current save and no kept one.
  fs::remove_all(dir.Path("save/Default1-kept.tmp"));
  ASSERT_EQ(BeginNewSave(1, &folder), 1);
  WriteTree("save/Default1-new.tmp", kPart);
  SetFileFault(FileFault::kRename, 2);
  EXPECT_EQ(FinishNewSave(1, {}, CarryOver::kNothing, StagedCommit::kKeepOld), 0);
  ClearFileFaults();
  EXPECT_EQ(Save(), kLoaded);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "Default1-stage.tmp"}));
}

TEST_F(SaveKeptTest, EachRecoveryKeepsToItsOwnEntriesAndLeftoversBlockNothing) {
  WriteTree("save/Default1", kPlayer);
  WriteTree("save/Default1-new.tmp", kPart);
  WriteTree("save/abc.new.tmp", kLoaded);
  WriteTree("save/abc.old.tmp", kPart);
  // The current save's recovery looks at its data set's working folders only.
  EXPECT_EQ(RecoverCurrentSave(1), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "abc.new.tmp", "abc.old.tmp"}));
  WriteTree("save/Default1-new.tmp", kPart);
  EXPECT_EQ(RecoverNamedSaves(), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "Default1-new.tmp", "abc"}));
  EXPECT_EQ(Save("save/abc"), kLoaded);
  // A leftover that cannot be deleted is warned about; the save stays usable.
  MakeUndeletable("save/Default1-stage.tmp");
  capture.Take();
  EXPECT_EQ(RecoverCurrentSave(1), 1);
  EXPECT_EQ(RecoverNamedSaves(), 1);
  EXPECT_EQ(RecoverSaveFolders(1), 1);
  const std::string printed = capture.Take();
  EXPECT_NE(printed.find("WARNING (RecoverCurrentSave): Could not delete save\\Default1-stage.tmp"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_EQ(Save(), kPlayer);
}

TEST_F(SaveKeptTest, NamedSavesWorkingNamesNeverMeetAnotherSave) {
  // "trip" stopped half way is under its backup name; "trip.old" is saved before any recovery ran.
  WriteTree("save/Default1", kLoaded);
  WriteTree("save/trip.old.tmp", kPlayer);
  WriteTree("save/trip.old", kPart);
  ASSERT_EQ(WriteNamedSave(1, "save\\trip.old", 0), 1);
  EXPECT_EQ(Save("save/trip.old"), kLoaded);
  EXPECT_EQ(Save("save/trip.old.tmp"), kPlayer);
  ASSERT_EQ(RecoverNamedSaves(), 1);
  EXPECT_EQ(Save("save/trip"), kPlayer);
  EXPECT_EQ(Save("save/trip.old"), kLoaded);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "trip", "trip.old"}));
  // A copy made whole waits as "<name>.new.tmp" once the target is the backup: it takes the name.
  fs::rename(dir.Path("save/trip"), dir.Path("save/trip.old.tmp"));
  WriteTree("save/trip.new.tmp", kLoaded);
  ASSERT_EQ(RecoverNamedSaves(), 1);
  EXPECT_EQ(Save("save/trip"), kLoaded);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "trip", "trip.old"}));
}

TEST_F(SaveKeptTest, AFailedNamedSaveSaysOnceWhatFailed) {
  WriteTree("save/Default1", kLoaded);
  WriteTree("save/abc", kPlayer);
  struct Case {
    const char* what;
    int combined;
    FileFault fault;
    int nth;
    const char* line;
  } cases[] = {
      {"an entry of the archive", 1, FileFault::kWrite, 2, "ERROR (CFCombineDirFiles): Failed to write full block"},
      {"the archive's flush", 1, FileFault::kFlush, 1, "ERROR (CFCombineDirFiles): Could not write file"},
      {"the archive's rename", 1, FileFault::kRename, 1, "ERROR (WriteNamedSave): Could not rename"},
      {"the copy", 0, FileFault::kCopy, 1, "ERROR (WriteNamedSave): Could not copy save\\Default1"},
      {"the copy's rename", 0, FileFault::kRename, 2, "ERROR (WriteNamedSave): Could not rename save\\abc.new.tmp"},
  };
  for (const Case& c : cases) {
    capture.Take();
    SetFileFault(c.fault, c.nth);
    EXPECT_EQ(WriteNamedSave(1, c.combined ? "save\\abc.cf" : "save\\abc", c.combined), 0) << c.what;
    ClearFileFaults();
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.rfind(c.line, 0), 0u) << c.what << ": " << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what << ": " << printed;
    EXPECT_EQ(Save("save/abc"), kPlayer) << c.what;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "abc"})) << c.what;
  }
}

}  // namespace

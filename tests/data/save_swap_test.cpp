// Saves replaced whole or not at all: every failing step of the swap and of a named save leaves the save as it
// was, and recovery after a crash between two steps leaves one complete save under its name.
#include "data/save_swap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/save_folders.h"
#include "framework/combined_file.h"
#include "framework/files.h"
#include "support/console_capture.h"
#include "support/work_folder.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;

using Tree = savefiles::SaveFiles;
using savefiles::FilesUnder;

// Tests build save folders inside a scratch work folder, arm one file operation to fail, run a
// swap, named save or recovery, and compare what is left on disk. Save() reads one folder's
// contents and Entries() the names beside it, so both a damaged save and a leftover working folder
// show up. Table cases share one test's folder and therefore clear "save" before each round.
// Faults outlive the call they were armed for, so they are armed after the setup and cleared
// before the next step.
const Tree kOldSave = {{"version.dat", "MAIN: 1\n"}, {"save.dat", "old state\n"}, {"pc.dat", "old hero\n"},
                       {"map1.dat", "map one\n"}, {"qmstack1.dat", "stacks\n"}};

// The framework builds a new fixture for each test, so the work folder is shared between the
// rounds of one test but not between tests.
class SaveSwapTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the test body at once; clearing here keeps a fault still armed at that
  // point from striking in the next test.
  void TearDown() override { ClearFileFaults(); }
  // Adds files beside those already in the folder and removes none, so a test that needs an exact
  // state must empty "save" first. An empty tree writes nothing, not even the folder.
  void WriteTree(const std::string& folder, const Tree& tree) const {
    for (const auto& [name, bytes] : tree) dir.Write(folder + "/" + name, bytes);
  }
  // The default folder is the current save of data set 1, the number the tests pass to the
  // engine's functions.
  Tree Save(const std::string& folder = "save/Default1") const { return FilesUnder(dir.Path(folder)); }
  // The result is compared as an ordered list, so expected names stand in byte order: "Default1"
  // before "abc", since capitals sort first.
  std::vector<std::string> Entries() const { return savefiles::EntriesOf(dir.Path("save")); }

  WorkFolder dir;
  ConsoleCapture capture;
};

TEST_F(SaveSwapTest, ANewSaveIsSwappedInWholeOrTheCurrentOneStays) {
  // The new save holds what was written; the rest comes from the current save, less what the save removed
  // and a saver's leftover temporary.
  Tree complete = kOldSave;
  // Two files are replaced and one is dropped, so version.dat and map1.dat can reach the finished
  // save only by being carried over from the current one.
  complete["save.dat"] = "new state\n";
  complete["pc.dat"] = "new hero\n";
  complete.erase("qmstack1.dat");
  struct Fault {
    FileFault kind;
    // Counted from one: rename 1 moves the current save aside and rename 2 gives the new save its
    // name. When the second fails, the first has to be undone for the old save to be found again.
    int nth;
  };
  struct Case {
    const char* what;
    // A list, because one step may need two failures: a refused link alone is made good by a copy,
    // so the carry over fails only when link 1 and copy 1 are both refused.
    std::vector<Fault> faults;
    bool saved;
  } cases[] = {
      {"no failure", {}, true},
      {"a refused link falls back to a copy", {{FileFault::kLink, 1}}, true},
      {"link and copy refused", {{FileFault::kLink, 1}, {FileFault::kCopy, 1}}, false},
      {"current to old", {{FileFault::kRename, 1}}, false},
      {"new to current", {{FileFault::kRename, 2}}, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path("save"));
    WriteTree("save/Default1", kOldSave);
    dir.Write("save/Default1/map1.dat.tmp", "a saver's leftover");
    // Taken with the leftover map1.dat.tmp in place: a failed save must not even tidy the current
    // folder, while a successful one leaves that file behind.
    const Tree before = Save();
    std::string folder;
    ASSERT_EQ(BeginNewSave(1, &folder), 1) << c.what;
    // The engine hands out its path with a backslash, while the test's own paths use forward
    // slashes for the same folder.
    EXPECT_EQ(folder, "save\\Default1-new.tmp");
    dir.Write("save/Default1-new.tmp/save.dat", "new state\n");
    dir.Write("save/Default1-new.tmp/pc.dat", "new hero\n");
    for (const Fault& f : c.faults) SetFileFault(f.kind, f.nth);
    // The removed file is named in capitals though it is qmstack1.dat on disk, so the match has to
    // ignore case.
    EXPECT_EQ(FinishNewSave(1, {"QMSTACK1.dat"}), c.saved ? 1 : 0) << c.what;
    ClearFileFaults();
    EXPECT_EQ(Save(), c.saved ? complete : before) << c.what;
    EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"}) << c.what;
  }
}

TEST_F(SaveSwapTest, AFirstSaveTakesTheNameAloneAndAnAbandonedOneLeavesNothing) {
  std::string folder;
  ASSERT_EQ(BeginNewSave(1, &folder), 1);
  dir.Write("save/Default1-new.tmp/pc.dat", "hero\n");
  // With no current save there is nothing to move aside or carry over, and the result is exactly
  // the one file written.
  ASSERT_EQ(FinishNewSave(1, {}), 1);
  EXPECT_EQ(Save(), (Tree{{"pc.dat", "hero\n"}}));
  ASSERT_EQ(BeginNewSave(1, &folder), 1);
  dir.Write("save/Default1-new.tmp/pc.dat", "cut");
  // Takes the place of FinishNewSave after a failed write: the cut pc.dat goes with its working
  // folder and the save finished above stays.
  AbandonNewSave(1);
  EXPECT_EQ(Save(), (Tree{{"pc.dat", "hero\n"}}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"});
}

TEST_F(SaveSwapTest, ANamedSaveReplacesItsTargetWholeOrNotAtAll) {
  Tree current = kOldSave;
  // Makes the current save differ from kOldSave, which the target folder starts with; were they
  // equal, a named save that did nothing would pass.
  current["save.dat"] = "current\n";
  struct Fault {
    FileFault kind;
    int nth;
  };
  struct Case {
    const char* what;
    int combined;
    // kCount with 0 stands for no failure. Copy 3 strikes when part of the five files has already
    // been copied, so a half made copy must not reach the target.
    Fault fault;
    bool saved;
  } cases[] = {
      {"folder", 0, {FileFault::kCount, 0}, true},
      {"folder: a copy", 0, {FileFault::kCopy, 3}, false},
      {"folder: target to old", 0, {FileFault::kRename, 1}, false},
      {"folder: copy to target", 0, {FileFault::kRename, 2}, false},
      {"combined", 1, {FileFault::kCount, 0}, true},
      {"combined: a write", 1, {FileFault::kWrite, 2}, false},
      {"combined: the flush", 1, {FileFault::kFlush, 1}, false},
      {"combined: the rename", 1, {FileFault::kRename, 1}, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path("save"));
    WriteTree("save/Default1", current);
    // The archive the target must become, made apart from the save folder.
    ASSERT_EQ(CFCombineDirFiles("save/Default1", "expected.cf"), 1);
    const std::string target = c.combined ? "save/abc.cf" : "save/abc";
    if (c.combined) {
      dir.Write(target, "old archive");
    } else {
      WriteTree(target, kOldSave);
    }
    // Covers the whole save folder rather than the target alone, so a working file left by a
    // failed save also breaks the comparison.
    const Tree before = FilesUnder(dir.Path("save"));
    // Armed after expected.cf is made, because CFCombineDirFiles writes through the same faulted
    // operations and would otherwise use up the count.
    SetFileFault(c.fault.kind, c.fault.nth);
    EXPECT_EQ(WriteNamedSave(1, c.combined ? "save\\abc.cf" : "save\\abc", c.combined), c.saved ? 1 : 0) << c.what;
    ClearFileFaults();
    if (!c.saved) {
      EXPECT_EQ(FilesUnder(dir.Path("save")), before) << c.what;
    } else if (c.combined) {
      EXPECT_EQ(dir.Read(target), dir.Read("expected.cf")) << c.what;
    } else {
      EXPECT_EQ(Save("save/abc"), current) << c.what;
    }
    EXPECT_EQ(Save(), current) << c.what;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", c.combined ? "abc.cf" : "abc"})) << c.what;
  }
}

// What survives depends on which names exist. A folder under the real name wins over its working
// folders. Without it, old plus new gives new, since the current save is moved aside only once the
// new one is complete; old plus stage gives old; new alone is an unfinished game and is deleted. A
// named save's backup standing alone gets its name back.
TEST_F(SaveSwapTest, RecoveryAfterAStoppedSwapLeavesOneCompleteSave) {
  const Tree oldSave = {{"pc.dat", "old\n"}};
  const Tree newSave = {{"pc.dat", "new\n"}, {"save.dat", "state\n"}};
  const Tree part = {{"save.dat", "cut"}};
  struct Entry {
    const char* folder;
    const Tree* tree;
  };
  struct Case {
    const char* what;
    std::vector<Entry> before;
    // Must list the folders in the order Entries() returns them, and must include Default1 for the
    // cases that get one added below.
    std::vector<Entry> after;
  } cases[] = {
      {"new save being written", {{"Default1", &oldSave}, {"Default1-new.tmp", &part}}, {{"Default1", &oldSave}}},
      {"current moved aside", {{"Default1-old.tmp", &oldSave}, {"Default1-new.tmp", &newSave}},
       {{"Default1", &newSave}}},
      {"old not yet deleted", {{"Default1", &newSave}, {"Default1-old.tmp", &oldSave}}, {{"Default1", &newSave}}},
      {"staged load committed halfway", {{"Default1-old.tmp", &oldSave}, {"Default1-stage.tmp", &newSave}},
       {{"Default1", &oldSave}}},
      // A staged load stopped at each of its other steps; a failed load's putting back passes through the
      // same states in reverse.
      {"staged load unpacked, not yet committed", {{"Default1", &oldSave}, {"Default1-stage.tmp", &newSave}},
       {{"Default1", &oldSave}}},
      {"staged load committed, its backup kept", {{"Default1", &newSave}, {"Default1-old.tmp", &oldSave}},
       {{"Default1", &newSave}}},
      {"staged load committed, a stale new save beside",
       {{"Default1", &newSave}, {"Default1-old.tmp", &oldSave}, {"Default1-new.tmp", &part}},
       {{"Default1", &newSave}}},
      {"unfinished new game", {{"Default1-new.tmp", &newSave}}, {}},
      {"stale working folders", {{"Default1", &oldSave}, {"Default1-stage.tmp", &part}, {"Default1-new.tmp", &part}},
       {{"Default1", &oldSave}}},
      {"named: copy being made", {{"abc", &oldSave}, {"abc.tmp", &part}}, {{"Default1", &oldSave}, {"abc", &oldSave}}},
      {"named: target moved aside", {{"abc.old.tmp", &oldSave}, {"abc.new.tmp", &newSave}},
       {{"Default1", &oldSave}, {"abc", &newSave}}},
      {"named: old not yet deleted", {{"abc", &newSave}, {"abc.old.tmp", &oldSave}},
       {{"Default1", &oldSave}, {"abc", &newSave}}},
      {"named: old alone", {{"abc.old.tmp", &oldSave}}, {{"Default1", &oldSave}, {"abc", &oldSave}}},
      {"another data set's working folder stays", {{"Default2-new.tmp", &part}},
       {{"Default1", &oldSave}, {"Default2-new.tmp", &part}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.Path("save"));
    dir.MakeDir("save");
    // The label steers the setup: a case whose text starts with "named" or "another" also gets a
    // current save, so rewording a label can change what is tested.
    const bool named = std::string(c.what).rfind("named", 0) == 0 || std::string(c.what).rfind("another", 0) == 0;
    if (named) WriteTree("save/Default1", oldSave);
    for (const Entry& e : c.before) WriteTree(std::string("save/") + e.folder, *e.tree);
    EXPECT_EQ(RecoverSaveFolders(1), 1) << c.what;
    // Stays empty for the unfinished new game, where recovery still reports success and no entry
    // may remain.
    std::vector<std::string> expected;
    for (const Entry& e : c.after) {
      expected.push_back(e.folder);
      EXPECT_EQ(Save(std::string("save/") + e.folder), *e.tree) << c.what << ": " << e.folder;
    }
    EXPECT_EQ(Entries(), expected) << c.what;
  }
  // A combined save's working file goes; the save beside it stays.
  fs::remove_all(dir.Path("save"));
  dir.Write("save/abc.cf", "archive");
  dir.Write("save/abc.cf.tmp", "cut");
  // Has no lone.cf beside it and is deleted all the same: unlike a folder's ".new.tmp", an
  // archive's working file is never given the real name.
  dir.Write("save/lone.cf.tmp", "cut");
  EXPECT_EQ(RecoverSaveFolders(1), 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{"abc.cf"});
}

TEST_F(SaveSwapTest, AStagedLoadKeepsTheOldSaveUntilTheGameHasLoaded) {
  const Tree staged = {{"pc.dat", "loaded\n"}};
  // The order matters: the round with 0 comes last and puts kOldSave back as Default1, which the
  // failed commit after the loop starts from.
  for (int loaded : {1, 0}) {
    fs::remove_all(dir.Path("save"));
    WriteTree("save/Default1", kOldSave);
    WriteTree("save/Default1-stage.tmp", staged);
    ASSERT_EQ(CommitStagedSaveMode(1, StagedCommit::kKeepOld), 1);
    EXPECT_EQ(Save(), staged);
    EXPECT_EQ(Save("save/Default1-kept.tmp"), kOldSave);
    // Settles the kept save: 1 deletes it and the staged files stay, 0 puts it back over them.
    // Either way the name Default1-kept.tmp is free for the next commit.
    ASSERT_EQ(FinishStagedLoad(1, loaded), 1);
    EXPECT_EQ(Save(), loaded ? staged : kOldSave) << loaded;
    EXPECT_EQ(Entries(), std::vector<std::string>{"Default1"}) << loaded;
  }
  // The commit's own failure puts the current save back.
  WriteTree("save/Default1-stage.tmp", staged);
  // Rename 1 has moved the current save aside when rename 2, from stage to current, fails, so the
  // commit must move the old one back.
  SetFileFault(FileFault::kRename, 2);
  EXPECT_EQ(CommitStagedSave(1), 0);
  ClearFileFaults();
  EXPECT_EQ(Save(), kOldSave);
  // The failed commit leaves the staged folder where it was; recovery treats such a folder beside
  // a current save as stale and deletes it.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default1", "Default1-stage.tmp"}));
}

}  // namespace

// The saved state of a trigger list: its file form, the round trip, damaged files that change nothing, and
// saves that fail or are skipped.
#include "data/trigger_save.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "data/trigger_test_folder.h"

namespace {

// Four triggers on a 6 x 4 map: 2 done from the data file, 3 to be removed.
const char* const kListFile =
    "LIST: 4\nT: 1\nP: 0 0\nT: 2\nDONE\nP: 1 0 2 0\nT: 3\nREMOVE\nT: 7\nP: 5 3\n";
const char* const kFailed = "ERROR (LoadSavedTriggerList): Trigger load of save file failed\n";

class TriggerSaveTest : public TriggerFileTest {
 protected:
  void SetUp() override {
    dir_.MakeDir("save/Default1");
    ASSERT_EQ(qmap_.SetupQMap(6, 4, 16), 1);
    std::string printed;
    list_ = Load(kListFile, &qmap_, nullptr, &printed);
    ASSERT_TRUE(list_);
    ASSERT_EQ(printed, "");
  }

  // Applies text as the saved state of list 1; what was printed lands in *printed.
  int Apply(const std::string& text, std::string* printed) {
    dir_.Write("save/Default1/trigsave1.dat", text);
    ConsoleCapture capture;
    const int result = LoadSavedTriggerList(1, 1, list_.get(), &qmap_);
    *printed = capture.Take();
    return result;
  }

  int Save(const char* folder, std::string* printed) {
    ConsoleCapture capture;
    const int result = SaveTriggerListToFolder(folder, 1, list_.get(), &qmap_);
    *printed = capture.Take();
    return result;
  }

  CQMap qmap_;
  CTriggerListPtr list_;
};

TEST_F(TriggerSaveTest, DoneRemoveAndPositionsComeBackFromTheSave) {
  GetTriggerByID(list_.get(), 1)->flags |= kTriggerFlagDone;
  GetTriggerByID(list_.get(), 7)->flags |= kTriggerFlagRemove;
  qmap_.SetQMapTriggers(0, 0, 0, -1, -1);
  qmap_.SetQMapTriggers(3, 4, 1, -1, -1);
  const std::string triggers = DescribeTriggers(list_.get());
  const std::string cells = DescribeCells(qmap_);

  ConsoleCapture capture;
  ASSERT_EQ(SaveTriggerList(1, 1, list_.get(), &qmap_), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(dir_.Read("save/Default1/trigsave1.dat"),
            "VORANTHIELKOSS DATA V1\n\nTRIGGERS: 4\nT: 0 1 1\nT: 1 2 1\nT: 2 3 0\nREMOVE\nT: 3 7 0\nREMOVE\n\n"
            "POSITIONS: 6 4\nP: 1 0 2\nP: 2 0 2\nP: 4 1 3\nP: 5 3 7\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("save/Default1/trigsave1.dat.tmp")));

  // A fresh load of the data file, then the saved state.
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(6, 4, 16), 1);
  std::string printed;
  CTriggerListPtr list = Load(kListFile, &qmap, nullptr, &printed);
  ASSERT_TRUE(list);
  EXPECT_EQ(LoadSavedTriggerList(1, 1, list.get(), &qmap), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(DescribeTriggers(list.get()), triggers);
  EXPECT_EQ(DescribeCells(qmap), cells);

  // Any folder takes a save, and gives it back.
  dir_.MakeDir("save/Stage");
  ASSERT_EQ(Save("save/Stage", &printed), 1);
  EXPECT_EQ(dir_.Read("save/Stage/trigsave1.dat"), dir_.Read("save/Default1/trigsave1.dat"));
  qmap.ClearQMapTriggers();
  EXPECT_EQ(LoadSavedTriggerListFromFolder("save/Stage", 1, list.get(), &qmap), 1);
  EXPECT_EQ(DescribeCells(qmap), cells);
}

TEST_F(TriggerSaveTest, ASavedStateWithoutPositionsClearsEveryCellAndKeepsDataFileMarks) {
  std::string printed;
  // Flags are only ever set: the data file's DONE on trigger 2 survives a saved 0.
  EXPECT_EQ(Apply("TRIGGERS: 4\nT: 1 2 0\nT: 3 7 1\n\nPOSITIONS: 6 4\n", &printed), 1);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(DescribeCells(qmap_), "");
  EXPECT_EQ(DescribeTriggers(list_.get()), "1 | 2 flags=3 | 3 flags=4 | 7 flags=2");
}

// Each file is damaged after lines that would change flags or cells: nothing of it may be applied.
TEST_F(TriggerSaveTest, ADamagedSavedStateLeavesFlagsAndCellsAsTheyWere) {
  const std::string good = "T: 0 1 1\nT: 3 7 1\nREMOVE\n";
  const std::string positions = "POSITIONS: 6 4\nP: 3 3 1\n";
  struct Case {
    std::string text;
    const char* printed;
  };
  const Case cases[] = {
      {"TRIGGERS: 5\n" + good + positions,
       "ERROR (LoadSavedTriggerList): Size 5 of saved list mismatch, 4 expected\n"},
      {"TRIGGERS:\n" + good + positions, ""},
      {good + positions, ""},
      {"TRIGGERS: 4\n" + good + "T: 1 9 1\n" + positions, ""},
      {"TRIGGERS: 4\n" + good + "T: 4 1 1\n" + positions, ""},
      {"TRIGGERS: 4\n" + good + "T: -1 0 1\n" + positions, ""},
      {"TRIGGERS: 4\n" + good + "T: 1 2\n" + positions, ""},
      {"TRIGGERS: 4\nREMOVE\n" + good + positions, ""},
      {"TRIGGERS: 4\n" + good, ""},
      {"TRIGGERS: 4\n" + good + "POSITIONS: 6\nP: 3 3 1\n", ""},
      {"TRIGGERS: 4\n" + good + positions + "P: 6 0 1\n", ""},
      {"TRIGGERS: 4\n" + good + positions + "P: 0 -1 1\n", ""},
      {"TRIGGERS: 4\n" + good + positions + "P: 1 1\n", ""},
  };
  const std::string triggers = DescribeTriggers(list_.get());
  const std::string cells = DescribeCells(qmap_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_EQ(Apply(c.text, &printed), 0);
    EXPECT_EQ(printed, std::string(c.printed) + kFailed);
    EXPECT_EQ(DescribeTriggers(list_.get()), triggers);
    EXPECT_EQ(DescribeCells(qmap_), cells);
  }
}

TEST_F(TriggerSaveTest, NoNumberOrNoFileIsNothingToApply) {
  const std::string cells = DescribeCells(qmap_);
  ConsoleCapture capture;
  EXPECT_EQ(LoadSavedTriggerList(1, 1, list_.get(), &qmap_), 1);
  EXPECT_EQ(LoadSavedTriggerList(1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(DescribeCells(qmap_), cells);
  EXPECT_EQ(LoadSavedTriggerList(1, 1, nullptr, &qmap_), 0);
  EXPECT_EQ(LoadSavedTriggerList(1, 1, list_.get(), nullptr), 0);
  EXPECT_EQ(capture.Take(), std::string(kFailed) + kFailed);
}

// A map whose list failed to load has no state to write: the save of the rest of the game goes on, and the
// file from before stays.
TEST_F(TriggerSaveTest, AListThatFailedToLoadKeepsItsSavedFile) {
  dir_.Write("save/Default1/trigsave3.dat", "kept");
  ConsoleCapture capture;
  EXPECT_EQ(SaveTriggerList(1, 3, nullptr, &qmap_), 1);
  EXPECT_EQ(capture.Take(), "WARNING (SaveTriggerList): Trigger list 3 is not loaded; its saved state is kept\n");
  EXPECT_EQ(dir_.Read("save/Default1/trigsave3.dat"), "kept");
  EXPECT_EQ(SaveTriggerList(1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(SaveTriggerList(1, 3, list_.get(), nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveTriggerList): Missing quality map\n");
}

// Lets the process write files of at most limit bytes while it lives; a longer write fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old_;
    now.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(TriggerSaveTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  std::string printed;
  EXPECT_EQ(Save("save/Missing", &printed), 0);
  EXPECT_EQ(printed, "ERROR (SaveTriggerList): Could not open file: save/Missing\\trigsave1.dat\n");

  dir_.Write("save/Default1/trigsave1.dat", "old");
  {
    FileSizeLimit limit(16);
    EXPECT_EQ(Save("save/Default1", &printed), 0);
  }
  EXPECT_EQ(printed, "ERROR (SaveTriggerList): Could not write file: save/Default1\\trigsave1.dat\n");
  EXPECT_EQ(dir_.Read("save/Default1/trigsave1.dat"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("save/Default1/trigsave1.dat.tmp")));

  // A folder in the file's place cannot be replaced.
  dir_.Write("save/Blocked/trigsave1.dat/inside", "x");
  EXPECT_EQ(Save("save/Blocked", &printed), 0);
  EXPECT_EQ(printed, "ERROR (SaveTriggerList): Could not replace file: save/Blocked\\trigsave1.dat\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("save/Blocked/trigsave1.dat.tmp")));
}

}  // namespace

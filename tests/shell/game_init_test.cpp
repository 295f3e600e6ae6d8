// Game initialisation: what a data set's files make, failures that undo everything, and freeing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/cell_array.h"
#include "graphics/first_person_display.h"
#include "graphics/overhead_display.h"
#include "graphics/picture_display.h"
#include "shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs InitGame and FreeGame on the sample data and checks which displays, sets, key maps and
// timer exist afterwards. A test arranges its case before InitGame by changing files in DATA1,
// setting scales, or choosing what the game returns through gameResults. The game's calls are then
// read from gameLog and the printed lines through Saw. Errors fall into two kinds: some end
// InitGame with 0 and the game freed, others only leave out a key map, the first-person display or
// the view map.
class GameInitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartWithSampleData();
  }
  // A tile-set file of the prefix with one frame of the given size.
  void WriteSet(const std::string& prefix, int size) {
    // With prefix VM this makes DATA1/VMTILESET.dat and DATA1/VM1.til. The size goes into the FS
    // line and into the saved frame, so that the two agree.
    dir.Write("DATA1/" + prefix + "TILESET.dat", "FS: 1 " + std::to_string(size) + " " + std::to_string(size) +
                                                     " 4 4\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1 ; UNBLOCKED LAND 0 \"x\"\n");
    CBArray frame;
    ASSERT_EQ(frame.Create(size, size, 4), 1);
    ASSERT_EQ(frame.Save(dir.Path("DATA1/" + prefix + "1.til").c_str()), 1);
  }
  bool Logged(const std::string& call) const {
    for (const std::string& line : gameLog) {
      if (line == call) return true;
    }
    return false;
  }
};

TEST_F(GameInitTest, TheSampleScenarioInitialisesWithFirstPersonButNoViewMap) {
  ASSERT_EQ(ui->InitGame(), 1);
  EXPECT_NE(ui->game, nullptr);
  EXPECT_NE(ui->ohDisplay, nullptr);
  EXPECT_NE(ui->sidebar, nullptr);
  EXPECT_NE(ui->picture, nullptr);
  EXPECT_NE(ui->fpDisplay, nullptr);
  // The sample alone gives no view map; that is no error, and InitGame still returns 1.
  EXPECT_EQ(ui->viewMap, nullptr);
  EXPECT_TRUE(Headless().HasTimer(GetMainWindow(), 1));
  EXPECT_TRUE(Logged("InitScenario(1)"));
  EXPECT_TRUE(Logged("SetTextDisplays"));
  EXPECT_TRUE(Logged("SetPictureDisplay"));
  EXPECT_TRUE(Logged("SetFPDisplay"));
  EXPECT_FALSE(Logged("SetViewMapDisplay"));
  EXPECT_FALSE(Saw("Could not create FP engine"));
  EXPECT_TRUE(Saw("Initializing game ... Done"));
  // The sample's key map is read.
  EXPECT_NE(ui->overrideKeyMap, nullptr);
  // A second call only clears the main text display.
  gameLog.clear();
  EXPECT_EQ(ui->InitGame(), 1);
  EXPECT_TRUE(gameLog.empty());
}

TEST_F(GameInitTest, FreeingTakesEverythingButThePictureDown) {
  ASSERT_EQ(ui->InitGame(), 1);
  ui->FreeGame();
  EXPECT_EQ(ui->game, nullptr);
  EXPECT_EQ(ui->ohDisplay, nullptr);
  EXPECT_EQ(ui->sidebar, nullptr);
  EXPECT_EQ(ui->frameSet, nullptr);
  EXPECT_EQ(ui->tileSet, nullptr);
  EXPECT_EQ(ui->overrideKeyMap, nullptr);
  EXPECT_EQ(ui->unusedKeyMap, nullptr);
  EXPECT_NE(ui->picture, nullptr);
  EXPECT_FALSE(Headless().HasTimer(GetMainWindow(), 1));
  ui->FreeGame();
  EXPECT_EQ(ui->game, nullptr);
  // Without "keymap.dat" both maps stay empty.
  fs::remove(dir.Path("DATA1/keymap.dat"));
  ASSERT_EQ(ui->InitGame(), 1);
  EXPECT_EQ(ui->overrideKeyMap, nullptr);
  EXPECT_EQ(ui->unusedKeyMap, nullptr);
}

TEST_F(GameInitTest, TheOtherScalesFollowScaleUnlessGiven) {
  ui->scale = 3;
  // A scale of 0 counts as not given: fpScale takes 3 from scale, while the 2 in vmScale is kept.
  ui->fpScale = 0;
  ui->vmScale = 2;
  ASSERT_EQ(ui->InitGame(), 1);
  EXPECT_EQ(ui->fpScale, 3);
  EXPECT_EQ(ui->vmScale, 2);
}

TEST_F(GameInitTest, AFailureFreesEverythingAndReturnsToTheFullScreenDisplay) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* printed;
  } cases[] = {
      {"key map", [this] { dir.Write("DATA1/keymap.dat", "LIST: 1\n1 PASS\n2 PASS\n"); }, "ERROR (LoadKeymap): Failed"},
      {"timer", [this] { Headless().FailNext(plat::Failure::SetTimer); }, "ERROR: Failed to set game"},
      {"scenario", [this] { gameResults = {{"InitScenario", 0}}; }, "Initializing game ... ERROR: Failed to"},
      {"sets", [this] { fs::remove(dir.Path("DATA1/TILESET.dat")); }, "ERROR: Failed to create frame"},
  };
  // The rows run in order on one fixture and their changes stay: the broken key map is still on
  // disk for the later rows, and InitScenario is still set to return 0 in the last.
  for (const Case& c : cases) {
    c.arrange();
    // Answers the wait that follows a fatal error. It has to be queued first, because InitGame
    // does not return until a key has come.
    Headless().PushKey(plat::VK_SPACE);
    int result = ui->InitGame();
    // A bad key map is not fatal: the game plays without it.
    if (std::string(c.name) == "key map") {
      // No key for a wait was needed.
      InputKey();
      EXPECT_EQ(result, 1);
      EXPECT_EQ(ui->unusedKeyMap, nullptr);
      EXPECT_TRUE(Saw(c.printed));
      ui->FreeGame();
      continue;
    }
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_TRUE(Saw(c.printed)) << c.name;
    EXPECT_EQ(ui->game, nullptr) << c.name;
    EXPECT_EQ(ui->ohDisplay, nullptr) << c.name;
    EXPECT_EQ(GetCurrentTextDisplay(), ui->fsText.get()) << c.name;
    EXPECT_FALSE(Headless().HasTimer(GetMainWindow(), 1)) << c.name;
    ASSERT_FALSE(Headless().Starved()) << c.name;
  }
}

TEST_F(GameInitTest, ScalesNoWindowCanShowAreRefused) {
  constexpr int kHuge = 2147483647;
  // Without this set no row would make a view map, and the third would show nothing about vmScale.
  WriteSet("VM", 8);
  struct Case {
    int scale, fpScale, vmScale;
    const char* printed;
    bool initialised, firstPerson, viewMap;
  } cases[] = {
      {kHuge, 0, 0, "ERROR (MapAreaSize):", false, false, false},
      {1, kHuge, 1, "ERROR (CreateFPEngine): A view", true, false, true},
      {1, 1, kHuge, "ERROR (CreateViewMap): The view map", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    // All three are set in each round because InitGame replaces an fpScale of 0 by the main scale,
    // which would carry over.
    ui->scale = c.scale;
    ui->fpScale = c.fpScale;
    ui->vmScale = c.vmScale;
    // Only the refused map area is fatal and waits for a key; a key pushed for the other rows
    // would stay in the queue.
    if (!c.initialised) Headless().PushKey(plat::VK_SPACE);
    EXPECT_EQ(ui->InitGame(), c.initialised ? 1 : 0);
    EXPECT_TRUE(Saw(c.printed));
    EXPECT_EQ(ui->fpDisplay != nullptr, c.firstPerson);
    EXPECT_EQ(ui->viewMap != nullptr, c.viewMap);
    EXPECT_FALSE(Headless().Starved());
    ui->FreeGame();
  }
}

TEST_F(GameInitTest, TheViewMapGetsItsAlternateGrid) {
  // The alternate set may differ in frame size, 16 against 8. The game gets it by
  // SetViewMapAltFrames, apart from the view map itself.
  WriteSet("VM", 8);
  WriteSet("VMA", 16);
  ASSERT_EQ(ui->InitGame(), 1);
  ASSERT_NE(ui->viewMap, nullptr);
  EXPECT_NE(ui->vmaTileSet, nullptr);
  EXPECT_NE(ui->vmaFrameSet, nullptr);
  bool told = false;
  for (const std::string& line : gameLog) told = told || line == "SetViewMapDisplay";
  EXPECT_TRUE(told);
  EXPECT_TRUE(madeGame->Called("SetViewMapAltFrames"));
}

TEST_F(GameInitTest, AViewMapTheGameRefusesIsFreedAtOnce) {
  WriteSet("VM", 8);
  // The game's refusal costs the view map and its tile set, not the whole initialisation.
  gameResults = {{"SetViewMapDisplay", 0}};
  ASSERT_EQ(ui->InitGame(), 1);
  EXPECT_EQ(ui->viewMap, nullptr);
  EXPECT_EQ(ui->vmTileSet, nullptr);
  // A timer tick in view-map mode finds nothing to animate.
  ui->uiControl->mode = kModeViewMap;
  std::int32_t slot = 0;
  EXPECT_EQ(ui->HandleMessage(GetMainWindow(), plat::WM_TIMER, 1, 0, &slot), 1);
}

}  // namespace

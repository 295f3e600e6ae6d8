// Tests of the output commands: the composite message's values and options, sounds by name and mode, and tiles
// drawn onto the overhead display's screen cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/cspell_list.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "framework/sound_test_files.h"
#include "framework/wave_sound.h"
#include "graphics/sound_set.h"
#include "script_commands/script_command_fixture.h"

namespace {

using commandtest::CommandTest;
using worldtest::kGrass;

constexpr std::uint16_t kCurrencyID = 3;
constexpr std::uint16_t kGemID = 5;

class MessageCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Charisma 12 and intelligence 8 with a modifier of 10 make the price factor 0.9.
    pc = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(pc), 1);
    game.activeChar = pc;
    pc->attributes[3] = 8;
    pc->attributes[5] = 12;
    game.pcAttribMod = 10;
    pc->figure->def->name.Set("Hero");
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    AddItemDef(kCurrencyID, kGrass)->kind = kItemTypeCurrency;
    AddItemDef(kGemID, kGrass);
    pc->inventory->itemDefs = game.itemDefs.get();
    pc->inventory->GetCreateItem(kCurrencyID)->quantity = 250;
    pc->inventory->GetCreateItem(kGemID)->quantity = 7;

    game.spellList = std::make_unique<CGCSpellList>();
    ASSERT_EQ(game.spellList->spells.Init(4), 1);
    auto* spell = new CGCSpell;
    spell->name.Set("Spark");
    spell->spCost = 5;
    game.spellList->spells.SetAt(3, spell);

    AddCreatureDef(1, kGrass)->name.Set("Miller");
    game.currentCreature = AddCreature(1, 1, 2, 2);
    game.currentCreature->credit = 40;
    game.partyFacing = 2;
    game.targetX = 6;
    game.targetY = 7;
    game.targetNumber = 99;
    game.scriptFlag = 4;
  }

  CGPC* pc = nullptr;
};

// Lines a program may refer to: two Def lines and one plain line.
constexpr const char* kReferencedLines = "12 Def twelve\n4464 Def wide\n20 Sound one two\n";

// Each line prints its texts and values in place, with nothing between them and no line end of its own.
TEST_F(MessageCommandsTest, CMessagePrintsTextsAndValuesInPlace) {
  struct Case {
    const char* args;
    const char* printed;
  };
  const Case cases[] = {
      {"Hello World", "HelloWorld"},
      {"Hello -NL", "Hello\n"},
      {"-PRICE 10", "9"},
      {"-SELLPRICE 10", "11"},
      {"-SPCOST 3*100", "244"},
      {"-SPCOST 3", "5"},
      {"-SPCOST 3x100", "5"},
      {"-SPCOST 9*2", "0"},
      {"a -SHM NEUSE b", "aNo effectb"},
      {"a -SHM OTHER -NL b", "a"},
      {"-X", "-X"},
      {"-pcname", "-pcname"},
      {"a -PARTYONLY b", "a"},
      {"%s%n%d", "%s%n%d"},
      {"-PCNAME -CURRENCY", "Hero250"},
      {"-ICOUNT 5 / -ICOUNT 4", "7/0"},
      {"-ICOUNT TARGET", "0"},
      {"-CREDIT -CREATURE", "40Miller"},
      {"-DIR", "SOUTH"},
      {"-TARGETX , -TARGETY , -TARGETNUMBER , -SFLAG", "6,7,99,4"},
      {"-SPELLNAME 3 -SPELLNAME 2 .", "Spark."},
      {"-DEF 12abc -DEF 70000", "twelvewide"},
      {"-DEFARGS 20", "one two"},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Run(std::string("CM ") + c.args, &result, kReferencedLines), std::string(c.printed) + "after\n")
        << c.args;
    EXPECT_EQ(result, 1) << c.args;
    EXPECT_EQ(engine.endState, kScriptNorm) << c.args;
  }
}

TEST_F(MessageCommandsTest, CMessageOnADifferentGameState) {
  // A party list lets -PARTYONLY pass; an iterator in the target slot is no item.
  game.party.reset(new CVPList);
  game.scriptTarget.Own(std::make_unique<CCircleIterator>());
  EXPECT_EQ(Run("CMessage a -PARTYONLY b -ICOUNT TARGET"), "ab0after\n");
  // While a party list exists the game owns the active character only through it.
  game.party.reset();
  CGItemObj* held = AddItem(1, kGemID, 0, 0);
  held->quantity = 12;
  game.scriptTarget.SetItem(held);
  EXPECT_EQ(Run("CM -ICOUNT TARGET"), "12after\n");
  // Without an active character or current creature the values are 0 or nothing.
  game.currentCreature = nullptr;
  game.activeChar = nullptr;
  EXPECT_EQ(Run("CM [ -PCNAME -CURRENCY -CREDIT -CREATURE -ICOUNT 5 ]"), "[000]after\n");
  game.activeChar = pc;
}

// A failing option stops the run after what was printed before it; the line after never runs.
TEST_F(MessageCommandsTest, CMessageFailuresTakeTheErrorExit) {
  struct Case {
    const char* args;
    const char* printed;
  };
  const Case cases[] = {
      {"", "SCRIPT ERROR (CMessage): Argument underrun"},
      {"before -PRICE", "beforeSCRIPT ERROR (CMessage -PRICE): Argument underrun"},
      {"-SELLPRICE", "SCRIPT ERROR (CMessage -SELLPRICE): Argument underrun"},
      {"-SPCOST", "SCRIPT ERROR (CMessage -SPCOST): Argument underrun"},
      {"-ICOUNT", "SCRIPT ERROR (CMessage -ICOUNT): Argument underrun"},
      {"-SHM", "SCRIPT ERROR (CMessage -SHM): Argument underrun"},
      {"-DEF", "SCRIPT ERROR (CMessage -DEF): Argument underrun"},
      {"-DEFARGS", "SCRIPT ERROR (CMessage -DEF): Argument underrun"},
      {"-SPELLNAME", "SCRIPT ERROR (CMessage -SPNAME): Argument underrun"},
      {"-PRICE 0", "SCRIPT ERROR (CMessage -PRICE): Invalid cost 0"},
      {"-SELLPRICE -4", "SCRIPT ERROR (CMessage -SELLPRICE): Invalid cost -4"},
      {"-DEF 30", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 30"},
      {"-DEF 20", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 20"},
      {"-DEFARGS 30", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 30"},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Run(std::string("CM ") + c.args, &result, kReferencedLines),
              std::string(c.printed) + "\nSCRIPT ERROR: Line 0\n")
        << c.args;
    EXPECT_EQ(result, 0) << c.args;
    EXPECT_EQ(engine.endState, kScriptError) << c.args;
  }
}

// Prices are clamped to 32 bits before they are cut: a factor near 0 cannot overflow the selling price.
TEST_F(MessageCommandsTest, PricesStayWithin32Bits) {
  pc->attributes[3] = 200;
  pc->attributes[5] = 200;
  game.pcAttribMod = 0;  // factor 1 - 200 x 0.005 = 0
  EXPECT_EQ(Run("CM -SELLPRICE 10 , -PRICE 2147483647"), "2147483647,0after\n");
  game.pcAttribMod = -200;  // factor 1 - 0 x 0.005 = 1
  EXPECT_EQ(Run("CM -PRICE 2147483647"), "2147483647after\n");
}

class SoundCommandTest : public MessageCommandsTest {
 protected:
  void SetUp() override {
    MessageCommandsTest::SetUp();
    for (int id = 1; id <= 3; ++id) WriteRampWave(dir, std::to_string(id) + ".wav", 220, id * 1000);
    dir.Write("SSET.dat", "SS: 4\nS: 1 3\n");
    game.soundSet.reset(LoadCreateSoundSet(dir.Path().c_str(), "SSET.dat"));
    ASSERT_NE(game.soundSet.get(), nullptr);
  }
  // Which of sounds 1 to 3 have a play queued, as digits.
  std::string Queued() {
    std::string queued;
    for (std::uint16_t id = 1; id <= 3; ++id) {
      CWaveSound* sound = GetSoundByID(game.soundSet.get(), id);
      if (sound && sound->CountBuffers() > 0) queued += std::to_string(id);
    }
    return queued;
  }

  TempDir dir;
};

TEST_F(SoundCommandTest, TheSoundIsANumberOrANameAndTheModeAnOption) {
  struct Case {
    const char* line;
    const char* queued;
  };
  const Case cases[] = {
      {"Sound STEP -ASYNC", "2"},
      {"Sound 3 -CONTINUAL", "3"},
      {"Sound 1 -USYNC", "1"},
      {"Sound STEP -ASYNC -LOUD", "2"},  // only the argument after the sound is read
      {"Sound 0", ""},
      {"Sound WIND -ASYNC", ""},          // no sound name: sound 0
      {"Sound PCMISS -ASYNC", ""},        // a sound the set lacks: the command goes on
      {"Sound step -ASYNC", ""},          // names are compared exactly
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Run(c.line, &result), "after\n") << c.line;
    EXPECT_EQ(result, 1) << c.line;
    EXPECT_EQ(Queued(), c.queued) << c.line;
    for (std::uint16_t id = 1; id <= 3; ++id) GetSoundByID(game.soundSet.get(), id)->Stop();
  }
  game.soundOn = 0;
  EXPECT_EQ(Run("Sound STEP -ASYNC"), "after\n");
  EXPECT_EQ(Queued(), "");
}

TEST_F(SoundCommandTest, FailuresAndDebugAdvice) {
  int result = -1;
  EXPECT_EQ(Run("Sound", &result), "SCRIPT ERROR (Sound): Argument underrun\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Run("Sound STEP -async", &result), "SCRIPT ERROR (Sound): Invalid option: -async\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Queued(), "");
  ToggleDebugMessages();
  EXPECT_EQ(Run("Sound STEP -ASYNC"),
            "DBG: WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, "
            "etc.)\nafter\n");
  EXPECT_EQ(Run("Sound 3 -CONTINUAL"), "after\n");
  ToggleDebugMessages();
}

class DrawTilesTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddTile(7, kBlockingUnblocked, 0);
    AddTile(12, kBlockingUnblocked, 0);
    // Frames of the window's pixel size, so that every drawn cell reaches the window.
    ASSERT_EQ(windowFrames.Init(2, 2, 4, 16, 0), 1);
    for (std::uint16_t id : {1, 2, 3, 4, 5, 7, 12}) {
      frametest::AddFrame(&windowFrames, id, 2, 2, [](std::uint16_t f, int, int) { return f * 0x10u; });
    }
    ASSERT_EQ(display.SetTileAndFrameSets(&tiles, &windowFrames), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.Refresh(), 1);
    blitsPerRefresh = Headless().BlitCount();
    ASSERT_EQ(display.Refresh(), 1);
    blitsPerRefresh = Headless().BlitCount() - blitsPerRefresh;
    ASSERT_GT(blitsPerRefresh, 0);
  }
  void TearDown() override {
    // The window's frames go before the display does.
    display.SetTileAndFrameSets(&tiles, &frames);
    CommandTest::TearDown();
  }
  std::uint16_t Screen(int column, int row) const {
    return frametest::GetCell(display.GetSTMap(), column, row);
  }

  CBArraySet windowFrames;
  int blitsPerRefresh = 0;
};

// The view is centred on map cell 4, 4 in screen cell 4, 3 of the 9 x 7 display; the map stays as it was.
TEST_F(DrawTilesTest, TilesGoOntoScreenCellsThenTheDisplayRefreshesOnce) {
  const int blits = Headless().BlitCount();
  EXPECT_EQ(Run("DrawTiles 12 -MPOS 3 4 7 -SPOS 0 1"), "after\n");
  EXPECT_EQ(Screen(3, 3), 12);
  EXPECT_EQ(Screen(4, 4), 7);
  EXPECT_EQ(Screen(4, 3), kGrass);
  EXPECT_EQ(game.GetMapTile(3, 4), kGrass);
  EXPECT_EQ(Headless().BlitCount() - blits, blitsPerRefresh);
}

TEST_F(DrawTilesTest, PartyTargetAndNoRedraw) {
  game.targetX = 5;
  game.targetY = 2;
  game.partyX = 2;
  game.partyY = 5;
  const int blits = Headless().BlitCount();
  EXPECT_EQ(Run("DrawTiles 7 -PC -TARGET -NOREDRAW"), "after\n");
  EXPECT_EQ(Screen(4, 3), 7);  // the party stands in the centre cell
  EXPECT_EQ(Screen(5, 1), 7);
  EXPECT_EQ(Headless().BlitCount(), blits);
  game.partyOffCentre = 1;
  EXPECT_EQ(Run("DrawTiles 12 -PC -NOREDRAW"), "after\n");
  EXPECT_EQ(Screen(2, 4), 12);
}

TEST_F(DrawTilesTest, Failures) {
  struct Case {
    const char* line;
    const char* printed;
  };
  const Case cases[] = {
      {"DrawTiles", "SCRIPT ERROR (DrawTiles): Argument underrun"},
      {"DrawTiles 7 -MPOS 3", "SCRIPT ERROR (DrawTiles -MPOS): Argument underrun"},
      {"DrawTiles 7 -SPOS", "SCRIPT ERROR (DrawTiles -SPOS): Argument underrun"},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Run(c.line, &result), std::string(c.printed) + "\nSCRIPT ERROR: Line 0\n") << c.line;
    EXPECT_EQ(result, 0) << c.line;
  }
  game.overheadDisplay = nullptr;
  int result = -1;
  EXPECT_EQ(Run("DrawTiles 7 -PC", &result), "SCRIPT ERROR (DrawTiles): Could not redraw\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(result, 0);
}

}  // namespace

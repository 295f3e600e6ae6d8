// The game object: what a data set's tables give it, what it does without them, and that it frees what it owns.
#include "world/game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/pc_record.h"
#include "support/console_capture.h"
#include "support/headless.h"
#include "support/work_folder.h"

namespace {

class GameTest : public HeadlessTest {};

struct Tables {
  bool creatures, npcs, locations, vehicles, items, terrain, terrainInfo, stores, treasure, treasureEx, effects,
      resistance, classes, races, genders, spells, sounds;
};

Tables TablesOf(const CGame& g) {
  return {g.creatureDefs != nullptr, g.npcDefs != nullptr,        g.locationDefs != nullptr,
          g.vehicleDefs != nullptr,  g.itemDefs != nullptr,       g.terrainGroups != nullptr,
          g.terrainInfo != nullptr,  g.stores != nullptr,         g.treasureTables != nullptr,
          g.treasureExTables != nullptr, g.effectTable != nullptr, g.resistanceGroups != nullptr,
          g.classes != nullptr,      g.races != nullptr,          g.genders != nullptr,
          g.spellList != nullptr,    g.soundSet != nullptr};
}

void ExpectAll(const Tables& t, bool loaded, bool storesLoaded) {
  const bool all[] = {t.creatures, t.npcs,    t.locations, t.vehicles,  t.items, t.terrain,
                      t.terrainInfo, t.treasure, t.treasureEx, t.effects, t.resistance, t.classes,
                      t.races,     t.genders, t.spells,    t.sounds};
  for (std::size_t i = 0; i < std::size(all); ++i) EXPECT_EQ(all[i], loaded) << "table " << i;
  EXPECT_EQ(t.stores, storesLoaded);
}

// The sample data set, whole and without its stores; an empty data set. The game initialises in each.
TEST_F(GameTest, EveryTableThatHasAFileLoadsAndTheGameInitialisesWithoutAny) {
  struct Case {
    const char* name;
    bool copySample;
    const char* removed;  // a file taken out of the sample, or null
    bool loaded, stores;
  } cases[] = {
      {"whole sample", true, nullptr, true, true},
      {"no stores.dat", true, "stores.dat", true, false},
      {"empty data set", false, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    if (c.copySample) folder.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
    else folder.MakeDir("DATA1");
    if (c.removed) std::filesystem::remove(folder.Path(std::string("DATA1/") + c.removed));
    ConsoleCapture capture;
    auto game = std::make_unique<CGame>();
    EXPECT_EQ(game->InitScenario(nullptr, nullptr, 1), 1);
    ExpectAll(TablesOf(*game), c.loaded, c.stores);
    EXPECT_NE(game->bufferedMaps, nullptr);
    game.reset();
  }
}

TEST_F(GameTest, FreeingTheDefinitionsLeavesEveryTableNull) {
  WorkFolder folder;
  folder.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  CGame game;
  game.InitScenario(nullptr, nullptr, 1);
  game.FreeGameDefs();
  ExpectAll(TablesOf(game), false, false);
}

// The party owns its members; an active character it does not hold is the game's own.
// Each is freed once (the sanitizer build catches a second free or a leak).
TEST_F(GameTest, DestroyingAGameFreesThePartyMembersOrTheLoneCharacterOnce) {
  {
    CGame game;
    game.party.reset(new CVPList());
    game.party->Init(2);
    for (int slot = 1; slot <= 2; ++slot) {
      CGPC* pc = InitPC(new CGPC());
      ASSERT_EQ(CreatePCParts(pc), 1);
      game.party->SetAt(slot, pc);
    }
    game.activeChar = static_cast<CGPC*>(game.party->Get(2));
  }
  {
    CGame game;
    game.activeChar = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
  }
  // A new character beside a party (not yet one of its members) is still the game's own.
  {
    CGame game;
    game.party.reset(new CVPList());
    game.party->Init(1);
    CGPC* member = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(member), 1);
    game.party->SetAt(1, member);
    game.activeChar = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
  }
}

TEST_F(GameTest, PlayNeedsTheMapDisplayAndTheMapLoader) {
  ConsoleCapture capture;
  CGame game;
  EXPECT_EQ(game.StartPlay(), 0);
  EXPECT_EQ(capture.Take(), "ERROR: Map display undefined\n");
  EXPECT_EQ(game.partyShown, 0);
}

TEST_F(GameTest, ThePromptAndTheSaveNames) {
  ConsoleCapture capture;
  CGame game;
  EXPECT_EQ(game.ReturnToPrompt(), 1);
  EXPECT_EQ(capture.Take(), "CMD: ");
  EXPECT_EQ(game.SetSaveName("Journey"), 1);
  char* copy = static_cast<char*>(std::malloc(4));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(game.CopySaveName(&copy), 1);
  EXPECT_STREQ(copy, "Journey");
  std::free(copy);
  EXPECT_EQ(game.CopySaveName(nullptr), 0);
}

TEST_F(GameTest, AccessorsForPlugInsAnswerWithoutACharacterOrMap) {
  CGame game;
  std::uint8_t value = 9;
  EXPECT_EQ(game.TestPCFlag(1, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(game.GetMapDarkness(), 0);
  EXPECT_EQ(game.GetDataSetNumber(), 1);
  EXPECT_EQ(game.HasPartySystem(), 0);
  game.partySize = 3;
  EXPECT_EQ(game.HasPartySystem(), 1);
}

}  // namespace

// Starting and loading games on a copy of the sample: the combat values a character is held to, a load that
// fails during play leaving the game and its save as they were (at every failing step of a staged load too),
// hostile names at the load prompt, a new game's share of the points, and a game carried whole into a fresh
// game object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/pc_file.h"
#include "data/pc_record.h"
#include "data/save_folders.h"
#include "data/save_swap.h"
#include "engine/play_fixture.h"
#include "framework/byte_word_lists.h"
#include "framework/combined_file.h"
#include "framework/files.h"
#include "shell/game_ui.h"
#include "support/display_lines.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;
using playtest::PlayTest;
// Every file under "save" with its bytes: a save tree compared before and after.
savefiles::SaveFiles SaveTree() { return savefiles::FilesUnder("save"); }

TEST(ClampCombatValuesTest, HoldsArmourAttackAndDamageBonusWithinWhatTheDiceAllow) {
  struct Case {
    const char* name;
    int ac, ab, diceCount, diceSides, ddb;
    int wantAC, wantAB, wantDDB;
  };
  const Case cases[] = {
      {"in range", 4, 2, 2, 4, 3, 4, 2, 3},
      {"negative AC and AB", -3, -1, 1, 6, 0, 0, 0, 0},
      {"DDB below the dice", 0, 0, 2, 4, -5, 0, 0, -2},
      {"DDB within the dice", 0, 0, 3, 4, -2, 0, 0, -2},
      {"DDB without dice sides", 0, 0, 2, 0, -5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGPC pc;
    pc.baseAC = static_cast<std::uint16_t>(c.ac);
    pc.baseAB = static_cast<std::uint16_t>(c.ab);
    pc.baseDiceCount = static_cast<std::uint16_t>(c.diceCount);
    pc.baseDiceSides = static_cast<std::uint16_t>(c.diceSides);
    pc.damageBonus = static_cast<std::int16_t>(c.ddb);
    CGame::ClampCombatValues(&pc);
    EXPECT_EQ(static_cast<std::int16_t>(pc.baseAC), c.wantAC);
    EXPECT_EQ(static_cast<std::int16_t>(pc.baseAB), c.wantAB);
    EXPECT_EQ(pc.damageBonus, c.wantDDB);
  }
}

class GameFilesTest : public PlayTest {
 protected:
  // The running character written as the current save, at map and position given.
  void WriteCurrentSave(std::uint16_t mapId = 1) {
    fs::create_directories("save/Default1");
    CGPC* pc = game->activeChar;
    const std::uint16_t keptMap = pc->mapID;
    pc->mapID = mapId;
    ASSERT_EQ(SavePC(pc, "save\\Default1\\pc.dat"), 1);
    pc->mapID = keptMap;
  }
};

TEST_F(GameFilesTest, TheTemplateIsReadAndAMissingOneGivesAnEmptyLandCharacter) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  CGPC* pc = game->LoadPCTemplate();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->attributes[0], 12);
  EXPECT_EQ(pc->attributes[2], 13);
  DeletePC(pc);
  fs::remove("DATA1/pc.dat");
  pc = game->LoadPCTemplate();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->attributes[0], 0);
  EXPECT_EQ(pc->figure->def->movement, 5);
  DeletePC(pc);
  const std::string shown = ShownText(*ui->mainText);
  EXPECT_NE(shown.find("WARNING (LoadPCTemplate): Could not load PC template file"), std::string::npos) << shown;
}

// A load that fails before it installs anything leaves play going on with the same character on the same map,
// and the save as it was.
TEST_F(GameFilesTest, AFailedLoadInPlayKeepsTheCharacterTheMapAndTheSave) {
  struct Case {
    const char* name;
    const char* pcFile;  // null: the running character, saved at map saveMap
    std::uint16_t saveMap;
    const char* error;
  };
  const Case cases[] = {
      {"unreadable character", "not a character file\n", 1, "The saved character could not be read"},
      {"no character", "", 1, "The save holds no character"},
      {"missing map", nullptr, 99, "Could not load map 99"},
  };
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("save/Default1");
    ASSERT_NO_FATAL_FAILURE(WriteCurrentSave(c.saveMap));
    if (c.pcFile && *c.pcFile) {
      std::ofstream("save/Default1/pc.dat", std::ios::binary) << c.pcFile;
    } else if (c.pcFile) {
      fs::remove("save/Default1/pc.dat");
    }
    const auto before = SaveTree();
    CGPC* character = game->activeChar;
    CGMap* map = game->map.get();
    const int x = game->partyX, y = game->partyY;
    game->timeStopTurns = 3;
    EXPECT_EQ(game->LoadAndResumeGame(nullptr), 0);
    const std::string shown = ShownText(*ui->mainText);
    EXPECT_NE(shown.find(c.error), std::string::npos) << shown;
    EXPECT_EQ(game->activeChar, character);
    EXPECT_EQ(game->map.get(), map);
    EXPECT_EQ(game->partyX, x);
    EXPECT_EQ(game->partyY, y);
    EXPECT_EQ(game->timeStopTurns, 3);
    EXPECT_EQ(game->gameRunning, 1);
    EXPECT_EQ(SaveTree(), before);
  }
}

// A good current save resumes: the saved position, and the per-game state of the previous game gone.
TEST_F(GameFilesTest, ResumingTheCurrentSaveTakesItsPositionAndResetsThePreviousGamesState) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  game->activeChar->figure->x = 4;
  game->activeChar->figure->y = 7;
  ASSERT_NO_FATAL_FAILURE(WriteCurrentSave());
  game->timeStopTurns = 9;
  game->lightStepCounter = 4;
  game->lightLeft = 20;
  game->returnStack[1].map = 2;
  CGPC* previous = game->activeChar;
  ASSERT_EQ(game->LoadAndResumeGame(nullptr), 1);
  EXPECT_NE(game->activeChar, previous);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyX, 4);
  EXPECT_EQ(game->partyY, 7);
  EXPECT_EQ(game->timeStopTurns, 0);
  EXPECT_EQ(game->lightStepCounter, 0);
  EXPECT_EQ(game->lightLeft, 0);
  EXPECT_EQ(game->returnStack[1].map, 0);
  EXPECT_EQ(game->gameRunning, 1);
}

// Waits for the saving task's new-game folder: the points share grows each attribute of the template.
TEST_F(GameFilesTest, ANewGameAddsASixthOfCCPointsToEachAttribute) {
  struct Case {
    int points, growth;
  };
  for (const Case c : {Case{30, 5}, Case{5, 0}}) {
    SCOPED_TRACE(c.points);
    ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
    game->ccPoints = static_cast<std::uint16_t>(c.points);
    ASSERT_EQ(game->NewGameDChar(), 1);
    const std::uint16_t want[] = {12, 11, 13, 9, 10, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game->activeChar->attributes[i], want[i] + c.growth) << i;
    DeleteGameUI();
  }
}

}  // namespace

// --- Loads at the prompt, failing at each step, and games carried into a fresh game object ---

namespace {

using savefiles::SaveFiles;
using savefiles::FilesUnder;
using savefiles::PutFilesUnder;
using savefiles::CountFileOps;
using savefiles::SaveEntries;

class LoadPromptTest : public GameFilesTest {
 protected:
  void TearDown() override {
    ClearFileFaults();
    GameFilesTest::TearDown();
  }
  void StartSavablePlay() {
    ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
    game->mapGameData->save = 1;
    // The vale's rats stand near the start: saving is refused beside danger where creatures target the closest.
    game->closestTarget = 0;
  }
  void Type(const std::string& line) {
    Headless().PushText(line);
    Headless().PushKey(plat::VK_RETURN);
  }
  int SaveAs(const char* name) {
    game->saveName.clear();
    Type(name);
    return game->SaveNamedGame();
  }
  int LoadAs(const std::string& name) {
    game->loadName.clear();
    Type(name);
    return game->LoadGamePrompt();
  }
  // A named save "abc" one cell east of the current save, which stays where the party stands.
  void MakeSaves(std::uint8_t combined) {
    fs::remove_all("save");
    // A load gives the map's own game data and the scenario's rules again.
    game->mapGameData->save = 1;
    game->closestTarget = 0;
    game->cfSave = combined;
    game->partyX += 1;
    ASSERT_EQ(SaveAs("abc"), 1);
    named = FilesUnder("save/Default1");
    game->partyX -= 1;
    ASSERT_EQ(game->SaveCurrentGame(), 1);
    current = FilesUnder("save/Default1");
    all = FilesUnder("save");
    ASSERT_NE(named, current);
  }
  void PutSavesBack() {
    fs::remove_all("save");
    PutFilesUnder("save", all);
  }
  void ExpectGameKept(CGPC* character, CGMap* map, const std::string& what) {
    EXPECT_EQ(game->activeChar, character) << what;
    EXPECT_EQ(game->map.get(), map) << what;
    EXPECT_EQ(game->gameRunning, 1) << what;
  }

  SaveFiles named, current, all;
};

struct FaultKind {
  const char* name;
  FileFault kind;
};

TEST_F(LoadPromptTest, EveryFailingStepOfALoadLeavesTheCurrentSaveAndTheGame) {
  const FaultKind kinds[] = {
      {"write", FileFault::kWrite}, {"flush", FileFault::kFlush}, {"rename", FileFault::kRename},
      {"link", FileFault::kLink},   {"copy", FileFault::kCopy},
  };
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  for (std::uint8_t combined : {0, 1}) {
    ASSERT_NO_FATAL_FAILURE(MakeSaves(combined));
    const std::vector<std::string> entries = SaveEntries();
    for (const FaultKind& kind : kinds) {
      PutSavesBack();
      const int points = CountFileOps(kind.kind, [&] { LoadAs("abc"); });
      for (int n = 1; n <= points; ++n) {
        const std::string what =
            std::string(combined ? "combined" : "folder") + ": " + kind.name + " " + std::to_string(n);
        PutSavesBack();
        CGPC* character = game->activeChar;
        CGMap* map = game->map.get();
        SetFileFault(kind.kind, n);
        const int loaded = LoadAs("abc");
        ClearFileFaults();
        if (loaded == 1) {
          EXPECT_EQ(FilesUnder("save/Default1"), named) << what;
          EXPECT_EQ(game->gameRunning, 1) << what;
        } else {
          EXPECT_EQ(FilesUnder("save/Default1"), current) << what;
          ExpectGameKept(character, map, what);
        }
        EXPECT_EQ(SaveEntries(), entries) << what;
      }
    }
    // Without a fault the named save is the game.
    PutSavesBack();
    ASSERT_EQ(LoadAs("abc"), 1);
    EXPECT_EQ(game->partyX, game->activeChar->figure->x);
    EXPECT_EQ(FilesUnder("save/Default1"), named);
    EXPECT_EQ(SaveEntries(), entries);
  }
}

TEST_F(LoadPromptTest, ABadNamedSaveLeavesTheCurrentSaveAndTheGame) {
  struct Case {
    const char* what;
    std::uint8_t combined;
    std::function<void(CGame*)> spoil;
    bool declineVersion;
  };
  auto packAbc = [] {
    fs::remove("save/abc.cf");
    ASSERT_EQ(CFCombineDirFiles("save\\abc", "save\\abc.cf"), 1);
    fs::remove_all("save/abc");
  };
  auto badCharacter = [](const char* bytes) {
    return [bytes](CGame*) { std::ofstream("save/abc/pc.dat", std::ios::binary) << bytes; };
  };
  const Case cases[] = {
      {"cut archive", 1,
       [](CGame*) { fs::resize_file("save/abc.cf", fs::file_size("save/abc.cf") / 2); }, false},
      {"declined version", 0, [](CGame* g) { g->saveVersion = std::string("2"); }, true},
      {"declined version, combined", 1, [](CGame* g) { g->saveVersion = std::string("2"); }, true},
      {"unreadable character", 0, badCharacter("not a character file\n"), false},
      {"unreadable character, combined", 0,
       [&](CGame* g) {
         badCharacter("not a character file\n")(g);
         packAbc();
       },
       false},
      {"no character", 0, [](CGame*) { fs::remove("save/abc/pc.dat"); }, false},
      {"missing map", 0,
       [](CGame* g) {
         CGPC* pc = g->activeChar;
         const std::uint16_t kept = pc->mapID;
         pc->mapID = 99;
         SavePC(pc, "save\\abc\\pc.dat");
         pc->mapID = kept;
       },
       false},
  };
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  for (const Case& c : cases) {
    game->saveVersion = "1";
    ASSERT_NO_FATAL_FAILURE(MakeSaves(c.combined)) << c.what;
    c.spoil(game);
    const SaveFiles before = FilesUnder("save");
    CGPC* character = game->activeChar;
    CGMap* map = game->map.get();
    game->loadName.clear();
    Type("abc");
    if (c.declineVersion) Headless().PushKey('Y');
    game->LoadGamePrompt();
    EXPECT_EQ(FilesUnder("save"), before) << c.what;
    ExpectGameKept(character, map, c.what);
  }
  game->saveVersion.clear();
}

TEST_F(LoadPromptTest, HostileNamesAreAskedAgainAndAnEmptyAnswerCancels) {
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  ASSERT_NO_FATAL_FAILURE(MakeSaves(0));
  const char* hostile[] = {"..",      "../x",  "..\\x",  "/abs/x", "Default1", "default1-old.tmp",
                           "Buffer2", "x.tmp", "a-conv"};
  for (const char* name : hostile) Type(name);
  Type(std::string(600, 'n'));
  Type("");
  CGPC* character = game->activeChar;
  CGMap* map = game->map.get();
  const std::size_t mark = ShownText(*ui->mainText).size();
  game->loadName.clear();
  game->LoadGamePrompt();
  const std::string shown = ShownText(*ui->mainText).substr(mark);
  int asked = 0;
  for (std::size_t at = shown.find("Invalid save name"); at != std::string::npos;
       at = shown.find("Invalid save name", at + 1)) {
    ++asked;
  }
  EXPECT_GE(asked, static_cast<int>(std::size(hostile)) + 1) << shown;
  EXPECT_NE(shown.find("Cancelled"), std::string::npos) << shown;
  EXPECT_EQ(FilesUnder("save"), all);
  ExpectGameKept(character, map, "cancelled");
}

// A named load makes the named save the current one: a restart goes back to it, not to the save before.
TEST_F(LoadPromptTest, ARestartAfterANamedLoadReloadsTheLoadedSave) {
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  ASSERT_NO_FATAL_FAILURE(MakeSaves(0));
  const int savedX = game->partyX + 1;
  ASSERT_EQ(LoadAs("abc"), 1);
  EXPECT_EQ(game->partyX, savedX);
  game->partyX += 1;
  ASSERT_EQ(game->RestartGame(), 1);
  EXPECT_EQ(game->partyX, savedX);
  EXPECT_EQ(FilesUnder("save/Default1"), named);
}

// Loading the current save keeps a previous save beside it (a staged load's backup) for the loader that
// staged it; the next save's recovery removes it, so it never outlives one save.
TEST_F(LoadPromptTest, APreviousSaveKeptBesideTheCurrentOneGoesAtTheNextSave) {
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  ASSERT_NO_FATAL_FAILURE(MakeSaves(0));
  PutFilesUnder("save/Default1-old.tmp", named);
  ASSERT_EQ(game->LoadAndResumeGame(nullptr), 1);
  EXPECT_EQ(FilesUnder("save/Default1"), current);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "abc"}));
}

// What a save holds comes back whole in a game object made after the first was freed.
TEST_F(LoadPromptTest, AGameCarriedIntoAFreshGameObjectIsTheSame) {
  struct Held {
    int x, y;
    std::int32_t stones;
    std::uint8_t flag;
    int creatures, movedX;
    CGReturnSlot slot;
    std::int16_t light;
    std::uint8_t timeStop;
  };
  auto hold = [](CGame* g) {
    Held h{};
    h.x = g->partyX;
    h.y = g->partyY;
    h.stones = GetInvItemQty(g->activeChar->inventory, 5);
    GetBListByte(g->activeChar->flags, 3, &h.flag);
    // Creatures by their slots' order: the first is the one moved, a removed one is missing.
    h.movedX = -1;
    for (int i = 1; g->creatureObjs && i <= g->creatureObjs->GetCount(); ++i) {
      const auto* creature = static_cast<const CGCreatureObj*>(g->creatureObjs->Find(i));
      if (!creature) continue;
      if (h.creatures++ == 0) h.movedX = creature->x;
    }
    h.slot = g->returnStack[0];
    h.light = g->lightLeft;
    h.timeStop = g->timeStopTurns;
    return h;
  };
  for (std::uint8_t combined : {0, 1}) {
    SCOPED_TRACE(combined);
    // Each round starts a session of its own, as a second run of the program would.
    if (combined) ReplacePlatform();
    ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
    game->cfSave = combined;
    game->partyX = 3;
    game->partyY = 4;
    CGItemObj* stones = game->activeChar->inventory->GetCreateItem(5);
    ASSERT_NE(stones, nullptr);
    stones->quantity = 7;
    if (game->activeChar->flags->GetSize() < 3) {
      ASSERT_EQ(InitBList(game->activeChar->flags, 3), 1);
    }
    ASSERT_EQ(SetBListByte(game->activeChar->flags, 3, 9), 1);
    ASSERT_GE(game->creatureObjs->GetCount(), 2);
    ASSERT_EQ(game->SetCreaturePos(static_cast<CGCreatureObj*>(game->creatureObjs->Find(1)), 2, 5), 1);
    ASSERT_EQ(game->RemoveCreature(static_cast<CGCreatureObj*>(game->creatureObjs->Find(2))), 1);
    game->returnStack[0] = {2, 5, 6};
    game->lightLeft = 40;
    game->timeStopTurns = 5;
    const Held saved = hold(game);
    ASSERT_EQ(SaveAs("abc"), 1);
    fs::remove_all("save/Default1");
    game = nullptr;
    ui = nullptr;
    DeleteGameUI();

    ASSERT_EQ(StartGameUI(""), 1);
    ui = GetGameUI();
    ASSERT_EQ(ui->InitGame(), 1);
    game = dynamic_cast<CGame*>(ui->game.get());
    ASSERT_NE(game, nullptr);
    // As the title menu loads: a folder through the staging copy, an archive unpacked and committed.
    if (combined) {
      bool cut = false;
      fs::create_directories("save/Default1-stage.tmp");
      ASSERT_EQ(CFUncombineDirFiles("save\\abc.cf", "save\\Default1-stage.tmp", &cut), 1);
      ASSERT_FALSE(cut);
      ASSERT_EQ(CommitStagedSave(1), 1);
      ASSERT_EQ(game->LoadCurrentGame(), 1);
    } else {
      ASSERT_EQ(game->LoadNamedGame("save\\abc"), 1);
    }
    const Held loaded = hold(game);
    EXPECT_EQ(loaded.x, saved.x);
    EXPECT_EQ(loaded.y, saved.y);
    EXPECT_EQ(loaded.stones, saved.stones);
    EXPECT_EQ(loaded.flag, saved.flag);
    EXPECT_EQ(loaded.creatures, saved.creatures);
    EXPECT_EQ(loaded.movedX, saved.movedX);
    EXPECT_EQ(loaded.slot.map, saved.slot.map);
    EXPECT_EQ(loaded.slot.x, saved.slot.x);
    EXPECT_EQ(loaded.slot.y, saved.slot.y);
    EXPECT_EQ(loaded.light, saved.light);
    EXPECT_EQ(loaded.timeStop, saved.timeStop);
    game = nullptr;
    ui = nullptr;
    DeleteGameUI();
  }
}

}  // namespace

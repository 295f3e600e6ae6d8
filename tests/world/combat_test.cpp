// Combat: the d100 rules of one attack and its messages at every verbosity, the party's attack with its refusals,
// provocations and ammunition, the check after a hit (kills, credit, flight) and kill scripts that take the
// victim or the map away.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/effects_table.h"
#include "data/forced_roll.h"
#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/key_input.h"
#include "framework/random.h"
#include "platform/headless_platform.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "support/key_router.h"
#include "world/game_utilities.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

// Script commands of the kill scripts: the first argument names an action of the test.
class KillScriptCommands : public CScriptCommandExecutor {
 public:
  // The first argument is looked up in actions and the function found there supplies the command's
  // result. A name that no test registered does nothing and gives 1, the same value the tests' own
  // actions return on success.
  int ExecuteScriptCommand(CScriptEngine&, CScriptLine& line) override {
    // A command without arguments leaves a null word. A std::string may not be built from null,
    // hence the second check in the lookup.
    const char* word = line.GetScriptLineArgCount() > 0 ? line.GetScriptLineArg(0) : nullptr;
    auto action = actions.find(word ? word : "");
    return action == actions.end() ? 1 : action->second();
  }
  // A test fills this before the kill that runs its script. The functions capture locals of the
  // test by reference, so they may run only while that test is still executing.
  std::map<std::string, std::function<int()>> actions;
};

constexpr std::uint16_t kRatID = 1, kGuardID = 2, kArrowID = 3, kVehicleID = 1;
constexpr std::uint8_t kVillage = 4;
constexpr int kPartyX = 5, kPartyY = 5;

class CombatTest : public MapFilesTest {
 protected:
  // The base fixture and the map come first, then the character. The hero and the rat of PlaceRat
  // get the same 20 HP, defence 50 and dice, so one set of expected numbers serves for blows in
  // both directions.
  void SetUp() override {
    MapFilesTest::SetUp();
    InstallMap(10, 10);
    game.mapGameData.reset(new CGMapGameData);
    pc = AddActiveCharacter();
    figure = pc->figure;
    figure->def->name.Set("Hero");
    figure->def->maxHP = 20;
    figure->def->defence = 50;
    // One-sided dice make the damage fixed: 2d1+3 is 2 x 1 + 3 = 5 for a plain hit and twice that
    // for a critical one. The expected texts and hit points of the tests rest on this.
    SetDice(figure->def.get(), 2, 1, 3);
    figure->hp = 20;
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    // The party and its figure hold their position in separate fields. Both are set to the same
    // cell, so a distance comes out the same whichever of them it is measured from.
    game.partyX = figure->x = kPartyX;
    game.partyY = figure->y = kPartyY;
    game.gameRunning = 1;
    // The fixture's frames are not effect pixels: a hit shows no cell effect here.
    game.fxAttack = 0;
    game.commandExecutor = &commands;
    // Keys pushed on the headless platform reach the console input through this router, which is
    // how AttackDirection gets its key.
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    // The router is a member of the test object and dies with it, so the handler must be taken off
    // before that.
    SetWindowMessageHandler(nullptr);
    MapFilesTest::TearDown();
  }

  // The three words are the number of dice, their sides and the bonus. The bonus is held unsigned
  // but read as signed: 0xFFFF stands for -1.
  static void SetDice(CGCreatureDef* def, std::uint16_t count, std::uint16_t sides, std::uint16_t bonus) {
    def->dice[0] = count;
    def->dice[1] = sides;
    def->dice[2] = bonus;
  }

  // A rat of 20 HP and defence 50 that strikes for 2d1+3, placed on the map at a list position.
  CGCreatureObj* PlaceRat(int position, int x, int y, std::uint16_t hp = 20) {
    // The definition is made once and found again by later calls. What a test changes in it, such
    // as the defence or the kill script, is therefore not put back by placing another rat.
    CGCreatureDef* def = CCreatureDefList(game.creatureDefs.get()).Get(kRatID);
    if (!def) {
      def = AddCreatureDef(kRatID, kFigure, 20);
      def->name.Set("Rat");
      def->defence = 50;
      SetDice(def, 2, 1, 3);
    }
    return Place(position, kRatID, x, y, hp, kBehaviorHostile);
  }
  CGCreatureObj* Place(int position, std::uint16_t defID, int x, int y, std::uint16_t hp, std::uint8_t state) {
    CGCreatureObj* creature = AddCreature(position, defID, x, y);
    creature->behavior = state;
    EXPECT_EQ(game.ApplyCreature(creature, creature->def.get(), position), 1);
    // Written after ApplyCreature, so the figure the test asks for is the one that stands. A value
    // of 0 gives a victim that is already dead when CheckCreatureKill looks at it.
    creature->hp = hp;
    return creature;
  }
  // Gives null for an empty position, which is how the tests see that a dead creature has left the
  // list.
  CGCreatureObj* Listed(int position) const {
    return static_cast<CGCreatureObj*>(game.creatureObjs->Find(position));
  }

  // The readied ammunition: the weapon needs type 3 and the quantity of arrows is held.
  CGItemObj* ReadyArrows(std::int32_t quantity) {
    if (!CItemDefList(game.itemDefs.get()).Get(kArrowID)) AddItemDef(kArrowID, kGrass)->ammoType = 3;
    // The inventory is pointed at the item definitions before GetCreateItem is asked for an arrow
    // by its ID.
    pc->inventory->itemDefs = game.itemDefs.get();
    CGItemObj* arrows = pc->inventory->GetCreateItem(kArrowID);
    arrows->quantity = quantity;
    pc->ammo = kArrowID;
    // Needed and loaded types agree here, so the readiness check passes. A test spoils just one of
    // the values to reach a particular refusal. A quantity of 0 still leaves a record of arrows in
    // the inventory, but with none to shoot.
    pc->ammoNeeded = pc->ammoLoaded = 3;
    return arrows;
  }

  // The number must match the killScript of the victim's definition. The script holds one command,
  // whose argument is the name that KillScriptCommands looks up.
  void WriteKillScript(std::uint16_t number, const std::string& action) const {
    dir.Write("DATA1/script" + std::to_string(number) + ".dat", "SCRIPT: 16\n1 CM " + action + "\n");
  }

  CGPC* pc = nullptr;
  CGCreatureObj* figure = nullptr;
  KillScriptCommands commands;
  CKeyInput input{nullptr};
  KeyRouter router{&input};
};

// The roll and the to-hit are added as signed numbers and hit when the sum reaches the defence: 50
// + 30 ties 80 and hits, 49 + 30 = 79 misses. Rolls of 1 and 100 skip the sum.
TEST_F(CombatTest, TheRollDecidesByTheSignedSumAndTheEndsDecideAlone) {
  struct Case {
    int roll;
    std::uint16_t toHit;
    std::int16_t defence;
    bool hits;
  } cases[] = {
      {100, 0, 300, true},    // a critical hit beats any defence
      {1, 200, -100, false},  // a critical miss loses against any
      {50, 30, 80, true},     // a tie hits
      {49, 30, 80, false},
      {2, 0, -100, true},     // a defence below 0 compares signed
      {99, 0, 100, false},
      {60, 0xFFFF, 60, false},  // a to-hit of -1 held in its field: 59 misses 60
      {62, 0xFFFE, 60, true},   // -2: 60 ties
  };
  CGCreatureObj* rat = PlaceRat(1, 6, 5);
  game.verbosity = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    rat->hp = 20;
    rat->def->defence = c.defence;
    figure->def->toHit = c.toHit;
    // Fixes the result of the next 1 to 100 roll. It is asserted because without it the case would
    // be decided by chance.
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(game.DoAttack(figure, rat), 1);
    // Hit points are back at 20 before each blow and a hit takes at least 5, so anything below 20
    // means a hit.
    EXPECT_EQ(static_cast<std::int16_t>(rat->hp) < 20, c.hits);
  }
  // A critical hit takes twice the dice's highest, with no roll: 2 x (2 x 1 + 3).
  rat->hp = 20;
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  game.DoAttack(figure, rat);
  EXPECT_EQ(rat->hp, 10);
  // A damage bonus of -1 held in its field takes away: 2d1 - 1 is 1, a critical hit 2 x (2 x 1 - 1).
  SetDice(figure->def.get(), 2, 1, 0xFFFF);
  // The last case left a to-hit of -2 and a defence of 60. With both at 0 a roll of 60 is a plain
  // hit that leaves only the damage to look at.
  figure->def->toHit = 0;
  rat->def->defence = 0;
  rat->hp = 20;
  ASSERT_TRUE(ForceNextRoll(1, 100, 60));
  game.DoAttack(figure, rat);
  EXPECT_EQ(rat->hp, 19);
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  game.DoAttack(figure, rat);
  // The hit points are not restored between these two blows: 20 - 1 = 19, then 19 - 2 = 17.
  EXPECT_EQ(rat->hp, 17);
  // A missing attacker or defender is refused with 0, where a blow that was carried out gives 1
  // whether it hit or not.
  EXPECT_EQ(game.DoAttack(nullptr, rat), 0);
  EXPECT_EQ(game.DoAttack(figure, nullptr), 0);
}

TEST_F(CombatTest, TheOutcomeReadsByVerbosityAttackerAndDefender) {
  // The sides choose who strikes whom. An unseen defender is the same rat with its invisible flag
  // set, and a split party is the same hero with partyTurn at 1.
  enum Side { kPCOnRat, kRatOnPC, kPCOnUnseen, kRatOnSplitPC };
  struct Case {
    Side side;
    int verbosity, roll;
    const char* text;
  } cases[] = {
      // The party's blow: hit (roll 60, 5 damage), critical hit (10), miss (40), critical miss.
      {kPCOnRat, 1, 60, "HIT!!!\n"},
      {kPCOnRat, 1, 100, "HIT!!!\n"},
      {kPCOnRat, 1, 40, "MISS\n"},
      {kPCOnRat, 1, 1, "MISS\n"},
      {kPCOnRat, 2, 60, "HIT!!! (75% Rat)\n"},
      {kPCOnRat, 2, 100, "CRITICAL HIT!!! (50% Rat)\n"},
      {kPCOnRat, 2, 40, "MISS (Rat)\n"},
      {kPCOnRat, 2, 1, "CRITICAL MISS!!! (Rat)\n"},
      {kPCOnRat, 3, 60, "HIT!!! (Rat)\nRoll: 60  Modified: 60\nDamage: 5  HP: 75%\n"},
      {kPCOnRat, 3, 100, "CRITICAL HIT!!! (Rat)\nRoll: 100  Modified: 0\nDamage: 10  HP: 50%\n"},
      {kPCOnRat, 3, 40, "MISS (Rat)\nRoll: 40  Modified: 40\n"},
      {kPCOnRat, 3, 1, "CRITICAL MISS!!! (Rat)\nRoll: 1  Modified: 0\n"},
      {kPCOnRat, 4, 60, "Rat\nHIT!\nRoll: 60  Modified: 60\nDamage: 5  HP: 75%\n"},
      {kPCOnRat, 4, 100, "Rat\nCRITICAL HIT!\nRoll: 100  Modified: 0\nDamage: 10  HP: 50%\n"},
      {kPCOnRat, 4, 40, "Rat\nMISS!\nRoll: 40  Modified: 40\n"},
      {kPCOnRat, 4, 1, "Rat\nCRITICAL MISS!\nRoll: 1  Modified: 0\n"},
      // The rat's blow on the character.
      {kRatOnPC, 1, 60, "HIT!!!\n"},
      {kRatOnPC, 1, 1, "MISS\n"},
      {kRatOnPC, 2, 60, "HIT!!! (D:5)\n"},
      {kRatOnPC, 2, 100, "CRITICAL HIT!!! (D:10)\n"},
      {kRatOnPC, 2, 40, "MISS\n"},
      {kRatOnPC, 2, 1, "CRITICAL MISS!!!\n"},
      {kRatOnPC, 3, 60, "HIT!!!\nDamage: 5  HP: 15/20\n"},
      {kRatOnPC, 3, 1, "CRITICAL MISS!!!\n"},
      {kRatOnPC, 4, 60, "HIT!\nDamage: 5  HP: 15/20\n"},
      {kRatOnPC, 4, 100, "CRITICAL HIT!\nDamage: 10  HP: 10/20\n"},
      {kRatOnPC, 4, 40, "MISS!\n"},
      {kRatOnPC, 4, 1, "CRITICAL MISS!\n"},
      // An unseen defender is neither named nor rolled for.
      {kPCOnUnseen, 2, 40, "MISS\n"},
      {kPCOnUnseen, 2, 1, "MISS\n"},
      {kPCOnUnseen, 3, 60, "HIT!!! (Rat)\nDamage: 5  HP: 75%\n"},
      {kPCOnUnseen, 4, 40, "NOTHING!\n"},
      {kPCOnUnseen, 4, 1, "NOTHING!\n"},
      // A split party names the member hit.
      {kRatOnSplitPC, 2, 60, "HIT!!! (D:5 Hero)\n"},
      {kRatOnSplitPC, 2, 40, "MISS (Hero)\n"},
      {kRatOnSplitPC, 2, 1, "CRITICAL MISS!!! (Hero)\n"},
      {kRatOnSplitPC, 3, 60, "HIT!!!\nHero: Damage: 5  HP: 15/20\n"},
      {kRatOnSplitPC, 4, 60, "HIT!\nDamage: 5  HP: 15/20\n"},
  };
  CGCreatureObj* rat = PlaceRat(1, 6, 5);
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " at " + std::to_string(c.verbosity) + ", roll " + std::to_string(c.roll));
    // Both start each case at 20 HP, which gives the figures in the texts: 5 damage leaves 15 of
    // 20 or 75%, and a critical 10 leaves 50%.
    rat->hp = figure->hp = 20;
    rat->objFlags = c.side == kPCOnUnseen ? kCreatureObjFlagInvisible : 0;
    game.partyTurn = c.side == kRatOnSplitPC ? 1 : 0;
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    const bool pcAttacks = c.side == kPCOnRat || c.side == kPCOnUnseen;
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(pcAttacks ? game.DoAttack(figure, rat) : game.DoAttack(rat, figure), 1);
    // Take hands over what was printed since the last call, so each case is compared with its own
    // text alone.
    EXPECT_EQ(capture.Take(), c.text);
  }
}

// The blows follow one another without repair. The vehicle goes from 8 to 3 to -2, and the third
// blow passes to the character, 20 to 15. The order of the cases therefore matters.
TEST_F(CombatTest, ABoardedVehicleTakesTheBlowUntilItIsWrecked) {
  auto* vehicleDef = new CGVehicleDef;
  vehicleDef->id = kVehicleID;
  vehicleDef->hp = 30;
  PutInList(game.vehicleDefs, kVehicleID, vehicleDef, 4);
  pc->vehicle = new CGVehicleObj;
  pc->vehicle->def.reset(vehicleDef);
  pc->vehicle->hp = 8;
  pc->vehicleAC = 0;
  CGCreatureObj* rat = PlaceRat(1, 6, 5);
  struct Case {
    int verbosity;
    const char* text;
    std::int16_t vehicleHP, pcHP;
  } cases[] = {
      {2, "HIT!!! (HP:3)\n", 3, 20},
      {3, "HIT!!!\nDamage: 5  HP: -2/30\n", -2, 20},
      // A wreck no longer shields the character.
      {2, "HIT!!! (D:5)\n", -2, 15},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    // The vehicle's defence of 0 replaces the character's 50.
    ASSERT_TRUE(ForceNextRoll(1, 100, 5));
    // The roll of 5 would miss the character's own defence of 50. It hits on the third blow too,
    // so the vehicle's defence still counts when the damage already goes to the character.
    game.DoAttack(rat, figure);
    EXPECT_EQ(capture.Take(), c.text);
    // The field is unsigned and -2 is stored in it as 0xFFFE, so it has to be read as signed
    // before comparing.
    EXPECT_EQ(static_cast<std::int16_t>(pc->vehicle->hp), c.vehicleHP);
    EXPECT_EQ(static_cast<std::int16_t>(figure->hp), c.pcHP);
  }
}

// The critical damage is 2 x 50 x 65535 = 6553500, far beyond a 16-bit word. The message gives the
// full damage, while the hit points stop at -32768 and their share is shown as 0%.
TEST_F(CombatTest, AHugeCriticalHitHoldsHitPointsAtTheBottomOfTheirRange) {
  CGCreatureObj* rat = PlaceRat(1, 6, 5, 100);
  // Beyond the 50 dice a roll may throw: a critical hit rolls none.
  SetDice(figure->def.get(), 50, 65535, 0);
  game.verbosity = 3;
  ConsoleCapture capture;
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  EXPECT_EQ(game.DoAttack(figure, rat), 1);
  EXPECT_EQ(static_cast<std::int16_t>(rat->hp), -32768);
  EXPECT_EQ(capture.Take(), "CRITICAL HIT!!! (Rat)\nRoll: 100  Modified: 0\nDamage: 6553500  HP: 0%\n");
  // A further blow stays at the bottom instead of wrapping round to health.
  SetDice(figure->def.get(), 1, 1, 0);
  // A critical 1d1 deals 2. Taken from -32768 in 16 bits without a limit it would come out as
  // 32766, a creature in full health.
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  game.DoAttack(figure, rat);
  EXPECT_EQ(static_cast<std::int16_t>(rat->hp), -32768);
}

// A result of 1 means the party keeps its turn, 2 that the turn is spent. The unchanged random
// state shows that the refusal comes before the dice are thrown.
TEST_F(CombatTest, RefusedAttacksKeepTheTurnAndRollNothing) {
  struct Case {
    const char* name;
    // Runs after the loop has cleared the paralysis and the ammunition fields, so each case sets
    // up its own obstacle and does not inherit the one before.
    std::function<void()> arrange;
    int verbosity;
    const char* text;
  } cases[] = {
      {"arms paralysed", [&] { figure->armsParalysed = 2; }, 2,
       " -- NOTHING!\nCan't attack (arms paralyzed)\nCMD: "},
      {"arms paralysed, minimum", [&] { figure->armsParalysed = 2; }, 1, " -- NOTHING!\nCMD: "},
      {"wrong ammunition",
       [&] {
         ReadyArrows(5);
         // The weapon needs type 3 and type 4 is loaded, so the five arrows at hand do not help.
         pc->ammoLoaded = 4;
       },
       2,
       " -- NOTHING!\nAmmo not readied!\nCMD: "},
      {"none left", [&] { ReadyArrows(0); }, 2, " -- NOTHING!\nOut of ammo!\nCMD: "},
      {"no slot for the ammunition",
       [&] {
         ReadyArrows(5);
         // Arrows are held, but the readied slot is 200, where the inventory has nothing. The
         // lookup has to cope with that and reports it like an empty quiver.
         pc->ammo = 200;
       },
       2, " -- NOTHING!\nOut of ammo!\nCMD: "},
  };
  CGCreatureObj* rat = PlaceRat(1, 6, 5);
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    figure->armsParalysed = 0;
    pc->ammoNeeded = pc->ammoLoaded = 0;
    c.arrange();
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    SetRandomSeed(7);
    EXPECT_EQ(game.PartyAttack(6, 5, 0), 1);
    EXPECT_EQ(capture.Take(), c.text);
    EXPECT_EQ(GetRandomState(), 7u);
    EXPECT_EQ(rat->hp, 20);
  }
}

// No creature stands on cell 7,7. The shot still spends the turn (2) and an arrow, so the five
// arrows become four and then three, whichever wording the verbosity picks.
TEST_F(CombatTest, AShotAtAnEmptyCellUsesAPieceAndMisses) {
  CGItemObj* arrows = ReadyArrows(5);
  const struct {
    int verbosity;
    const char* text;
  } cases[] = {{2, "--MISS\n"}, {4, " -- NOTHING!\n"}};
  ConsoleCapture capture;
  std::int32_t left = 5;
  for (const auto& c : cases) {
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    EXPECT_EQ(game.PartyAttack(7, 7, 1), 2);
    EXPECT_EQ(capture.Take(), c.text);
    EXPECT_EQ(arrows->quantity, --left);
  }
}

// The villager is struck at. Its neighbour joins through the shared group and the guard through
// the defender flag, without a group. The stranger has neither and goes on wandering.
TEST_F(CombatTest, APeacefulTargetCostsStandingAndRousesItsFactionAndEveryDefender) {
  CGCreatureObj* villager = PlaceRat(1, 6, 5);
  villager->behavior = kBehaviorWander;
  villager->groupID = kVillage;
  CGCreatureObj* neighbour = PlaceRat(2, 1, 1);
  neighbour->behavior = kBehaviorWander;
  neighbour->groupID = kVillage;
  // The flag is put on the definition before the guard is placed, because ApplyCreature is handed
  // that definition when Place calls it.
  AddCreatureDef(kGuardID, kFigure, 20)->flags = kCreatureFlagDefender;
  CGCreatureObj* guard = Place(3, kGuardID, 8, 8, 20, kBehaviorWander);
  CGCreatureObj* stranger = PlaceRat(4, 2, 8);
  stranger->behavior = kBehaviorWander;
  game.verbosity = 0;
  // One such attack costs 100 points of standing. From -32700 that would be -32800, below what a
  // signed 16-bit word holds, so it stops at -32768.
  struct Case {
    std::int16_t standing, after;
  } cases[] = {{0, -100}, {-32700, -32768}};
  for (const Case& c : cases) {
    // The first pass has roused three of them. They must be peaceful again, or the second attack
    // would not count as one on a peaceful target.
    for (CGCreatureObj* creature : {villager, neighbour, guard, stranger}) creature->behavior = kBehaviorWander;
    game.mapGameData->pcRep = c.standing;
    // A roll of 40 misses the defence of 50. The attempt alone provokes them, and the villager
    // keeps its health for the next pass.
    ASSERT_TRUE(ForceNextRoll(1, 100, 40));
    EXPECT_EQ(game.PartyAttack(6, 5, 0), 2);
    EXPECT_EQ(game.mapGameData->pcRep, c.after);
    for (CGCreatureObj* roused : {villager, neighbour, guard}) EXPECT_FALSE(IsCreaturePeaceful(roused));
    EXPECT_EQ(stranger->behavior, kBehaviorWander);
  }
}

// With the flag set PartyAttack names the target and hands over to StartZoomBattle, which reports
// an error. The turn is kept (1) and no die is thrown.
TEST_F(CombatTest, TheZoomAttackFlagNamesTheTargetAndStartsNoBattle) {
  PlaceRat(1, 6, 5);
  game.zoomAttack = 1;
  const struct {
    int verbosity;
    const char* name;
  } cases[] = {{1, "\n"}, {2, "--Rat\n"}, {4, " -- Rat\n"}};
  ConsoleCapture capture;
  for (const auto& c : cases) {
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    SetRandomSeed(7);
    EXPECT_EQ(game.PartyAttack(6, 5, 0), 1);
    EXPECT_EQ(capture.Take(),
              std::string(c.name) + "ERROR (StartZoomBattle): Zoom battles are not available\nCMD: ");
    EXPECT_EQ(GetRandomState(), 7u);
  }
}

// The cases share one rat. Q is no direction and keeps the turn, the space bar strikes at the
// party's own cell and misses, and the right arrow takes 5 from the rat's 4 HP and kills it.
TEST_F(CombatTest, TheDirectionKeyAttacksTheNeighbourAndAKillLeavesTheMap) {
  PlaceRat(1, kPartyX + 1, kPartyY, 4);
  // The map is won by killing a rat, so the one kill sets won as well as the kill count.
  game.winKind = kWinKill;
  game.winValue = kRatID;
  struct Case {
    int key, verbosity;
    const char* text;
    int result;
  } cases[] = {
      {'Q', 2, "NOTHING!\nCMD: ", 1},
      {plat::VK_SPACE, 2, "HERE--MISS\n", 2},
      {plat::VK_RIGHT, 2, "EAST--HIT!!! (0% Rat)\nRat KILLED!\n", 2},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    // The key is queued first, because AttackDirection reads its direction from the console input.
    Headless().PushKey(c.key);
    ASSERT_TRUE(ForceNextRoll(1, 100, 60));
    EXPECT_EQ(game.AttackDirection(), c.result);
    EXPECT_EQ(capture.Take(), c.text);
  }
  // The list and the map index each have an entry for a creature, so both are checked for a
  // leftover.
  EXPECT_EQ(Listed(1), nullptr);
  EXPECT_EQ(game.GetCreatureAtPos(kPartyX + 1, kPartyY, 0), nullptr);
  EXPECT_EQ(game.kills, 1);
  EXPECT_EQ(game.won, 1);
}

// Retreat type 0 sets the limit at half of the full hit points and type 1 at a quarter, both
// rounded down. A creature exactly at the limit already flees.
TEST_F(CombatTest, TheBadlyHurtFleeUnlessFearlessOrFleeingAlready) {
  struct Case {
    std::uint8_t retreatType;
    std::uint16_t hp;
    bool fearless;
    std::uint8_t state, after;
  } cases[] = {
      // 21 HP: half is 10, a quarter 5.
      {0, 10, false, kBehaviorAttack, kBehaviorRetreat},
      {0, 11, false, kBehaviorAttack, kBehaviorAttack},
      {1, 5, false, kBehaviorAttack, kBehaviorRetreat},
      {1, 6, false, kBehaviorAttack, kBehaviorAttack},
      {0, 1, true, kBehaviorAttack, kBehaviorAttack},
      {0, 1, false, kBehaviorEnraged, kBehaviorEnraged},
      {0, 1, false, kBehaviorCornered, kBehaviorCornered},
  };
  CGCreatureObj* rat = PlaceRat(1, 6, 5);
  rat->def->maxHP = 21;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.retreatType) << ", HP " << c.hp);
    game.aiRetreatType = c.retreatType;
    rat->def->flags = c.fearless ? kCreatureFlagFearless : 0;
    rat->hp = c.hp;
    rat->behavior = c.state;
    rat->attackTargets = 0;
    // Starts at 1 so that the check has to write 0 itself for a creature that lives on.
    int freed = 1;
    EXPECT_EQ(game.CheckCreatureKill(rat, nullptr, &freed), 2);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(rat->behavior, c.after);
    // Targets are handed out only together with the change to fleeing. A creature that keeps its
    // state keeps its targets too.
    EXPECT_EQ(rat->attackTargets, c.after == c.state ? 0 : kAttackTargetsGiven);
  }
}

TEST_F(CombatTest, AKillCreditsThePartyThroughItsAlliesOnly) {
  // Used as the index into killers in the loop, so both must stay in the same order.
  enum Killer { kByNone, kByFigure, kByAlly, kByFoe };
  struct Case {
    Killer killer;
    std::uint8_t noReward;
    bool peaceful;
    int verbosity;
    const char* text;
    // Credit is seen through won, apart from the kill count. A foe's kill is counted without
    // winning the map, and the death of a peaceful creature wins it without being counted.
    bool credit;
    int kills;
  } cases[] = {
      {kByNone, 0, false, 1, "KILLED", true, 1},
      {kByFigure, 0, false, 2, "Rat KILLED!\n", true, 1},
      {kByAlly, 0, false, 1, "", true, 1},
      {kByFoe, 0, false, 2, "Rat KILLED!\n", false, 1},
      // Withheld rewards still run the kill result.
      {kByNone, 1, false, 2, "Rat KILLED!\n", true, 1},
      // One that meant no harm is no kill to count.
      {kByNone, 0, true, 2, "Rat KILLED!\n", true, 0},
  };
  CGCreatureObj* ally = PlaceRat(2, 1, 1);
  // Attacking the party's enemies is what makes this rat an ally. The other one is left as plain
  // hostile.
  ally->attackTargets = kAttackTargetsPCEnemies;
  CGCreatureObj* foe = PlaceRat(3, 1, 2);
  game.winKind = kWinKill;
  game.winValue = kRatID;
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The previous victim is gone from position 1, so each pass can put a new one there, dead from
    // the start.
    CGCreatureObj* victim = PlaceRat(1, 6, 5, 0);
    victim->behavior = c.peaceful ? kBehaviorWander : kBehaviorAttack;
    game.won = 0;
    game.kills = 0;
    game.noReward = c.noReward;
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    CGCreatureObj* killers[] = {nullptr, figure, ally, foe};
    int freed = 0;
    EXPECT_EQ(game.CheckCreatureKill(victim, killers[c.killer], &freed), 2);
    EXPECT_EQ(capture.Take(), c.text);
    EXPECT_EQ(game.won, c.credit ? 1 : 0);
    EXPECT_EQ(game.kills, c.kills);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(Listed(1), nullptr);
    EXPECT_EQ(game.GetCreatureAtPos(6, 5, 0), nullptr);
    EXPECT_EQ(game.redrawPending, 1);
  }
  EXPECT_EQ(Listed(2), ally);
  EXPECT_EQ(Listed(3), foe);
}

// The script removes the victim while the kill is still being handled. The check has to notice
// this, report the victim as freed and count the kill once, without touching the creature again.
TEST_F(CombatTest, AKillScriptThatRemovesTheVictimLeavesNothingToRemove) {
  CGCreatureObj* victim = PlaceRat(1, 6, 5, 0);
  victim->def->killScript = 7;
  WriteKillScript(7, "remove");
  int removals = 0;
  commands.actions["remove"] = [&] {
    // RemoveCreature gives 1 when it has removed something, so a sum of 1 proves a single
    // successful removal by the script.
    removals += game.RemoveCreature(game.currentCreature);
    return 1;
  };
  game.verbosity = 0;
  int freed = 0;
  EXPECT_EQ(game.CheckCreatureKill(victim, nullptr, &freed), 2);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(game.kills, 1);
  EXPECT_EQ(game.currentCreature, nullptr);
}

// After the script the victim's position 1 belongs to a creature of the new map. Removing by
// position alone would take the newcomer away.
TEST_F(CombatTest, AKillScriptThatChangesTheMapSparesTheCreatureInTheVictimsSlot) {
  CGCreatureObj* victim = PlaceRat(1, 6, 5, 0);
  victim->def->killScript = 7;
  WriteKillScript(7, "newmap");
  CGCreatureObj* newcomer = nullptr;
  AddMap(2, 6, 6, 1, 1);
  WriteMapData(2, "");
  commands.actions["newmap"] = [&] {
    // The next map's list, whose first slot a new creature takes; its group is near giving up.
    if (!game.LoadMap(2)) return 0;
    newcomer = game.CreateApplyCreature(kRatID, 2, 2, 0);
    if (!newcomer) return 0;
    newcomer->behavior = kBehaviorHostile;
    game.kills = 5;
    // Five kills meet a threshold of five. If the old map's kill were still followed up here, the
    // newcomer would be sent fleeing and the count would rise to 6.
    game.groupRetreatThreshold = 5;
    return 1;
  };
  game.verbosity = 0;
  int freed = 0;
  EXPECT_EQ(game.CheckCreatureKill(victim, nullptr, &freed), 2);
  EXPECT_EQ(freed, 1);
  ASSERT_NE(newcomer, nullptr);
  // The kill belongs to the old map: the new map's count and group are left alone.
  EXPECT_EQ(game.kills, 5);
  EXPECT_EQ(newcomer->behavior, kBehaviorHostile);
  EXPECT_EQ(newcomer->gameID, 1);
  EXPECT_EQ(Listed(1), newcomer);
  EXPECT_EQ(game.GetCreatureAtPos(2, 2, 0), newcomer);
}

// The NPC pass ends where a kill script changed the map, leaving the pass to resume where the new map says.
TEST_F(CombatTest, AMapChangedByAKillInTheNPCPassKeepsTheNewMapsResumePoint) {
  CGCreatureObj* victim = PlaceRat(1, 1, 1, 0);
  // A second creature still waits for its turn when the victim's script changes the map, so the
  // pass has something left to break off from.
  PlaceRat(2, 8, 8);
  victim->def->killScript = 7;
  WriteKillScript(7, "newmap");
  AddMap(2, 6, 6, 1, 1);
  // The new map asks for its pass to resume at 3. An old pass that ran to its end would overwrite
  // that value.
  WriteMapData(2, "CRTURN: 3\n");
  commands.actions["newmap"] = [&] { return game.LoadMap(2); };
  game.verbosity = 0;
  EXPECT_EQ(game.RunNPCTurns(1), 2);
  EXPECT_EQ(game.npcPassResume, 3);
}

// Kills count unsigned 16 bits, held at the top; past 32767 they still reach the group's threshold.
TEST_F(CombatTest, KillsCountUnsignedAndStopAtTheTop) {
  // Against a threshold of 5, four kills change nothing. Read as signed, 40001 would be -25535 and
  // never reach it. At 65535 one more would wrap to 0, so the count stays.
  struct Case {
    std::uint16_t before, after;
    std::uint8_t survivor;
  } cases[] = {
      {3, 4, kBehaviorHostile},
      {40000, 40001, kBehaviorRetreat},
      {65535, 65535, kBehaviorRetreat},
  };
  game.verbosity = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CGCreatureObj* victim = PlaceRat(1, 6, 5, 0);
    CGCreatureObj* survivor = PlaceRat(2, 8, 8);
    game.kills = c.before;
    game.groupRetreatThreshold = 5;
    EXPECT_EQ(game.CheckCreatureKill(victim, nullptr), 2);
    EXPECT_EQ(game.kills, c.after);
    EXPECT_EQ(survivor->behavior, c.survivor);
    // Frees position 2, since each pass places a fresh survivor there.
    game.RemoveCreature(survivor);
  }
}

// Three things must hold together: the rats cannot step onto the party's water, they have no reach
// beyond the next cell, and the party can shoot. The last three cases each undo one of them.
TEST_F(CombatTest, RangedRetreatSendsAllAwayOnlyWhenNoneCanReachTheParty) {
  game.mapGameData->rangedRetreat = 1;
  figure->def->range = 4;
  SetTile(kPartyX, kPartyY, kWater);
  // Rats of a class of their own terrain, which the water under the party stops.
  constexpr std::uint16_t kLandBound = 6;
  CGCreatureObj* rat = PlaceRat(1, 1, 1, 15);
  CGCreatureObj* other = PlaceRat(2, 8, 8);
  struct Case {
    const char* name;
    // A rat range of 3 is shorter than the party's 4, yet it is enough to keep them in the fight.
    std::uint16_t ratMove, ratRange, pcRange;
    std::uint8_t after;
  } cases[] = {
      {"all out of reach", kLandBound, 1, 4, kBehaviorRetreat},
      {"they swim", kWaterTerrain, 1, 4, kBehaviorAttack},
      {"they shoot back", kLandBound, 3, 4, kBehaviorAttack},
      {"the party fights in melee", kLandBound, 1, 1, kBehaviorAttack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rat->behavior = other->behavior = kBehaviorAttack;
    rat->def->movement = c.ratMove;
    rat->def->range = c.ratRange;
    figure->def->range = c.pcRange;
    // The hurt rat (15 of 20, not yet fleeing) is what sets the check off.
    EXPECT_EQ(game.CheckCreatureKill(rat, nullptr), 2);
    EXPECT_EQ(rat->behavior, c.after);
    // The other rat is unhurt and is not passed to the check. It changes state only because the
    // retreat is ordered for all of them.
    EXPECT_EQ(other->behavior, c.after);
  }
}

TEST_F(CombatTest, ABiteCarriesItsEffectOnlyIntoAVictimStillStanding) {
  // The poisoned field of a victim takes the game ID of the effect, 9, and not its table number,
  // 4.
  AddPowerEffect(4, kPowerTypePoison)->gameID = 9;
  struct Case {
    std::uint16_t effect;
    std::uint16_t victimHP;
    bool poisoned;
    const char* error;
  };
  // The bite deals 5: a victim of 5 HP falls and is left alone; an effect missing from the table is reported.
  const Case cases[] = {{4, 20, true, nullptr}, {4, 5, false, nullptr}, {6, 20, false, "ERROR (DoAttack): Effect 6 failed"}};
  CGCreatureObj* biter = PlaceRat(1, 6, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victimHP);
    CGCreatureObj* victim = PlaceRat(2, 7, 5, c.victimHP);
    biter->def->arEffect = c.effect;
    ConsoleCapture capture;
    // The highest roll that is not critical, so the damage stays at 5: a victim of 20 HP is left
    // with 15 and one of 5 HP with 0.
    ASSERT_TRUE(ForceNextRoll(1, 100, 99));
    EXPECT_EQ(game.DoAttack(biter, victim), 1);
    EXPECT_EQ(victim->poisoned, c.poisoned ? 9 : 0);
    const std::string said = capture.Take();
    // Only the error is searched for, because the ordinary lines of the hit are in the same text.
    EXPECT_EQ(said.find("ERROR") == std::string::npos, c.error == nullptr) << said;
    if (c.error) {
      EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
    // Clears position 2 and its cell for the next victim.
    ASSERT_EQ(game.RemoveCreature(victim), 1);
  }
  // The party's member is bitten through the party's powers.
  biter->def->arEffect = 4;
  ASSERT_TRUE(ForceNextRoll(1, 100, 99));
  EXPECT_EQ(game.DoAttack(biter, figure), 1);
  EXPECT_EQ(figure->poisoned, 9);
}

}  // namespace
}  // namespace worldtest

// The magic and time commands on a small map, judged on what they print and change: the simple spells' effects
// and what they spend, the complex spells' choice and end states, readying a spell, negating time and lighting.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/class_defs.h"
#include "data/cspell_list.h"
#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/key_input.h"
#include "framework/sound_mixer.h"
#include "framework/sound_test_files.h"
#include "framework/wave_sound.h"
#include "framework/window.h"
#include "graphics/sound_set.h"
#include "support/headless.h"
#include "support/key_router.h"
#include "support/work_folder.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

// Runs the casting, time-stopping and lighting commands for one character on a ten by ten map and
// checks the printed text, what was spent and whether the world turn ran. Keys and typed lines are
// queued first, because a command reads its answers while it runs. StartCommand comes directly
// before the command: it sets the flag that a completed turn clears and drains the console, so
// TurnUsed and the captured text speak of that command alone. A second fixture adds a caster with
// known spells and script files on disk. The last test loads the sample scenario's items.
constexpr std::uint16_t kSpellID = 1, kLightID = 2, kSecondLightID = 3, kNegateID = 4, kRatID = 1;
constexpr int kPartyX = 5, kPartyY = 5;

class MagicCommandsTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    InstallMap(10, 10);
    game.mapGameData.reset(new CGMapGameData);
    pc = AddHeroAt(kPartyX, kPartyY);
    // The character needs an item list before Give can create an entry in it.
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    game.fxAttack = 0;
    keys.Attach();
  }
  void TearDown() override {
    // The keys are attached last and detached first, while what the base fixture set up still
    // stands.
    keys.Detach();
    MapFilesTest::TearDown();
  }

  // Cleared by every completed world turn: whether it is still set tells if the command used the turn.
  void StartCommand() {
    game.freshArrival = 1;
    capture.Take();
  }
  bool TurnUsed() const { return game.freshArrival == 0; }

  // An item of the kind held by the character in the quantity.
  CGItemDef* Give(std::uint16_t id, std::uint16_t kind, const char* name, std::int32_t quantity) {
    CGItemDef* def = game.itemDefs ? CItemDefList(game.itemDefs.get()).Get(id) : nullptr;
    // An existing definition is reused, so a loop can call this again and again for the same ID.
    if (!def) def = AddItemDef(id, kGrass);
    def->kind = kind;
    def->name.Set(name);
    // The inventory looks items up through its own pointer to the definitions, and the list may
    // only have come into being with the AddItemDef above.
    pc->inventory->itemDefs = game.itemDefs.get();
    // The quantity is set, not added to, so giving an item again after it was spent brings back
    // exactly this many.
    pc->inventory->GetCreateItem(id)->quantity = quantity;
    return def;
  }
  std::int32_t Held(std::uint16_t id) const { return GetInvItemQty(pc->inventory, id); }

  // A readied spell item of the effect, held once; its dice roll bonus + count x 1 (sides 1 always roll 1).
  CGItemSpell* ReadySpell(std::uint16_t effect, std::uint16_t bonus = 2, std::uint16_t count = 1) {
    CGItemDef* def = Give(kSpellID, kItemTypeSpell, "Bolt", 1);
    // A new record each time drops what an earlier case set on the old one. A caller's own
    // settings must therefore be made after this call.
    def->spell.reset(new CGItemSpell);
    def->spell->effect = effect;
    def->spell->spm[0] = bonus;
    def->spell->spm[1] = count;
    def->spell->spm[2] = 1;
    pc->spellItem = kSpellID;
    return def->spell.get();
  }

  CGCreatureObj* PlaceRat(int x, int y) {
    // A rat that is already there is restored to 20 and returned where it stands; the position
    // passed in counts for the first call only.
    if (game.creatureObjs && game.creatureObjs->Find(1)) {
      auto* placed = static_cast<CGCreatureObj*>(game.creatureObjs->Find(1));
      placed->hp = 20;
      return placed;
    }
    AddCreatureDef(kRatID, kFigure, 20)->name.Set("Rat");
    CGCreatureObj* rat = AddCreature(1, kRatID, x, y);
    rat->behavior = kBehaviorHostile;
    EXPECT_EQ(game.ApplyCreature(rat, rat->def.get(), 1), 1);
    // Set again after ApplyCreature, so that the fight starts from 20 whatever that call stored.
    rat->hp = 20;
    return rat;
  }

  // Queues a whole line with its Return key, so it has to be called before the command that will
  // ask for it.
  void Type(const std::string& text) {
    Headless().PushText(text);
    Headless().PushKey(plat::VK_RETURN);
  }

  CGPC* pc = nullptr;
  ConsoleKeys keys;
  ConsoleCapture capture;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(MagicCommandsTest, SimpleSpellsApplyTheirEffectAndSpendTheItemAndTheTurn) {
  struct Case {
    const char* name;
    std::uint16_t effect;
    std::function<void()> setUp;
    const char* printed;  // what the command prints before the world turn
    std::function<bool()> applied;
  };
  // The light's roll is 2 + 1 = 3, and the command's own turn may already have burned one step, so
  // 2 also passes. The readied item's power of 2 becomes the strength of the light, and it is too
  // weak for a darkness of 3.
  const Case cases[] = {
      {"light", 1, nullptr, "CAST-Bolt\n",
       [this] { return game.lightLeft >= 2 && game.lightLeft <= 3 && game.lightStrength == 2; }},
      {"light too weak for the dark", 1, [this] { game.mapGameData->darkness = 3; }, "CAST-Bolt\nNO EFFECT!\n",
       [this] { return game.lightLeft == 0; }},
      {"no map above", 2, nullptr, "CAST-Bolt\nNO EFFECT!\n", [] { return true; }},
      {"no map below", 3, nullptr, "CAST-Bolt\nNO EFFECT!\n", [] { return true; }},
      {"exit with an empty return slot", 5, nullptr, "CAST-Bolt\nNO EFFECT!\n", [] { return true; }},
      {"remove on the wrong terrain", 6, [this] { Headless().PushKey(plat::VK_UP); }, "CAST-Bolt-NORTH\nNO EFFECT!\n",
       [this] { return game.GetMapTile(kPartyX, kPartyY - 1) == kGrass; }},
      {"remove on its terrain", 6,
       [this] {
         SetTile(kPartyX, kPartyY - 1, kWater);
         Headless().PushKey(plat::VK_UP);
       },
       "CAST-Bolt-NORTH\n", [this] { return game.GetMapTile(kPartyX, kPartyY - 1) == kWall; }},
      {"damage at an empty cell", 7, [this] { Headless().PushKey(plat::VK_LEFT); }, "CAST-Bolt-WEST--MISS\n",
       [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.mapGameData->darkness = 0;
    // The light of the first case would otherwise still burn in the next one, which expects none.
    game.lightLeft = 0;
    CGItemSpell* spell = ReadySpell(c.effect);
    spell->a = kWaterTerrain;
    spell->b = kWall;
    CItemDefList(game.itemDefs.get()).Get(kSpellID)->power = 2;
    // Runs after the spell is readied and before the command, so a case can queue its direction
    // key or change the map.
    if (c.setUp) c.setUp();
    StartCommand();
    EXPECT_EQ(game.CastSSpell(), 1);
    const std::string printed = capture.Take();
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // of the text; the world turn may print more after it.
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    EXPECT_TRUE(c.applied());
    // A spell that had no effect or missed is spent like one that worked.
    EXPECT_EQ(Held(kSpellID), 0) << "the spell is spent";
    EXPECT_TRUE(TurnUsed());
  }
}

TEST_F(MagicCommandsTest, ARefusedSimpleSpellCostsNothing) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* printed;
  };
  const Case cases[] = {
      {"none readied", [this] { pc->spellItem = 0; }, "CAST-None\nCMD: "},
      {"not held", [this] { pc->inventory->GetItem(kSpellID)->quantity = 0; }, "CAST-Bolt\nNO SPELL!\nCMD: "},
      {"target cancelled", [this] { Headless().PushKey('X'); }, "CAST-Bolt-NOTHING!\nCMD: "},
      {"target off the map",
       [this] {
         game.partyY = pc->figure->y = 0;
         Headless().PushKey(plat::VK_UP);
       },
       "CAST-Bolt-NORTHNOT HERE!\nCMD: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the move to the edge made by a case, so that the character starts from the middle
    // again.
    game.partyY = pc->figure->y = kPartyY;
    // Effect 7 asks for a direction, which the cancelled and the off-map cases depend on.
    ReadySpell(7);
    c.setUp();
    StartCommand();
    // A refusal still returns 1, because the command was handled; the 0 further down is kept for a
    // spell that cannot be carried out.
    EXPECT_EQ(game.CastSSpell(), 1);
    // The whole text is compared, since no world turn follows that could add to it, and it must
    // end with a new prompt.
    EXPECT_EQ(capture.Take(), c.printed);
    EXPECT_FALSE(TurnUsed());
  }
  // A readied item without a spell record is an internal error.
  Give(kSpellID, kItemTypeSpell, "Dud", 1)->spell.reset();
  pc->spellItem = kSpellID;
  StartCommand();
  EXPECT_EQ(game.CastSSpell(), 0);
  EXPECT_EQ(capture.Take(), "CAST-Dud\nError (CastSSpell): Could not complete spell\n");
}

TEST_F(MagicCommandsTest, RemovingAMapObjectBeyondTheEdgeAheadWritesNoCell) {
  // The first-person cell ahead of a party on the north edge, facing north, is off the map.
  game.partyY = pc->figure->y = 0;
  game.partyFacing = 0;
  game.displayKind = kDisplayTypeFirstPerson;
  // In the first-person view with the map display off, the spell takes the cell ahead and asks for
  // no direction. That is why no key is queued and none is named in the printed text.
  game.mapDisplayOn = 0;
  CGItemSpell* spell = ReadySpell(6);
  spell->a = 0;  // grass's terrain: every cell of the map would match
  spell->c = kWall;
  // All 10 * 10 cells are copied, so a write that landed in some other row through a wrong index
  // would show too.
  const std::vector<std::uint16_t> before(game.mapTileData, game.mapTileData + 100);
  StartCommand();
  EXPECT_EQ(game.CastSSpell(), 1);
  EXPECT_TRUE(Contains(capture.Take(), "CAST-Bolt\nNO EFFECT!\n"));
  EXPECT_EQ(std::vector<std::uint16_t>(game.mapTileData, game.mapTileData + 100), before);
  // The spell is spent here, unlike the one aimed off the map with a direction key, which is
  // refused and kept.
  EXPECT_EQ(Held(kSpellID), 0);
  EXPECT_TRUE(TurnUsed());
}

TEST_F(MagicCommandsTest, ATargetedSpellAtTheCellAheadBeyondTheEdgeIsSpentOnNothing) {
  // The miss sound, to hear that the blows at nothing miss as a fight's do.
  constexpr std::uint16_t kMissSound = 4;
  game.soundSet.reset(new CVPIList);
  ASSERT_EQ(game.soundSet->Init(8, 0), 1);
  TempDir soundDir;
  WriteRampWave(soundDir, std::to_string(kMissSound) + ".wav", kMixerRate / 100);
  ASSERT_EQ(LoadSoundIntoSet(game.soundSet.get(), kMissSound, soundDir.Path().c_str()), 1);
  // The set keeps the sound, so this pointer is good only until the set is reset at the end of the
  // test.
  CWaveSound* sound = GetSoundByID(game.soundSet.get(), kMissSound);
  ASSERT_NE(sound, nullptr);
  game.partyY = pc->figure->y = 0;
  game.partyFacing = 0;
  game.displayKind = kDisplayTypeFirstPerson;
  game.mapDisplayOn = 0;
  struct Case {
    std::uint16_t effect;
    const char* printed;
    int missSounds;
  };
  // Removing a map object there: RemovingAMapObjectBeyondTheEdgeAheadWritesNoCell.
  const Case cases[] = {{7, "CAST-Bolt--MISS\n", 1}, {8, "CAST-Bolt--MISS\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    // Ends the plays of the round before, so that the count below belongs to this spell alone.
    sound->Stop();
    game.missSound = kMissSound;
    ReadySpell(c.effect);
    StartCommand();
    EXPECT_EQ(game.CastSSpell(), 1);
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    EXPECT_EQ(sound->CountBuffers(), c.missSounds);
    EXPECT_EQ(Held(kSpellID), 0);
    EXPECT_TRUE(TurnUsed());
  }
  // Sounds stop their plays on the device, so they go before the platform does.
  game.soundSet.reset();
}

TEST_F(MagicCommandsTest, ADamageSpellPrintsByVerbosityAndAddsTheCastersBonusUnlessPure) {
  pc->attributes[3] = 9;   // intelligence
  pc->attributes[4] = 11;  // wisdom: with them (9 + 11) / 2 = 10
  pc->level = 2;
  game.pcAttribMod = 1;
  // Verbosity 1 prints the hit alone, 2 adds the remaining share in brackets, and 3 gives the
  // damage and the share on a line of their own.
  struct Case {
    std::uint8_t verbosity, pure;
    const char* printed;
    std::uint16_t hp;
  };
  // The roll is 2 + 1; not pure adds 10 + 1 + 2.
  const Case cases[] = {
      {2, 1, "CAST-Bolt-EAST--HIT!!! (HP:85%)\n", 17},
      {3, 1, "CAST-Bolt-EAST--HIT!!!\nDamage: 3  HP:85%\n", 17},
      {2, 0, "CAST-Bolt-EAST--HIT!!! (HP:20%)\n", 4},
      {1, 0, "CAST-Bolt-EAST--HIT!!!\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "verbosity " << int{c.verbosity} << " pure " << int{c.pure});
    // The same rat comes back at 20 for each case, so the damage does not add up over the loop.
    CGCreatureObj* rat = PlaceRat(kPartyX + 1, kPartyY);
    // Set on the record that ReadySpell has just made; set any earlier, it would be lost with the
    // old record.
    ReadySpell(7)->pure = c.pure;
    game.verbosity = c.verbosity;
    Headless().PushKey(plat::VK_RIGHT);
    StartCommand();
    EXPECT_EQ(game.CastSSpell(), 1);
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    // A pure spell does the rolled 3: 20 - 3 = 17, which is 85%. One that is not pure does 3 + 13
    // = 16: 20 - 16 = 4, which is 20%.
    EXPECT_EQ(rat->hp, c.hp);
    EXPECT_TRUE(TurnUsed());
  }
}

// A caster of known spells 1 to 3, "Mend Wounds", "Mend" and "Spark"; spell 3 costs more than the character's
// maximum and never takes part. Script 1 ends normally, 2 aborts, 4 ends in an error; 9 is missing.
class ComplexSpellTest : public MagicCommandsTest {
 protected:
  void SetUp() override {
    MagicCommandsTest::SetUp();
    game.spellList.reset(new CGCSpellList);
    ASSERT_EQ(game.spellList->spells.Init(4), 1);
    AddSpell(1, "Mend Wounds", 3, 1);
    AddSpell(2, "Mend", 2, 1);
    AddSpell(3, "Spark", 50, 1);
    AddSpell(4, "Hex", 1, 1);
    cls.casterType = 1;
    // The character only borrows the class. It is a member of this derived fixture and so is
    // destroyed before the base's members, which is why TearDown takes the pointer back first.
    pc->classDef = &cls;
    pc->spells = new CWordArray;
    // The order in which the spells are added is the order of the list, and so it decides the
    // numbers the player types in mode 0.
    for (std::uint16_t id : {1, 2, 3, 4}) ASSERT_EQ(AppendWordArray(pc->spells, id), 1);
    pc->spellPoints = 10;
    pc->maxSpellPoints = 10;
    dir.Write("DATA1/script-spell-1.dat", "SCRIPT: 6\n10 BREAK\nEND\n");
    dir.Write("DATA1/script-spell-2.dat", "SCRIPT: 6\n10 BREAK ABORT\nEND\n");
    dir.Write("DATA1/script-spell-4.dat", "SCRIPT: 6\n10 BREAK ERROR\nEND\n");
  }
  void TearDown() override {
    pc->classDef = nullptr;
    MagicCommandsTest::TearDown();
  }
  // The script number is separate from the spell's ID. It picks the file, as 2 picks
  // DATA1/script-spell-2.dat, so a test can give a spell another ending by changing refID.
  void AddSpell(std::uint16_t id, const char* name, std::uint8_t cost, std::uint16_t script) {
    auto* spell = new CGCSpell;
    spell->name.Set(name);
    spell->spCost = cost;
    spell->refID = script;
    game.spellList->spells.SetAt(id, spell);
  }
  CGCSpell* Spell(int id) { return static_cast<CGCSpell*>(game.spellList->spells.Get(id)); }
  // What the command printed after the list and "WHICH? " (the typed line is echoed by a display only).
  std::string Cast(const std::string& typed) {
    Type(typed);
    StartCommand();
    EXPECT_EQ(game.Cast(), 1);
    const std::string printed = capture.Take();
    const std::size_t at = printed.find("WHICH? ");
    // The prompt is seven characters long, so this starts right after it. Without a prompt the
    // whole text is returned, which lets a failed comparison show what was printed instead.
    return at == std::string::npos ? printed : printed.substr(at + 7);
  }

  CGClass cls;
};

TEST_F(ComplexSpellTest, ASpellIsChosenByNameWholeNameListPositionOrID) {
  struct Case {
    std::uint8_t mode;
    const char* typed;
    const char* chosen;  // the line after the typed text
  };
  // A plain name matches the start of a name in any case, and the first match in the list wins, so
  // Mend picks Mend Wounds. A closing dot asks for the whole name. In mode 0 a number is a
  // position in the list, where Hex is third because Spark is left out; in mode 1 it is the ID, so
  // 4 is Hex and 3 finds nothing.
  const Case cases[] = {
      {0, "Mend", "Mend Wounds"},  {0, "mend w", "Mend Wounds"}, {0, "Mend.", "Mend"},  {0, "Mend W.", "NONE!"},
      {0, "2", "Mend"},            {0, "3", "Hex"},              {0, "4", "NONE!"},     {0, "Spark", "NONE!"},
      {1, "4", "Hex"},             {1, "3", "NONE!"},            {1, "99999", "NONE!"}, {0, "", "NONE!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " typed '" << c.typed << "'");
    game.castingMode = c.mode;
    const std::string printed = Cast(c.typed);
    // The added line end keeps an expected Mend from being satisfied by Mend Wounds.
    EXPECT_EQ(printed.rfind(std::string(c.chosen) + "\n", 0), 0u) << printed;
  }
}

TEST_F(ComplexSpellTest, TheListNumbersByPositionOrByIDWithinTheMaximumPoints) {
  struct Case {
    std::uint8_t mode;
    const char* list;
  };
  // Spark costs 50 against a maximum of 10 and is not listed. By position that moves Hex up to 3,
  // while by ID it keeps its 4 and leaves a gap.
  const Case cases[] = {
      {0, "CAST:\n1: Mend Wounds (3 SP)\n2: Mend (2 SP)\n3: Hex (1 SP)\nWHICH? "},
      {1, "CAST:\n1: Mend Wounds (3 SP)\n2: Mend (2 SP)\n4: Hex (1 SP)\n(displayed by ID)\nWHICH? "},
  };
  for (const Case& c : cases) {
    game.castingMode = c.mode;
    Type("");
    StartCommand();
    EXPECT_EQ(game.Cast(), 1);
    EXPECT_EQ(capture.Take(), std::string(c.list) + "NONE!\nCMD: ") << int{c.mode};
  }
  // With no known spells the command ends before its question, so no answer is queued; one left
  // over would go to the next prompt.
  pc->spells->SetCount(0);
  StartCommand();
  EXPECT_EQ(game.Cast(), 1);
  EXPECT_EQ(capture.Take(), "CAST:\nYou do not know any spells!\nCMD: ");
}

TEST_F(ComplexSpellTest, OnlyASpellThatRanToItsEndCostsPointsAndTheTurn) {
  struct Case {
    const char* name;
    std::uint16_t script;
    const char* printed;
    std::uint16_t pointsLeft;
    bool turnUsed;
  };
  // Mend costs 2, so only the script that ran to its end leaves 10 - 2 = 8. A missing script file
  // ends like an error in the script, with one more line that names the file.
  const Case cases[] = {
      {"ended", 1, "Mend\n", 8, true},
      {"aborted", 2, "Mend\nCMD: ", 10, false},
      {"error", 4, "Mend\nError (CastCSpell): Could not complete spell\nCMD: ", 10, false},
      {"missing", 9,
       "Mend\nERROR (CastCSpell): Could not load script DATA1/script-spell-9.dat\n"
       "Error (CastCSpell): Could not complete spell\nCMD: ",
       10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc->spellPoints = 10;
    Spell(2)->refID = c.script;
    const std::string printed = Cast("2");
    // Only the case that used its turn is checked by its beginning, because the world turn may
    // print after it; the others must match to the last character.
    if (c.turnUsed) {
      EXPECT_EQ(printed.rfind(std::string(c.printed), 0), 0u) << printed;
    } else {
      EXPECT_EQ(printed, std::string(c.printed));
    }
    EXPECT_EQ(pc->spellPoints, c.pointsLeft);
    EXPECT_EQ(TurnUsed(), c.turnUsed);
    // The flag has to be clear after every ending, including the one where no script could be
    // loaded.
    EXPECT_EQ(game.scriptFlag, 0);
  }
  // The program loaded last stays with the list for the next cast of the same script.
  Spell(2)->refID = 1;
  Cast("2");
  EXPECT_EQ(game.spellList->heldScriptNumber, 1);
  EXPECT_NE(game.spellList->heldScript, nullptr);
  // The cost is checked after the spell is chosen, so its name is printed before the refusal: Mend
  // Wounds needs 3 and there is 1.
  pc->spellPoints = 1;
  EXPECT_EQ(Cast("Mend W"), "Mend Wounds\nNOT ENOUGH SP! (requires 3, have 1)\nCMD: ");
}

TEST_F(MagicCommandsTest, MagicZeroClearsTheReadiedSpell) {
  // An empty line, a negative number and one beyond 16 bits all act like 0 and clear the spell.
  // They are not refused, and each uses the turn.
  for (const char* typed : {"0", "", "-3", "70000"}) {
    SCOPED_TRACE(typed);
    // Set to a spell before each answer, so that the 0 afterwards shows a real change.
    pc->spellItem = kSpellID;
    Type(typed);
    StartCommand();
    EXPECT_EQ(game.Magic(), 1);
    EXPECT_TRUE(Contains(capture.Take(), "SPELL READY => None\n"));
    EXPECT_EQ(pc->spellItem, 0);
    EXPECT_TRUE(TurnUsed());
  }
}

TEST_F(MagicCommandsTest, NegateStopsTimeForTheLowByteOfTheCharges) {
  StartCommand();
  EXPECT_EQ(game.Negate(), 1);
  EXPECT_EQ(capture.Take(), "NEGATE TIME\nNONE OWNED!\nCMD: ");
  CGItemDef* def = Give(kNegateID, 13, "Hourglass", 2);
  // 0x105 is 261, and its low byte is 5, the number of turns checked at the end. Taking the whole
  // value would give 261.
  def->charges = 0x105;
  def->message.Set("The sand stops falling.");
  StartCommand();
  EXPECT_EQ(game.Negate(), 1);
  EXPECT_EQ(capture.Take().rfind("NEGATE TIME\nThe sand stops falling.\n", 0), 0u);
  EXPECT_EQ(Held(kNegateID), 1);
  EXPECT_TRUE(TurnUsed());
  // In a zoom battle the prompt comes back at once: the stop is seen before any turn counts it down.
  game.zoomAttack = 1;
  StartCommand();
  EXPECT_EQ(game.Negate(), 1);
  EXPECT_EQ(capture.Take(), "NEGATE TIME\nThe sand stops falling.\nCMD: ");
  EXPECT_EQ(game.timeStopTurns, 5);
  // The first use took one of the two hourglasses and this one took the other, so a use is paid
  // for even when no world turn follows.
  EXPECT_EQ(Held(kNegateID), 0);
  EXPECT_FALSE(TurnUsed());
}

TEST_F(MagicCommandsTest, IgniteLightsATorchAndLiftsTheDarkness) {
  CGItemDef* torch = Give(kLightID, kItemTypeLight, "Torch", 2);
  torch->power = 1;
  torch->charges = 40;
  // The map's own darkness and the one now in force are set apart: lighting the torch brings the
  // second to 0, and the first is what the torch's power has to match.
  game.mapGameData->darkness = 1;
  game.darkness = 1;
  StartCommand();
  EXPECT_EQ(game.Ignite(), 1);
  EXPECT_EQ(capture.Take().rfind("IGNITE A Torch\n", 0), 0u);
  // The world turn of the command burns one step of it at most.
  EXPECT_GE(game.lightLeft, 39);
  EXPECT_LE(game.lightLeft, 40);
  EXPECT_EQ(game.lightStrength, 1);
  EXPECT_EQ(game.darkness, 0);
  EXPECT_EQ(Held(kLightID), 1);
  EXPECT_TRUE(TurnUsed());

  // While it burns the player is asked first; no changes nothing.
  Headless().PushKey('N');
  StartCommand();
  EXPECT_EQ(game.Ignite(), 1);
  // The remaining light is read from the game, since it may be 39 or 40 depending on whether the
  // first command's turn burned a step.
  EXPECT_EQ(capture.Take(), "IGNITE\nYou already have an active light source (remaining: " +
                                std::to_string(game.lightLeft) +
                                ").  Are you sure you want to activate another? NO\nCMD: ");
  EXPECT_EQ(Held(kLightID), 1);
  EXPECT_FALSE(TurnUsed());

  // Too weak a torch for a deeper dark is refused and kept.
  game.lightLeft = 0;
  game.mapGameData->darkness = 2;
  StartCommand();
  EXPECT_EQ(game.Ignite(), 1);
  // The torch of power 1 fails against a darkness of 2 before the IGNITE line is printed, so the
  // refusal stands alone.
  EXPECT_EQ(capture.Take(), "NO EFFECT!\nCMD: ");
  EXPECT_EQ(Held(kLightID), 1);
  EXPECT_FALSE(TurnUsed());
}

TEST_F(MagicCommandsTest, IgniteAsksWhichOfSeveralLights) {
  Give(kLightID, kItemTypeLight, "Torch", 1)->charges = 40;
  Give(kSecondLightID, kItemTypeLight, "Lantern", 1)->charges = 90;
  // Only two lights are listed, so 7 names none of them, and the command ends without using a
  // light or the turn.
  Type("7");
  StartCommand();
  EXPECT_EQ(game.Ignite(), 1);
  std::string printed = capture.Take();
  EXPECT_EQ(printed.rfind("IGNITE:\n", 0), 0u) << printed;
  EXPECT_TRUE(Contains(printed, "? Aborted!\nCMD: ")) << printed;
  EXPECT_FALSE(TurnUsed());
  // The answer is a position in the list, not an item ID: the Lantern is second but has ID 3.
  Type("2");
  StartCommand();
  EXPECT_EQ(game.Ignite(), 1);
  printed = capture.Take();
  EXPECT_TRUE(Contains(printed, "Lantern")) << printed;
  EXPECT_TRUE(Contains(printed, "IGNITE A Lantern\n")) << printed;
  // The Lantern has 90 charges and the command's turn burns one step at most. The Torch's 40 could
  // not pass.
  EXPECT_GE(game.lightLeft, 89);
}

class MagicSampleDataTest : public HeadlessTest {};

// The sample scenario's spell, time and light items load whole, without a warning or an error line.
TEST_F(MagicSampleDataTest, TheSampleScenariosMagicItemsLoadCleanly) {
  WorkFolder folder;
  // The scenario is loaded from a copy in the work folder, so nothing the game writes can reach
  // the sample's own data.
  folder.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  // Capturing starts before the game is created, so that a line printed at any point of the load
  // is seen.
  ConsoleCapture capture;
  auto game = std::make_unique<CGame>();
  ASSERT_EQ(game->InitScenario(nullptr, nullptr, 1), 1);
  const std::string printed = capture.Take();
  EXPECT_FALSE(Contains(printed, "ERROR")) << printed;
  EXPECT_FALSE(Contains(printed, "WARNING")) << printed;
  struct Case {
    std::uint16_t id, kind, effect, charges, power;
  };
  const Case cases[] = {{6, kItemTypeSpell, 1, 0, 2},   {11, kItemTypeSpell, 7, 0, 0}, {12, kItemTypeSpell, 5, 0, 0},
                        {13, 13, 0, 3, 0}, {14, kItemTypeLight, 0, 60, 2}};
  for (const Case& c : cases) {
    const CGItemDef* def = CItemDefList(game->itemDefs.get()).Get(c.id);
    // ASSERT stops the test at a missing item, because the lines below read through the pointer.
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->kind, c.kind) << c.id;
    // Items without a spell record count as effect 0, which lets the time item and the light share
    // the table with the spells.
    EXPECT_EQ(def->spell ? def->spell->effect : 0, c.effect) << c.id;
    EXPECT_EQ(def->charges, c.charges) << c.id;
    EXPECT_EQ(def->power, c.power) << c.id;
  }
  ASSERT_NE(game->spellList, nullptr);
}

}  // namespace
}  // namespace worldtest

// Level-ups and spell-point gains: the experience table, the gains by interval, the messages and the wait.
#include "data/level_up.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "data/class_defs.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "support/console_capture.h"
#include "support/display_lines.h"
#include "support/text_window.h"

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// A character with its figure and private definition, of a class that gains a level at 100 x (L + 1) x (L + 2).
class LevelUpFixture {
 protected:
  // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
  // The parts must be made before def() is called, since that goes through the figure.
  LevelUpFixture() {
    InitPC(&pc);
    EXPECT_EQ(CreatePCParts(&pc), 1);
    def().name.Set("Brannoc");
    pc.classDef = &cls;
    pc.level = 1;
    cls.experienceFactor = 100;
    cls.levelType = kQuadraticLevels;
  }
  // Runs in the destructor's body, while cls, which pc.classDef points to, still exists; the
  // members themselves go afterwards, cls first.
  ~LevelUpFixture() { DestroyPC(&pc); }
  CGCreatureDef& def() { return *pc.figure->def.get(); }

  // The level and every field a level-up adds to.
  std::string State() {
    // Most pairs show the character's base value before the slash and the definition's value after
    // it, so a gain applied to one side alone shows up. For hp the pair is maximum and current,
    // for sp current and maximum.
    const CGCreatureDef& d = def();
    std::ostringstream out;
    out << "L" << pc.level << " hp=" << d.maxHP << "/" << pc.figure->hp << " ac=" << pc.baseAC << "/" << d.defence
        << " ab=" << pc.baseAB << "/" << d.toHit << " dice=" << pc.baseDiceCount << "d" << pc.baseDiceSides << "+"
        << pc.damageBonus << "/" << d.dice[0] << "d" << d.dice[1] << "+" << d.dice[2] << " saves=" << d.saves[0]
        << "," << d.saves[1] << "," << d.saves[2] << " sp=" << pc.spellPoints << "/" << pc.maxSpellPoints;
    return out.str();
  }

  CGPC pc;
  CGClass cls;
};

// The fixture is kept apart from the gtest base so that the prompt test below can combine it with
// a real text window.
class LevelUpTest : public ::testing::Test, protected LevelUpFixture {};

TEST_F(LevelUpTest, TheNeedGrowsByLevelTypeWithoutWrapping) {
  struct Case {
    std::uint8_t levelType;
    std::int32_t factor;
    std::int32_t level;
    std::int32_t experience;
    std::int64_t need;
    bool raised;
  };
  // Type 1 needs factor x (L + 1) x (L + 2), so 100 x 2 x 3 = 600 at level 1; type 0 needs factor
  // x (L + 1), so 200. Type 2 at level 0 gives 100, the linear need, where the quadratic one would
  // be 200. Reaching the need exactly is enough.
  const Case cases[] = {
      {1, 100, 1, 599, 600, false},
      {1, 100, 1, 600, 600, true},
      {0, 100, 1, 199, 200, false},
      {0, 100, 1, 200, 200, true},
      {2, 100, 0, 100, 100, true},
      // Needs beyond every 32-bit experience are never reached, where 32-bit products wrapped to -6 and -2.
      {1, kMaxInt, 1, kMaxInt, 6LL * kMaxInt, false},
      {0, kMaxInt, 1, kMaxInt, 2LL * kMaxInt, false},
      {1, kMaxInt, kMaxInt - 1, kMaxInt, std::numeric_limits<std::int64_t>::max(), false},
      // A negative factor needs nothing, but the level cannot pass its field's end.
      {0, -5, 3, 0, -20, true},
      {1, -1, kMaxInt, 0, -((1LL << 31) * ((1LL << 31) + 1)), false},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.levelType} << " " << c.factor << " " << c.level);
    cls.levelType = c.levelType;
    cls.experienceFactor = c.factor;
    // Set anew for each case, because a raised case leaves the character one level higher.
    pc.level = c.level;
    pc.experience = c.experience;
    EXPECT_EQ(ExperienceForNextLevel(&cls, c.level), c.need);
    // The result is 1 whether or not a level was gained, so only the level itself tells the two
    // apart.
    EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 1);
    EXPECT_EQ(pc.level, c.raised ? c.level + 1 : c.level);
    // Drops the message of a raised case so that it does not pile up in the capture.
    capture.Take();
  }
}

TEST_F(LevelUpTest, OneLevelPerCallWithGainsAtTheirIntervals) {
  // In the order of the states below: 5 hit points, 1 armour class, 2 attack bonus, 1 die, 1 side
  // and 1 damage bonus.
  cls.levelStats = CGCombatValues{5, 1, 2, 1, 1, 1};
  // A gain with an interval comes when the new level is a multiple of it: armour class at 2 and 4,
  // damage bonus at 3. The first save keeps its initial interval and gains at each level.
  cls.acInterval = 2;
  cls.damageBonusInterval = 3;
  cls.saveGains[0] = cls.saveGains[1] = cls.saveGains[2] = 1;
  cls.saveIntervals[1] = 2;
  cls.saveIntervals[2] = 4;
  def().maxHP = 10;
  // Current and maximum hit points both grow by 5, so the three missing points stay missing:
  // 15/12, 20/17, 25/22.
  pc.figure->hp = 7;
  // Enough for level 4 (2000), not for level 5 (3000).
  pc.experience = 2500;
  ConsoleCapture capture;
  const char* const states[] = {
      "L2 hp=15/12 ac=1/1 ab=2/2 dice=1d1+0/1d1+0 saves=1,1,0 sp=0/0",
      "L3 hp=20/17 ac=1/1 ab=4/4 dice=2d2+1/2d2+1 saves=2,1,0 sp=0/0",
      "L4 hp=25/22 ac=2/2 ab=6/6 dice=3d3+1/3d3+1 saves=3,2,1 sp=0/0",
      "L4 hp=25/22 ac=2/2 ab=6/6 dice=3d3+1/3d3+1 saves=3,2,1 sp=0/0",
  };
  // One call gives at most one level even though the experience covers three. The fourth call
  // finds 2500 short of 3000 and changes nothing.
  for (const char* state : states) {
    EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 1);
    EXPECT_EQ(State(), state);
  }
  EXPECT_EQ(capture.Take(),
            "Brannoc has reached level 2!\nBrannoc has reached level 3!\nBrannoc has reached level 4!\n");
}

TEST_F(LevelUpTest, SpellPointsComeFromTheClassAttribute) {
  pc.attributes[3] = 14;
  pc.experience = 600;
  // Differs from the 50 per level so that a mix-up would show: 90 percent of 14 is 12, but the
  // level-up must add 7.
  cls.spellPointsStart = 90;
  cls.spellPointsPerLevel = 50;
  ConsoleCapture capture;
  // Without a spell attribute, no spell points.
  EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 1);
  EXPECT_EQ(State(), "L2 hp=0/0 ac=0/0 ab=0/0 dice=0d0+0/0d0+0 saves=0,0,0 sp=0/0");
  cls.spellAttribute = kSpellAttribIntelligence;
  // The first call raised the level, so it is put back to let the same 600 experience count again.
  // The gain of 14 x 50 / 100 = 7 goes on both numbers, 3 to 10 and 10 to 17.
  pc.level = 1;
  pc.spellPoints = 3;
  pc.maxSpellPoints = 10;
  EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 1);
  EXPECT_EQ(State(), "L2 hp=0/0 ac=0/0 ab=0/0 dice=0d0+0/0d0+0 saves=0,0,0 sp=10/17");
  capture.Take();
}

TEST_F(LevelUpTest, WithoutAFactorNothingHappens) {
  cls.experienceFactor = 0;
  // A gain that would show in State if the level-up went ahead. A factor of 0 would make the need
  // 0 for any level, so it has to be refused outright.
  cls.levelStats.hp = 5;
  pc.experience = kMaxInt;
  ConsoleCapture capture;
  const std::string before = State();
  EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 0);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(CheckLevelUp(nullptr, &pc, 1), 0);
  EXPECT_EQ(CheckLevelUp(&cls, nullptr, 1), 0);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(LevelUpTest, MessagesNameTheCharacterInAParty) {
  struct Case {
    const char* name;
    // Nonzero prints the character's name, 0 addresses the player as "You".
    int party;
    const char* printed;
  };
  const Case cases[] = {
      {"Brannoc", 1, "Brannoc has reached level 2!\n"},
      // A nameless definition prints an empty name.
      {nullptr, 1, " has reached level 2!\n"},
      {"Brannoc", 0, "You have reached level 2!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.party);
    def().name.Set(c.name);
    pc.level = 1;
    pc.experience = 600;
    ConsoleCapture capture;
    EXPECT_EQ(CheckLevelUp(&cls, &pc, c.party), 1);
    EXPECT_EQ(capture.Take(), c.printed);
  }
}

// On a real text display the player's own message waits for a key; a party member's does not.
class LevelUpPromptTest : public ConsoleWindowTest, protected LevelUpFixture {};

TEST_F(LevelUpPromptTest, OnlyThePlayersMessageWaits) {
  // Covers both level-ups: 600 for level 2 and 100 x 3 x 4 = 1200 for level 3.
  pc.experience = 2000;
  // A single key tells the two messages apart: it is still pending after the party message and
  // gone after the player's own.
  Headless().PushKeyDown('A');
  EXPECT_EQ(CheckLevelUp(&cls, &pc, 1), 1);
  EXPECT_TRUE(Headless().InputPending());
  EXPECT_EQ(CheckLevelUp(&cls, &pc, 0), 1);
  EXPECT_FALSE(Headless().InputPending());
  EXPECT_FALSE(Headless().Starved());
  EXPECT_EQ(ShownText(display), "Brannoc has reached level 2!\nYou have reached level 3!\n");
}

TEST(CalcSpellPointGainTest, PercentOfTheClassSpellAttribute) {
  CGClass cls;
  CGPC pc;
  pc.classDef = &cls;
  pc.attributes[3] = 14;  // intelligence
  pc.attributes[4] = 9;   // wisdom
  struct Case {
    std::uint8_t attribute;
    std::uint8_t percent;
    std::uint16_t gain;
  };
  // A percentage of 0 counts as the whole attribute, so it gives 14 and not 0. Fractions are cut:
  // 14 x 255 / 100 is 35 and 9 x 150 / 100 is 13. Attribute values 0 and 3 give no points.
  const Case cases[] = {{1, 0, 14}, {1, 50, 7}, {1, 255, 35}, {2, 0, 9}, {2, 150, 13}, {3, 100, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    cls.spellAttribute = c.attribute;
    EXPECT_EQ(CalcSpellPointGain(&pc, c.percent), c.gain) << int{c.attribute} << " " << int{c.percent};
  }
  // The function only works out the gain; adding it to the character is left to the caller.
  EXPECT_EQ(pc.spellPoints, 0);
  pc.classDef = nullptr;
  EXPECT_EQ(CalcSpellPointGain(&pc, 100), 0);
  EXPECT_EQ(CalcSpellPointGain(nullptr, 100), 0);
}

}  // namespace

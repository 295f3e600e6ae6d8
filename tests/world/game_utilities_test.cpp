// The shared rules helpers: whole-number rules, range tests, condition texts, sound names, effect lookup by
// kind and option skipping.
#include "world/game_utilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/definition_records.h"
#include "data/effects_table.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"
#include "script/script_line.h"
#include "support/console_capture.h"

namespace {

// GetDistance gives the larger number plus half the smaller, halves cut off: 29 and 100 give 100 +
// 14 = 114, and 30 and 20 give 30 + 10 = 40, so the order of the two does not matter. The same
// pairs serve CalcPercent, where it does: 12 of 20 is 60, 30 of 20 is 150, and a second number of
// 0 answers 0.
TEST(GameUtilitiesTest, WholeNumberRules) {
  struct Case {
    int a, b;
    int percent;
    int distance;
  };
  // CalcPercent's double steps come out one low at 29, 57 and 58 of 100.
  const Case cases[] = {
      {29, 100, 28, 114}, {57, 100, 56, 128}, {58, 100, 57, 129}, {50, 100, 50, 125}, {12, 20, 60, 26},
      {30, 20, 150, 40},  {7, 0, 0, 7},       {0, 0, 0, 0},       {5, 5, 100, 7},     {3, 2, 150, 4},
      {2, 3, 66, 4},      {1, 1, 100, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalcPercent(c.a, c.b), c.percent) << c.a << "/" << c.b;
    EXPECT_EQ(GetDistance(c.a, c.b), c.distance) << c.a << "," << c.b;
  }
  // A negative number on either side answers 0 and not a negative percentage.
  EXPECT_EQ(CalcPercent(-1, 5), 0);
  EXPECT_EQ(CalcPercent(5, -1), 0);

  struct Dice {
    int amount, sides, bonus, mid;
  };
  // These rows fit amount times half the sides, plus the bonus, with the half cut to a whole
  // number before it is multiplied and never below 1. So 2d7 gives 2 * 3 = 6 and not 7, 3d1 gives
  // 3 * 1 = 3, and 4d0-1 gives 4 * 1 - 1 = 3.
  const Dice dice[] = {{2, 6, 1, 7}, {3, 1, 0, 3}, {2, 7, 0, 6}, {0, 6, 4, 4}, {4, 0, -1, 3}};
  for (const Dice& d : dice) {
    EXPECT_EQ(GetDiceMidValue(d.amount, d.sides, d.bonus), d.mid) << d.amount << "d" << d.sides;
  }
}

TEST(GameUtilitiesTest, RisingStepsCountTheStepThatPassesTheTotal) {
  struct Case {
    int total;
    float factor;
    int steps;
  };
  // At factor 1 the step sizes are 2, 3, 4, 5 and so on, and steps are counted until their sum
  // exceeds the total. For 9, 2 + 3 + 4 = 9 is not enough, so the fourth step counts too. A
  // negative total needs no step, while a total of 0 already takes one.
  const Case cases[] = {
      {-1, 1.0f, 0}, {0, 1.0f, 1}, {1, 1.0f, 1}, {2, 1.0f, 2},  // 2 does not pass 2; 2 + 3 does
      {4, 1.0f, 2},  {5, 1.0f, 3}, {9, 1.0f, 4}, {14, 1.0f, 5},
      {3, 0.5f, 3},     // sizes 1, 1, 2: 1.5 truncates
      {200, 200.0f, 2},  // 400 and 600 cut to a byte: 144, then 88
      {3, 0.0f, 4},     // sizes of 0 count as 1
  };
  for (const Case& c : cases) EXPECT_EQ(CountRisingSteps(c.total, c.factor), c.steps) << c.total << " " << c.factor;
}

TEST(GameUtilitiesTest, RangeConditionByOperator) {
  struct Case {
    int value;
    const char* op;
    int expected;  // against the range 5-10
  };
  // No operator, an empty one and "==" all ask whether the value lies in the range, both ends
  // included. ">" and ">=" compare with the upper end and "<" and "<=" with the lower, so 7 fails
  // both ">=" and "<=". Anything else, even "== " with a trailing space, answers -1, which a
  // caller testing for non-zero would take as true.
  const Case cases[] = {
      {5, nullptr, 1}, {11, nullptr, 0}, {4, "", 0},   {10, "==", 1}, {4, "==", 0},  {4, "!=", 1},  {7, "!=", 0},
      {11, "!=", 1},   {11, ">", 1},     {10, ">", 0}, {4, "<", 1},   {5, "<", 0},   {7, ">=", 0},  {10, ">=", 1},
      {5, "<=", 1},    {7, "<=", 0},     {7, "=>", -1}, {7, "=<", -1}, {7, "=", -1},  {7, "== ", -1}, {7, "ge", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRangeCondition(c.value, c.op, 5, 10), c.expected) << c.value << " " << (c.op ? c.op : "(none)");
  }
}

TEST(GameUtilitiesTest, CreatureStatusTexts) {
  CGCreatureDef memberDef;
  memberDef.behavior = kBehaviorPartyMember;
  CGCreatureDef monsterDef;
  struct Case {
    std::uint16_t hp;
    bool member;
    std::uint8_t arms, legs;
    std::uint16_t asleep, poisoned;
    const char* printed;
  };
  // Death hides every other condition, and hit points are judged as a signed number, so 65535
  // counts as -1. GOOD appears only when nothing else applies. Each condition text brings its own
  // space before and after, which is why two in a row have two spaces between them. The wording
  // for arms and legs depends on the behavior in the definition, not on the creature's own.
  const Case cases[] = {
      {5, false, 0, 0, 0, 0, " GOOD\n"},
      {0, false, 1, 1, 1, 1, " DEAD\n"},
      {65535, true, 0, 0, 0, 0, " DEAD\n"},  // damage took it below 0
      {5, true, 2, 3, 0, 0, " ARMS PARALYZED  LEGS PARALYZED \n"},
      {5, false, 2, 3, 0, 0, " ATTACKS IMMOBILIZED  MOVEMENT IMMOBILIZED \n"},
      {5, false, 0, 0, 4, 0, " ASLEEP \n"},
      {5, false, 0, 0, 0, 6, " POISONED \n"},
      {5, true, 0, 1, 4, 6, " LEGS PARALYZED  ASLEEP  POISONED \n"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    CGCreatureObj creature;
    creature.def.reset(c.member ? &memberDef : &monsterDef);
    creature.hp = c.hp;
    creature.armsParalysed = c.arms;
    creature.legsParalysed = c.legs;
    creature.asleep = c.asleep;
    creature.poisoned = c.poisoned;
    ShowCreatureStatus(&creature);
    EXPECT_EQ(capture.Take(), c.printed);
    creature.def.reset();
  }
  // Without a definition the creature is no party member.
  CGCreatureObj bare;
  // One hit point keeps the creature alive; at 0 the text would be DEAD and the arms would not be
  // mentioned.
  bare.hp = 1;
  bare.armsParalysed = 1;
  ShowCreatureStatus(&bare);
  EXPECT_EQ(capture.Take(), " ATTACKS IMMOBILIZED \n");
}

TEST(GameUtilitiesTest, NamesOfMessagesAndSounds) {
  EXPECT_EQ(GetSHMSGName(1), "No effect");
  EXPECT_EQ(GetSHMSGName(0), "[Invalid SHMSG 0]");
  EXPECT_EQ(GetSHMSGName(-12), "[Invalid SHMSG -12]");
  // Each call gets its own text.
  const std::string first = GetSHMSGName(2);
  EXPECT_EQ(GetSHMSGName(3), "[Invalid SHMSG 3]");
  EXPECT_EQ(first, "[Invalid SHMSG 2]");

  // A sound name must match whole and in upper case: "step" and "BLIP " with a space answer 0, as
  // do digits, an empty text and null. The numbers are not consecutive, since 3 has no name in
  // these rows.
  const std::pair<const char*, int> sounds[] = {
      {"INVALID", 1}, {"STEP", 2}, {"PCMISS", 4}, {"PCHIT", 5}, {"NPCMISS", 6}, {"NPCHIT", 7}, {"BLIP", 8},
      {"step", 0},    {"BLIP ", 0}, {"3", 0},     {"", 0},      {nullptr, 0},
  };
  for (const auto& [text, number] : sounds) EXPECT_EQ(ParseSoundName(text), number) << (text ? text : "(null)");
}

TEST(GameUtilitiesTest, RetreatingAndPeacefulStates) {
  for (int state = 0; state <= 13; ++state) {
    CGCreatureObj creature;
    creature.behavior = static_cast<std::uint8_t>(state);
    // The retreating states 6, 10 and 11 are also among the hostile ones below, so a fleeing
    // creature is not peaceful.
    EXPECT_EQ(IsCreatureRetreating(&creature), state == 6 || state == 10 || state == 11 ? 1 : 0) << state;
    const bool hostile = state == 3 || state == 6 || state == 7 || state == 8 || state == 10 || state == 11;
    EXPECT_EQ(IsCreaturePeaceful(&creature), hostile ? 0 : 1) << state;
  }
  // Null answers 0 to both questions, so "not peaceful" does not by itself mean that there is a
  // hostile creature.
  EXPECT_EQ(IsCreatureRetreating(nullptr), 0);
  EXPECT_EQ(IsCreaturePeaceful(nullptr), 0);
}

// Effects 1 COUNTER, 2 LDOOR, 3 a group of 5 (absent), 1 and 2, 4 a group without a list, 5 a group with an
// empty list, 6 USE.
class EffectByKindTest : public ::testing::Test {
 protected:
  // Effects must be added in the order of their ids, starting at 1 without gaps, because At finds
  // id n at index n - 1 of the vector.
  void SetUp() override {
    table.Init(6);
    Add(1, kEffectKindCounter);
    Add(2, kEffectKindLDoor);
    auto ids = std::make_unique<CWList>();
    ids->Words() = {5, 1, 2};
    // Id 5 is filled further down with a group of its own, so a search through this list first
    // meets a member of kind MULTI. Looking for LDOOR goes past it, without reporting its empty
    // list, and past effect 1 to reach effect 2.
    Add(3, kEffectKindMulti)->ReplaceRef(std::move(ids));
    Add(4, kEffectKindMulti);
    Add(5, kEffectKindMulti)->ReplaceRef(std::make_unique<CWList>());
    Add(6, kEffectKindUse);
  }
  CGEffect* Add(int id, std::uint16_t kind) {
    effects.push_back(std::make_unique<CGEffect>());
    effects.back()->kind = kind;
    table.SetAt(id, effects.back().get());
    return effects.back().get();
  }
  CGEffect* At(int id) { return effects[static_cast<std::size_t>(id - 1)].get(); }

  // The vector owns the effects and the table is given plain pointers to them. Being declared
  // later, the table is destroyed first, while the effects still exist.
  std::vector<std::unique_ptr<CGEffect>> effects;
  CVPList table;
};

TEST_F(EffectByKindTest, TheEffectOrItsGroupsFirstMemberOfTheKind) {
  struct Case {
    int effect;  // 0: none
    std::uint16_t kind;
    int result;  // 0: null
    int rc;
    const char* printed;
  };
  // A null result has two meanings, told apart by the return code: 1 when nothing of that kind was
  // found, 0 when the group itself has no usable list. The effect's own kind is compared before
  // its list is used, so asking group 3 for MULTI gives the group itself.
  const Case cases[] = {
      {1, kEffectKindCounter, 1, 1, ""},
      {1, kEffectKindLDoor, 0, 1, ""},
      {3, kEffectKindLDoor, 2, 1, ""},  // the missing member is passed over
      {3, kEffectKindCounter, 1, 1, ""},
      {3, kEffectKindMulti, 3, 1, ""},
      {3, kEffectKindUse, 0, 1, ""},
      {6, kEffectKindCounter, 0, 1, ""},
      {0, kEffectKindCounter, 0, 1, ""},
      {4, kEffectKindCounter, 0, 0, "ERROR (GetEffectByGID): MULTI effect missing list\n"},
      {5, kEffectKindCounter, 0, 0, "ERROR (GetEffectByGID): MULTI effect missing list array\n"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // Starting from effect 6 shows that the call writes null itself when it finds nothing, rather
    // than leaving the old pointer in place.
    CGEffect* result = At(6);
    EXPECT_EQ(GetEffectByGID(&result, c.effect ? At(c.effect) : nullptr, c.kind, &table), c.rc) << c.effect;
    EXPECT_EQ(result, c.result ? At(c.result) : nullptr) << c.effect << " kind " << c.kind;
    EXPECT_EQ(capture.Take(), c.printed);
  }
  // Without a table no member is found.
  CGEffect* result = At(6);
  // The missing table is not an error: the answer is still 1, with a null result and nothing
  // printed. Only the missing place for the result, in the last call, is reported.
  EXPECT_EQ(GetEffectByGID(&result, At(3), kEffectKindLDoor, nullptr), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(GetEffectByGID(nullptr, At(1), kEffectKindCounter, &table), 0);
  EXPECT_EQ(capture.Take(), "ERROR (GetEffectByGID): Missing param(s)\n");
}

TEST(GameUtilitiesTest, SkippingAnOptionsValues) {
  // "-A 1 2 -B 3 (empty) 4"
  CScriptLine line;
  ASSERT_EQ(line.AllocScriptLineArgs(7), 1);
  const char* args[] = {"-A", "1", "2", "-B", "3", nullptr, "4"};
  for (int i = 0; i < 7; ++i) line.SetScriptLineArgCopy(i, args[i]);
  struct Case {
    int start, end, position;
  };
  // The position ends on the option's last value, not after it, so a caller's loop can step on
  // from there. It may start on the option or on one of its values. The end index is exclusive,
  // and one beyond the line, such as 40, is held to the seven arguments there are.
  const Case cases[] = {
      {0, 7, 2},  // stops before "-B"
      {3, 7, 6},  // an empty argument is a value
      {0, 2, 1},  // the end index bounds it
      {1, 7, 2}, {2, 7, 2}, {6, 7, 6}, {0, 0, 0}, {5, 40, 6},
  };
  for (const Case& c : cases) {
    int position = c.start;
    SkipOptionArgs(&line, c.end, &position);
    EXPECT_EQ(position, c.position) << c.start << " to " << c.end;
  }
}

}  // namespace

// Definition records: defaults, names, copies, ownership of sub-records and characters, held definitions.
#include "data/definition_records.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/random.h"

namespace {

// The character record is built with the character file: here an address stands for one, and the installed
// deleter records what it is asked to free.
int g_deletedPCs = 0;
CGPC* g_lastDeletedPC = nullptr;
char g_pcTokens[2];

// The address serves only for comparison and must not be read through, since a char lies behind
// it. The two tokens give two distinct addresses, so i is 0 or 1.
CGPC* FakePC(int i) { return reinterpret_cast<CGPC*>(&g_pcTokens[i]); }

// Frees nothing, because the tokens are static storage; it only counts the call and keeps the
// pointer.
void DeleteFakePC(CGPC* pc) {
  ++g_deletedPCs;
  g_lastDeletedPC = pc;
}

class DefinitionRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_deletedPCs = 0;
    g_lastDeletedPC = nullptr;
    SetPCRecordDeleter(DeleteFakePC);
  }
  // The deleter is shared by the whole program, so it is taken out again after each test.
  // Definitions local to a test body are destroyed before this runs and still reach the counting
  // deleter.
  void TearDown() override { SetPCRecordDeleter(nullptr); }
};

TEST_F(DefinitionRecordsTest, NewRecordsHaveTheirDefaults) {
  CGItemDef item;
  EXPECT_EQ(item.itemFlags, kItemFlagGet);
  EXPECT_EQ(item.useCharges, 1);
  EXPECT_EQ(item.damageMultiplier, 100);
  EXPECT_FALSE(item.name);
  EXPECT_FALSE(item.res);
  CGVehicleDef vehicle;
  EXPECT_FLOAT_EQ(vehicle.speed, 1.0f);
  EXPECT_EQ(vehicle.defence, 65535);
  CGItemRes res;
  // Moved off 100 first, so that the 100 checked below can only come from InitItemResRecord.
  res.chance = 3;
  InitItemResRecord(&res);
  EXPECT_EQ(res.chance, 100);
  EXPECT_EQ(res.flags, 0);
}

TEST_F(DefinitionRecordsTest, NamesAreOwnedBoundedAndFreeOfCarriageReturns) {
  CGLocationDef def;
  EXPECT_EQ(SetDefName(&def, "Inn\r"), 1);
  EXPECT_STREQ(def.name.get(), "Inn");
  // A null name is a valid request that clears the text and returns 1; only the null definition at
  // the end of this test is refused with 0.
  EXPECT_EQ(SetDefName(&def, nullptr), 1);
  EXPECT_FALSE(def.name);
  EXPECT_STREQ(def.name.Show(), "");
  // A name 100 characters over the limit is cut to the limit and still reported as set.
  const std::string longName(kMaxDefTextLength + 100, 'x');
  EXPECT_EQ(SetDefName(&def, longName.c_str()), 1);
  EXPECT_EQ(std::string(def.name.get()).size(), static_cast<std::size_t>(kMaxDefTextLength));
  EXPECT_EQ(SetDefName(nullptr, "x"), 0);
}

TEST_F(DefinitionRecordsTest, CopyingACreatureGivesOwnTextsNoPowerAndNoCharacterOwnership) {
  auto* source = new CGCreatureDef();
  SetDefName(source, "Wolf");
  source->look.Set("A grey wolf.");
  source->maxHP = 12;
  source->dice[1] = 6;
  source->power.reset(new CGPower());
  source->power->name.Set("Bite");
  source->power->AllocRanges(2);
  CGPC* pc = FakePC(0);
  source->pc = pc;
  // Two flags are set to tell them apart in the copy: the ownership flag must go while the
  // temporary flag stays.
  source->defFlags = kDefFlagOwnsPC | kDefFlagTemporary;

  CGCreatureDef copy;
  copy.power.reset(new CGPower());  // what the target held before goes
  ASSERT_EQ(CopyCreatureDef(source, &copy), 1);
  EXPECT_STREQ(copy.name.get(), "Wolf");
  // Equal text at another address: with a shared buffer, both records would free the same text.
  EXPECT_NE(copy.name.get(), source->name.get());
  EXPECT_STREQ(copy.look.get(), "A grey wolf.");
  EXPECT_EQ(copy.maxHP, 12);
  EXPECT_EQ(copy.dice[1], 6);
  EXPECT_FALSE(copy.power);
  // The character pointer itself is shared. If the ownership flag came along with it, the
  // character would be freed twice, once by each record.
  EXPECT_EQ(copy.pc, pc);
  EXPECT_EQ(copy.defFlags, kDefFlagTemporary);

  InitCreatureDef(&copy);  // the copy does not own the character: it stays
  EXPECT_EQ(g_deletedPCs, 0);
  EXPECT_EQ(copy.pc, nullptr);
  EXPECT_FALSE(copy.name);
  EXPECT_STREQ(source->power->name.get(), "Bite");
  DestroyCreatureDef(source);  // the owner frees it, once
  EXPECT_EQ(g_deletedPCs, 1);
  EXPECT_EQ(g_lastDeletedPC, pc);
}

TEST_F(DefinitionRecordsTest, ALinkedCharacterThatIsNotOwnedOutlivesTheDefinition) {
  auto* def = new CGCreatureDef();
  def->pc = FakePC(1);
  DestroyCreatureDef(def);
  EXPECT_EQ(g_deletedPCs, 0);
}

TEST_F(DefinitionRecordsTest, CopyingAnNPCLeavesTalkOfferAndGiftBehind) {
  CGNPCDef source;
  SetDefName(&source, "Mara");
  source.talk.Set("Welcome!");
  source.store = 2;
  source.offer.reset(new CGNPCOffer());
  source.give.reset(new CGNPCGive());
  CGNPCDef copy;
  // The target starts with an offer, so the copy has to clear the field and not merely skip it.
  copy.offer.reset(new CGNPCOffer());
  ASSERT_EQ(CopyNPCDef(&source, &copy), 1);
  EXPECT_STREQ(copy.name.get(), "Mara");
  EXPECT_EQ(copy.store, 2);
  EXPECT_FALSE(copy.talk);
  EXPECT_FALSE(copy.offer);
  EXPECT_FALSE(copy.give);
  EXPECT_TRUE(source.offer);
  EXPECT_STREQ(source.talk.get(), "Welcome!");
}

// A SCRIPT power that also got a range list frees both, each its own way (the sanitizers check the frees).
TEST_F(DefinitionRecordsTest, APowerFreesItsRangeListAndItsProgramSeparately) {
  auto* def = new CGCreatureDef();
  def->power.reset(new CGPower());
  CGPower* power = def->power.get();
  power->type = kPowerTypeScript;
  ASSERT_TRUE(power->AllocRanges(3));
  EXPECT_EQ(power->rangeCount, 3);
  auto* program = new CScriptProgram();
  ASSERT_EQ(program->Init(1, 0), 1);
  // The power owns the program from here on, so the test does not delete it.
  power->script.reset(program);
  // Counts of 0 and 65536 are refused, and a refusal leaves the earlier list of 3 in place.
  EXPECT_FALSE(power->AllocRanges(0));
  EXPECT_FALSE(power->AllocRanges(65536));
  EXPECT_EQ(power->rangeCount, 3);
  DestroyCreatureDef(def);
}

TEST_F(DefinitionRecordsTest, ARemovedDefinitionLivesWhileObjectsHoldIt) {
  CVPList* list = new CVPList();
  ASSERT_EQ(list->Init(2), 1);
  auto* def = new CGCreatureDef();
  SetDefName(def, "Rat");
  // The list stores untyped pointers that are read back as CGDef, so the pointer is converted to
  // that type before it goes in.
  list->SetAt(1, static_cast<CGDef*>(def));
  HoldDef(def);
  HoldDef(def);
  // Removal empties the slot at once, but with two holds the record itself stays. Removing the
  // empty slot 1 again, or position 3 of a list of 2, returns 0.
  EXPECT_EQ(RemoveCreatureDef(list, 1), 1);
  EXPECT_EQ(GetCreatureDef(list, 1), nullptr);
  EXPECT_EQ(RemoveCreatureDef(list, 1), 0);
  EXPECT_EQ(RemoveCreatureDef(list, 3), 0);
  // The count goes from 2 to 1, so the name can still be read; after the next release def must not
  // be touched.
  ReleaseDef(def);
  EXPECT_STREQ(def->name.get(), "Rat");  // still held once
  ReleaseDef(def);                       // the last holder frees it

  // Replacing keeps a held definition too; freeing the list then leaves it to its holder.
  auto* first = new CGCreatureDef();
  auto* second = new CGCreatureDef();
  list->SetAt(2, static_cast<CGDef*>(first));
  HoldDef(first);
  EXPECT_EQ(ReplaceDefAt(list, 2, second), 1);
  EXPECT_EQ(GetCreatureDef(list, 2), second);
  // Taken before the list is freed; without this hold the list would free the record and the
  // release below would act on freed memory.
  HoldDef(second);
  FreeCreatureDefList(list);
  ReleaseDef(first);
  ReleaseDef(second);
}

TEST_F(DefinitionRecordsTest, PowerChanceRolls) {
  CGPower power;
  // A fixed seed makes the rolls the same on every run.
  SetRandomSeed(1);
  power.chance = 0;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(RollPowerChance(&power));
  power.chance = 100;
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(RollPowerChance(&power));
  power.chance = 50;
  int fired = 0;
  for (int i = 0; i < 1000; ++i) fired += RollPowerChance(&power) ? 1 : 0;
  // At a chance of 50, about 500 of 1000 rolls fire, with a standard deviation near 16. The bounds
  // lie 150 away on each side, so only a badly skewed roll fails.
  EXPECT_GT(fired, 350);
  EXPECT_LT(fired, 650);
  EXPECT_FALSE(RollPowerChance(nullptr));
}

}  // namespace

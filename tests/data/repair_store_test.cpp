// Repair stores: the repair price and the repair dialogue, answered through the headless platform's keys.
#include "data/repair_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/map_objects.h"
#include "support/display_lines.h"
#include "support/text_window.h"

namespace {

// Each row passes through the price as amount times modifier, times the factor where the store
// uses it. The product is rounded, raised to at least 1 and capped at 2147483647. With amount 5
// and modifier 0.5 the product 2.5 gives 3; amount 1 with factor 0.3 gives 1, not 0. Only an
// amount of 0 may cost 0.
TEST(RepairPriceTest, PricesRoundClampAndCostAtLeastOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // 64 bits wide because the largest row, 65535 x 65535 = 4294836225, is already past the 32-bit
    // result before any modifier applies.
    std::int64_t amount;
    float modifier;
    std::uint8_t usePriceFactor;
    float factor;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"plain", 60, 1.0f, 1, 1.0f, 60},
      {"factor", 10, 1.0f, 1, 1.2f, 12},
      {"modifier and factor", 10, 1.5f, 1, 2.0f, 30},
      {"rounds half up", 5, 0.5f, 1, 1.0f, 3},
      {"factor not used", 10, 1.0f, 0, 5.0f, 10},
      {"minimum", 1, 1.0f, 1, 0.3f, 1},
      {"negative factor still costs one", 10, 1.0f, 1, -2.0f, 1},
      {"nothing is free", 0, 1.0f, 1, 1.0f, 0},
      {"above 32 bits", 65535LL * 65535, 1.0f, 1, 1.0f, 2147483647},
      {"infinite modifier", 1, inf, 1, 1.0f, 2147483647},
      {"below 32 bits", 1000000000, 1.0f, 1, -1000.0f, 1},
      {"infinity times nothing", 0, inf, 1, 1.0f, kPriceUndefined},
      {"no-number factor", 10, 1.0f, 1, nan, kPriceUndefined},
      {"no-number factor not used", 10, 1.0f, 0, nan, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each row, so no price setting carries over from the row before.
    CGRepairStore store;
    store.price.priceModifier = c.modifier;
    store.price.usePriceFactor = c.usePriceFactor;
    EXPECT_EQ(GetRepairPrice(&store, c.amount, c.factor), c.expected);
  }
  // No store gives the same undefined price as a product that is not a number, so callers have one
  // value to test for.
  EXPECT_EQ(GetRepairPrice(nullptr, 10, 1.0f), kPriceUndefined);
}

// The party stands at (5, 10); vehicles are placed on the map list or carried in VEHICLE items.
class RepairStoreTest : public ConsoleWindowTest {
 protected:
  // Offsets in the list are counted from here: a vehicle at (2, 8) is 2 - 5 = 3 to the west and 8
  // - 10 = 2 to the north.
  static constexpr int kPartyX = 5;
  static constexpr int kPartyY = 10;

  // The lists are sized for the highest slots the tests fill. The boat and the cart get different
  // vehicle types so that a store's type list can tell them apart, and a rate of 2 makes 30
  // missing hull points cost 60.
  RepairStoreTest() {
    vehicles.Init(5);
    items.Init(4);
    boatDef.name.Set("boat");
    boatDef.hp = 100;
    boatDef.vehicleType = 2;
    cartDef.name.Set("cart");
    cartDef.hp = 40;
    cartDef.vehicleType = 5;
    statueDef.name.Set("statue");
    skiffItemDef.name.Set("folded skiff");
    skiffItemDef.kind = kItemTypeVehicle;
    stoneDef.name.Set("stone");
    store.rate = 2;
  }
  ~RepairStoreTest() override {
    // Item objects let go of their vehicles before the definitions the vehicles hold go.
    carried.clear();
    placed.clear();
  }

  // The vehicle is owned by `placed`; the list gets only its plain pointer. Placing into a used
  // slot puts the new vehicle in the list, while the old one lives on in `placed` until the
  // fixture goes.
  CGVehicleObj* Place(int slot, CGVehicleDef* def, std::uint16_t hp, std::int16_t x, std::int16_t y) {
    placed.push_back(std::make_unique<CGVehicleObj>());
    CGVehicleObj* vehicle = placed.back().get();
    BindVehicleObjDef(vehicle, static_cast<std::uint16_t>(slot), def);
    vehicle->hp = hp;
    vehicle->x = x;
    vehicle->y = y;
    vehicles.SetAt(slot, vehicle);
    return vehicle;
  }
  // A VEHICLE item holding a vehicle of the definition, or a plain item when def is none.
  CGVehicleObj* Carry(int slot, CGItemDef* itemDef, CGVehicleDef* def, std::uint16_t hp, std::int32_t quantity) {
    // Ownership is nested here: `carried` owns the item and the item owns its vehicle, so the
    // returned pointer is good only as long as the item lives.
    carried.push_back(std::make_unique<CGItemObj>());
    CGItemObj* item = carried.back().get();
    BindItemObjDef(item, static_cast<std::uint16_t>(slot), itemDef);
    item->quantity = quantity;
    items.SetAt(slot, item);
    if (!def) return nullptr;
    auto vehicle = std::make_unique<CGVehicleObj>();
    BindVehicleObjDef(vehicle.get(), 0, def);
    vehicle->hp = hp;
    // Taken before the move below, which leaves `vehicle` empty.
    CGVehicleObj* held = vehicle.get();
    item->attached = std::move(vehicle);
    return held;
  }
  // A null payment stands for a party without any currency, which is not the same as having 0 of
  // it. The result is 1 for every dialogue that runs to an end, refusals and invalid choices
  // included, and 0 for an error.
  int Run(std::int32_t* payment, float factor = 1.0f) {
    return RunRepairStore(&store, payment, factor, &vehicles, &items, kPartyX, kPartyY);
  }
  // Yes or no answers, one key each.
  void Keys(const char* keys) {
    // Queue these before Run, which takes its answers while it runs. When a number is asked for as
    // well, call Answer first, since that question comes before the one about the cost.
    for (const char* k = keys; *k; ++k) Headless().PushKey(*k);
  }
  // Text of earlier runs stays until display.Clear(), so a test comparing the whole text of a
  // later run has to clear first.
  std::string Shown() const { return ShownText(display); }

  CGVehicleDef boatDef;
  CGVehicleDef cartDef;
  CGVehicleDef statueDef;  // no hull points: never repaired
  CGItemDef skiffItemDef;
  CGItemDef stoneDef;
  CGRepairStore store;
  CVPList vehicles;
  CVPList items;
  // These own what the two lists above point to. They are declared after the definitions and so
  // are destroyed before them.
  std::vector<std::unique_ptr<CGVehicleObj>> placed;
  std::vector<std::unique_ptr<CGItemObj>> carried;
};

// Numbers count the candidates, not the slots: map slots 2, 4 and 5 become 1 to 3, and the carried
// boat goes on with 4. An undamaged vehicle is still listed. The empty answer chooses nothing and
// ends with "None".
TEST_F(RepairStoreTest, ListsMapVehiclesWithTheirOffsetsThenCarriedOnes) {
  Place(2, &boatDef, 50, 2, 8);        // 3 west, 2 north
  Place(3, &statueDef, 0, 5, 10);      // no hull points
  Place(4, &cartDef, 40, 5, 10);       // on the party's spot
  Place(5, &boatDef, 100, 7, 13);      // 2 east, 3 south
  Carry(1, &stoneDef, nullptr, 0, 3);  // not a vehicle item
  Carry(2, &skiffItemDef, &boatDef, 70, 1);
  Carry(3, &skiffItemDef, &boatDef, 10, 0);  // none held
  Answer("");
  EXPECT_EQ(Run(nullptr), 1);
  EXPECT_EQ(Shown(),
            "Vehicles:\n1: boat 50/100 (3W 2N)\n2: cart 40/40 (0W 0N)\n3: boat 100/100 (2E 3S)\n"
            "4: boat 70/100 (inventory)\nWhich?\nNone\n");
  EXPECT_FALSE(Headless().Starved());
}

// The filter applies to map and carried vehicles alike: both boats are of type 2 and drop out,
// while the cart's type 5 matches the second entry. With only type 9 served nobody is left, and
// the dialogue ends without a question.
TEST_F(RepairStoreTest, TheTypeListKeepsOnlyTheTypesItServes) {
  Place(1, &boatDef, 50, 2, 8);
  Place(2, &cartDef, 40, 5, 10);
  Carry(1, &skiffItemDef, &boatDef, 70, 1);
  store.types = std::make_unique<CBListEx>();
  store.types->Bytes() = {7, 5};
  // The cart is the one candidate: chosen without a question, and it is whole.
  EXPECT_EQ(Run(nullptr), 1);
  EXPECT_EQ(Shown(), "Vehicles:\n1: cart 40/40 (0W 0N)\nNot damaged\n");
  display.Clear();
  store.types->Bytes() = {9};
  EXPECT_EQ(Run(nullptr), 1);
  EXPECT_EQ(Shown(), "Vehicles:\nNone\n");
  EXPECT_FALSE(Headless().Starved());
}

// With two candidates the valid answers are 1 and 2, so the wrong ones lie just above, just below
// and under zero.
TEST_F(RepairStoreTest, ANumberPicksACandidateAndAnyOtherIsInvalid) {
  Place(1, &cartDef, 40, 5, 10);
  CGVehicleObj* skiff = Carry(1, &skiffItemDef, &boatDef, 70, 1);
  const char* list = "Vehicles:\n1: cart 40/40 (0W 0N)\n2: boat 70/100 (inventory)\n";
  for (const char* wrong : {"3", "0", "-1"}) {
    SCOPED_TRACE(wrong);
    display.Clear();
    Answer(wrong);
    EXPECT_EQ(Run(nullptr), 1);
    EXPECT_EQ(Shown(), std::string(list) + "Which? " + wrong + "\nInvalid selection\n");
  }
  display.Clear();
  std::int32_t money = 100;
  Answer("2");
  Keys("Y");
  EXPECT_EQ(Run(&money), 1);
  EXPECT_EQ(Shown(), std::string(list) + "Which? 2\nCost: 60, pay? YES\nDone\n");
  // The repair changes the vehicle inside the item itself: 30 missing points at 2 each cost 60,
  // which leaves 40 of the 100.
  EXPECT_EQ(skiff->hp, 100);
  EXPECT_EQ(money, 40);
  EXPECT_FALSE(Headless().Starved());
}

// One vehicle on the map, so it is chosen at once; each case sets the store, the hull and the money.
TEST_F(RepairStoreTest, OutcomesOfTheRepair) {
  // The two limits are percentages of the full hull, and 0 switches either off. A maxRepair of 80
  // on a hull of 100 stops at 80, so going from 70 costs 10 x 2 = 20. A vehicle under minCondition
  // is still listed and turned down only afterwards.
  struct Case {
    const char* what;
    std::uint16_t rate;
    std::uint16_t maxRepair;
    std::uint8_t minCondition;
    std::uint16_t fullHP;
    std::uint16_t hp;
    // False passes a null payment, which words the refusal as "no currency" instead of "you have
    // 0".
    bool hasPayment;
    std::int32_t money;
    // One key for each question the case should ask, so none is left over to answer a question of
    // the next case.
    const char* keys;
    const char* shown;  // after the list line
    std::uint16_t hpAfter;
    std::int32_t moneyAfter;
  };
  const Case cases[] = {
      {"full repair", 2, 0, 0, 100, 70, true, 100, "Y", "Cost: 60, pay? YES\nDone\n", 100, 40},
      {"declined", 2, 0, 0, 100, 70, true, 100, "N", "Cost: 60, pay? NO\n", 70, 100},
      {"whole hull", 2, 0, 0, 100, 100, true, 100, "", "Not damaged\n", 100, 100},
      {"above the maximum", 2, 80, 0, 100, 85, true, 100, "", "No more can be done\n", 85, 100},
      {"up to the maximum", 2, 80, 0, 100, 70, true, 100, "Y", "Cost: 20, pay? YES\nDone\n", 80, 80},
      {"below the minimum", 2, 0, 50, 100, 40, true, 100, "", "None\n", 40, 100},
      // 50 percent of 100 by the rules' percentage is 49.
      {"at the minimum", 2, 0, 50, 100, 50, true, 100, "Y", "Cost: 100, pay? YES\nDone\n", 100, 0},
      {"no currency", 2, 0, 0, 100, 70, false, 0, "Y",
       "Cost: 60, pay? YES\nYou don't have that much! (costs 60, you have no currency)\n", 70, 0},
      {"no money", 2, 0, 0, 100, 70, true, 0, "Y",
       "Cost: 60, pay? YES\nYou don't have that much! (costs 60, you have 0)\n", 70, 0},
      {"debt", 2, 0, 0, 100, 70, true, -5, "Y",
       "Cost: 60, pay? YES\nYou don't have that much! (costs 60, you have -5)\n", 70, -5},
      // 30 points for 60, 45 money: 30 x 45 / 60 = 22 points for 44.
      {"partial work", 2, 0, 0, 100, 70, true, 45, "YY",
       "Cost: 60, pay? YES\nYou don't have that much! (costs 60, you have 45)\nPartial work for 44? YES\nDone\n",
       92, 1},
      {"partial work refused", 2, 0, 0, 100, 70, true, 45, "YN",
       "Cost: 60, pay? YES\nYou don't have that much! (costs 60, you have 45)\nPartial work for 44? NO\n"
       "Cancelled\n",
       70, 45},
      // One point for 100 with 50 money scales to no point at all.
      {"too little for a point", 100, 0, 0, 100, 99, true, 50, "Y",
       "Cost: 100, pay? YES\nYou don't have that much! (costs 100, you have 50)\n", 99, 50},
      {"free work needs no currency", 0, 0, 0, 100, 70, false, 0, "Y", "Cost: 0, pay? YES\nDone\n", 100, 0},
      // 200 percent of 40000 is past what hull points hold: the target is 65535.
      {"target held to 16 bits", 0, 200, 0, 40000, 40000, true, 0, "Y", "Cost: 0, pay? YES\nDone\n", 65535, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display.Clear();
    store.rate = c.rate;
    store.maxRepair = c.maxRepair;
    store.minCondition = c.minCondition;
    boatDef.hp = c.fullHP;
    // Slot 1 is filled anew each time, because the case before may have repaired its boat.
    CGVehicleObj* boat = Place(1, &boatDef, c.hp, 2, 8);
    std::int32_t money = c.money;
    Keys(c.keys);
    EXPECT_EQ(Run(c.hasPayment ? &money : nullptr), 1);
    EXPECT_EQ(Shown(), "Vehicles:\n1: boat " + std::to_string(c.hp) + "/" + std::to_string(c.fullHP) +
                           " (3W 2N)\n" + c.shown);
    EXPECT_EQ(boat->hp, c.hpAfter);
    EXPECT_EQ(money, c.moneyAfter);
  }
  EXPECT_FALSE(Headless().Starved());
}

// The refusal text serves both an empty choice and a "no" to the cost; by default the first shows
// "None" and the second nothing. The cost question keeps its default wording, as no format for it
// is set here.
TEST_F(RepairStoreTest, TheStoresOwnTextsReplaceTheDefaults) {
  Place(1, &boatDef, 70, 2, 8);
  Place(2, &cartDef, 40, 5, 10);
  store.headerText.Set("Our slips:");
  store.promptText.Set("Pick one: ");
  store.refusedText.Set("Come again");
  store.invalidText.Set("No such hull");
  store.noDamageText.Set("Sound as a bell");
  store.doneText.Set("Mended");
  struct Case {
    const char* answer;
    const char* keys;
    const char* outcome;
  };
  // The paid repair has to stay last: it raises the boat to 100, while the expected list shows
  // 70/100 for each case.
  const Case cases[] = {
      {"", "", "Pick one:\nCome again\n"},
      {"7", "", "Pick one: 7\nNo such hull\n"},
      {"2", "", "Pick one: 2\nSound as a bell\n"},
      {"1", "N", "Pick one: 1\nCost: 60, pay? NO\nCome again\n"},
      {"1", "Y", "Pick one: 1\nCost: 60, pay? YES\nMended\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    display.Clear();
    std::int32_t money = 100;
    Answer(c.answer);
    Keys(c.keys);
    EXPECT_EQ(Run(&money), 1);
    EXPECT_EQ(Shown(), std::string("Our slips:\n1: boat 70/100 (3W 2N)\n2: cart 40/40 (0W 0N)\n") + c.outcome);
  }
  EXPECT_FALSE(Headless().Starved());
}

// Header and closing text are printed as plain text, so there even "%d" and "%%" stay whole. Only
// the two question formats are filled in, with 60 for the full work and 44 for the partial work.
TEST_F(RepairStoreTest, HostileTextsArePrintedAsTheyStand) {
  Place(1, &boatDef, 70, 2, 8);
  store.headerText.Set("%s%n%d");
  // Only "%d" fits the one number; every other conversion stays literal and "%%" is one "%".
  store.verifyFormat.Set("%n%s cost %d %x%% ");
  store.partialFormat.Set("%n%s%d%s ");
  store.doneText.Set("%n%%");
  std::int32_t money = 45;
  Keys("YY");
  EXPECT_EQ(Run(&money), 1);
  EXPECT_EQ(Shown(),
            "%s%n%d\n1: boat 70/100 (3W 2N)\n%n%s cost 60 %x% YES\n"
            "You don't have that much! (costs 60, you have 45)\n%n%s44%s YES\n%n%%\n");
  EXPECT_EQ(money, 1);
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(RepairStoreTest, NothingToListAndErrors) {
  // Missing lists count as empty ones, so this is a normal end with result 1; a missing store is
  // an error with result 0.
  EXPECT_EQ(RunRepairStore(&store, nullptr, 1.0f, nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(Shown(), "Vehicles:\nNone\n");
  EXPECT_EQ(RunRepairStore(nullptr, nullptr, 1.0f, &vehicles, &items, 0, 0), 0);
  // Searched for rather than compared whole, since the display still holds the text of the run
  // before.
  EXPECT_NE(Shown().find("ERROR (RunRepairStore): Missing parameter"), std::string::npos);
  // An infinite modifier on free work is no price at all: refused before any question.
  display.Clear();
  Place(1, &boatDef, 70, 2, 8);
  // 30 points at rate 0 make an amount of 0, and 0 times infinity is not a number, so the price is
  // undefined. The list is already printed by then, but no key is needed and the money stays as it
  // was.
  store.rate = 0;
  store.price.priceModifier = std::numeric_limits<float>::infinity();
  std::int32_t money = 10;
  EXPECT_EQ(Run(&money), 0);
  EXPECT_EQ(Shown(), "Vehicles:\n1: boat 70/100 (3W 2N)\nERROR (RunRepairStore): Price modifer out of range\n");
  EXPECT_EQ(money, 10);
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace

// Vehicle choice: offsets and filters of the listing, the lookup by number and the question.
#include "data/vehicle_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/item_container.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "support/display_lines.h"
#include "support/console_capture.h"
#include "support/text_window.h"

namespace {

// Vehicles in a list with an empty slot first: a skiff with hit points, a barge with cargo, an unbound raft.
class VehicleListFixture {
 protected:
  // Slots count from 1 and slot 1 stays empty, so numbering by slot instead of by shown vehicle
  // would give the skiff 2 where the tests expect 1.
  VehicleListFixture() {
    list.Init(4);
    skiffDef.name.Set("skiff");
    skiffDef.hp = 30;
    bargeDef.name.Set("barge");
    bargeDef.cargoCapacity = 20000;
    Place(2, &skiffDef, 2, 12);  // 3 west and 2 south of (5, 10)
    Place(3, &bargeDef, 5, 10);  // on the position
    Place(4, nullptr, 9, 9);     // 4 east and 1 north
    vehicles[0].hp = 25;
    vehicles[1].ownName.Set("Gull");
    // The load is a bare weight without items: 1500 against a capacity of 20000 is what the cargo
    // listing prints as 1.5/20.
    vehicles[1].cargo.reset(new CIContainer);
    vehicles[1].cargo->weight = 1500;
  }
  // Slots 2 to 4 map to vehicles[0] to vehicles[2]; another slot would index outside the array. A
  // null def leaves the vehicle unbound, and the listing then shows an empty name.
  void Place(int slot, CGVehicleDef* def, std::int16_t x, std::int16_t y) {
    CGVehicleObj& vehicle = vehicles[slot - 2];
    if (def) BindVehicleObjDef(&vehicle, static_cast<std::uint16_t>(slot), def);
    vehicle.x = x;
    vehicle.y = y;
    list.SetAt(slot, &vehicle);
  }

  CGVehicleDef skiffDef;
  CGVehicleDef bargeDef;
  CGVehicleObj vehicles[3];
  // Declared last, so it is destroyed first, while the vehicles and definitions still exist.
  CVPList list;
};

class VehicleListTest : public ::testing::Test, protected VehicleListFixture {};

TEST_F(VehicleListTest, ListingsShowOffsetsAndWhatTheFilterAsksFor) {
  struct Case {
    int filter;
    int count;
    const char* text;
  };
  // Each filter keeps the one vehicle whose definition sets the matching value, and numbering
  // restarts: the Gull is 2 unfiltered but 1 under the cargo filter. Filter 7 lists the same as 0.
  const Case cases[] = {
      {0, 3, "1: skiff (3W 2S)\n2: Gull (0W 0N)\n3:  (4E 1N)\n"},
      {kVehicleFilterHP, 1, "1: skiff 25/30 (3W 2S)\n"},
      {kVehicleFilterCargo, 1, "1: Gull 1.5/20 (0W 0N)\n"},
      {7, 3, "1: skiff (3W 2S)\n2: Gull (0W 0N)\n3:  (4E 1N)\n"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ListVehiclesHere(&list, c.filter, 5, 10), c.count);
    EXPECT_EQ(capture.Take(), c.text);
  }
  // The capacity in the definition decides whether the barge is listed, so losing its container
  // only turns the load into 0.
  vehicles[1].cargo.reset();
  EXPECT_EQ(ListVehiclesHere(&list, kVehicleFilterCargo, 5, 10), 1);
  EXPECT_EQ(capture.Take(), "1: Gull 0/20 (0W 0N)\n");
  EXPECT_EQ(ListVehiclesHere(nullptr, 0, 0, 0), 0);
}

TEST_F(VehicleListTest, ListedNumbersNameTheVehiclesTheListingShowed) {
  EXPECT_EQ(GetListedVehicle(&list, 0, 1), &vehicles[0]);
  EXPECT_EQ(GetListedVehicle(&list, 0, 3), &vehicles[2]);
  // The number counts within the filtered listing, so the same filter must be passed to the
  // listing and the lookup.
  EXPECT_EQ(GetListedVehicle(&list, kVehicleFilterCargo, 1), &vehicles[1]);
  EXPECT_EQ(GetListedVehicle(&list, kVehicleFilterCargo, 2), nullptr);
  EXPECT_EQ(GetListedVehicle(&list, 0, 0), nullptr);
  EXPECT_EQ(GetListedVehicle(&list, 0, 4), nullptr);
}

// The question, answered through the headless platform's keys on a real text display.
class VehicleSelectTest : public ConsoleWindowTest, protected VehicleListFixture {
 protected:
  // Every line the display holds, trailing blanks cut.
  std::string Shown() const { return ShownText(display); }
};

TEST_F(VehicleSelectTest, TheAnswerPicksByNumberAndAnythingElsePicksNone) {
  struct Case {
    const char* answer;
    int expected;  // index into vehicles, -1 none
  };
  const Case cases[] = {{"2", 1}, {"4", -1}, {"0", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    display.Clear();
    // The answer has to be waiting before the call, because SelectVehicleHere asks and reads it
    // before returning.
    Answer(c.answer);
    CGVehicleObj* chosen = SelectVehicleHere(&list, 0, 5, 10);
    EXPECT_EQ(chosen, c.expected < 0 ? nullptr : &vehicles[c.expected]);
    std::string asked = "Which? " + std::string(c.answer);
    // Shown() cuts trailing blanks, so the empty answer's "Which? " must be cut to "Which?" as
    // well.
    asked.erase(asked.find_last_not_of(' ') + 1);
    EXPECT_EQ(Shown(), "1: skiff (3W 2S)\n2: Gull (0W 0N)\n3:  (4E 1N)\n" + asked + "\n");
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(VehicleSelectTest, NoVehiclesAsksNothing) {
  CVPList empty;
  empty.Init(2);
  // A list with two empty slots and a null list end alike: the message is printed and no question
  // follows.
  EXPECT_EQ(SelectVehicleHere(&empty, 0, 0, 0), nullptr);
  EXPECT_EQ(SelectVehicleHere(nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(Shown(), "You have no vehicles here!\nYou have no vehicles here!\n");
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace

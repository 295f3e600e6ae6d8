// Collision shifts: the order each type tries the neighbours in, and how a border side turns the type.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/pc_record.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace worldtest {
namespace {

struct Step {
  const char* name;
  int dx, dy;
};
constexpr Step kSteps[] = {{"N", 0, -1}, {"NE", 1, -1}, {"E", 1, 0},  {"SE", 1, 1},
                           {"S", 0, 1},  {"SW", -1, 1}, {"W", -1, 0}, {"NW", -1, -1}};

const Step& StepNamed(const std::string& name) {
  for (const Step& s : kSteps) {
    if (name == s.name) return s;
  }
  ADD_FAILURE() << "no step " << name;
  return kSteps[0];
}

// A walled 5 x 5 map; the party's class passes everything but walls.
class CollisionShiftTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(5, 5, kWall);
    game.activeChar = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
    game.activeChar->figure->def->movement = kMoveClassLand;
  }
  void Open(const std::vector<std::string>& steps) {
    frametest::FillCells(game.mapCells, kWall);
    for (const std::string& name : steps) {
      const Step& s = StepNamed(name);
      SetTile(2 + s.dx, 2 + s.dy, kGrass);
    }
  }
  // The name of the step a shift from the centre took, or "-" when it stayed.
  template <class Shift>
  std::string Taken(Shift shift) {
    int x = 2, y = 2;
    EXPECT_EQ(shift(&x, &y), 1);
    for (const Step& s : kSteps) {
      if (x == 2 + s.dx && y == 2 + s.dy) return s.name;
    }
    return x == 2 && y == 2 ? "-" : "?";
  }
};

std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST_F(CollisionShiftTest, EachTypeTakesTheFirstOpenNeighbourInItsOrder) {
  const char* kOrders[] = {
      "S W E SW SE N NW NE", "W N S NW SW E NE SE", "N E W NE NW S SE SW", "E S N SE NE W SW NW",
      "S E W SE SW N NE NW", "W S N SW NW E SE NE", "N W E NW NE S SW SE", "E N S NE SE W NW SW",
  };
  for (int type = 1; type <= 8; ++type) {
    const std::vector<std::string> order = Words(kOrders[type - 1]);
    ASSERT_EQ(order.size(), 8u);
    // Every neighbour from the k-th on is open: the k-th is taken.
    for (std::size_t k = 0; k < order.size(); ++k) {
      Open(std::vector<std::string>(order.begin() + static_cast<long>(k), order.end()));
      EXPECT_EQ(Taken([&](int* x, int* y) { return game.CollisionShift(x, y, type); }), order[k])
          << "type " << type << " with the first " << k << " walled";
    }
    Open({});
    EXPECT_EQ(Taken([&](int* x, int* y) { return game.CollisionShift(x, y, type); }), "-") << "type " << type;
  }
}

TEST_F(CollisionShiftTest, NeighboursOffTheMapAreSkippedAndFaultyArgumentsRefused) {
  frametest::FillCells(game.mapCells, kGrass);
  int x = 0, y = 4;
  EXPECT_EQ(game.CollisionShift(&x, &y, 1), 1);  // S and W lie off the map; E is next
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 4);
  ConsoleCapture capture;
  EXPECT_EQ(game.CollisionShift(&x, &y, 0), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(game.CollisionShift(&x, &y, 9), 0);
  EXPECT_EQ(game.CollisionShift(nullptr, &y, 1), 0);
  EXPECT_EQ(game.BorderCollisionShift(&x, &y, 1, 6), 0);
  EXPECT_EQ(game.BorderCollisionShift(&x, &y, 9, 0), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (CollisionShift): Invalid type 9\n"
            "ERROR (CollisionShift): Position parameters are required\n"
            "ERROR (BorderCollisionShift): Invalid border 6\n"
            "ERROR (BorderCollisionShift): Invalid type 9\n");
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 4);
}

TEST_F(CollisionShiftTest, TheBorderSideTurnsTheTypeWithinItsHand) {
  // The first open step with every neighbour open, then with the four sides walled, names the type.
  const char* kTypeSignature[] = {"", "S SW", "W NW", "N NE", "E SE", "S SE", "W SW", "N NW", "E NE"};
  const std::vector<std::string> kDiagonals = {"NE", "SE", "SW", "NW"};
  const std::vector<std::string> kAll = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  struct Case {
    int type, side, turned;  // turned 0: nothing shifts
  };
  const Case cases[] = {
      {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {4, 1, 1}, {2, 3, 1}, {5, 0, 5}, {5, 1, 6},
      {5, 3, 8}, {8, 2, 6}, {7, 1, 8}, {3, 4, 0}, {6, 5, 0}, {0, 2, 0},
  };
  for (const Case& c : cases) {
    auto shift = [&](int* x, int* y) { return game.BorderCollisionShift(x, y, c.type, c.side); };
    Open(kAll);
    const std::string first = Taken(shift);
    Open(kDiagonals);
    const std::string diagonal = Taken(shift);
    const std::string expected = c.turned ? kTypeSignature[c.turned] : "- -";
    EXPECT_EQ(first + " " + diagonal, expected) << "type " << c.type << " side " << c.side;
  }
}

}  // namespace
}  // namespace worldtest

// Direction input and names: the arrow keys as offsets, absolute and relative, the waits and the words.
#include "world/direction_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/console_capture.h"
#include "support/display_lines.h"
#include "support/text_window.h"

namespace {

// The 9s match no result expected in these tests, where offsets are -1, 0 or 1 and the invalid
// flag is 0 or 1, so an output the call leaves unwritten fails its comparison.
struct Read {
  int dx = 9;
  int dy = 9;
  int invalid = 9;
};

TEST(DirectionKeysTest, ArrowsGiveTheirOffsetAndWordOtherKeysAreInvalid) {
  struct Case {
    int key;
    int dx, dy, invalid;
    const char* printed;
  };
  // The space bar and an unknown key both give the offset (0, 0); only the invalid flag tells
  // "stay here" from "no direction". North is -1 because y grows downwards.
  const Case cases[] = {
      {plat::VK_SPACE, 0, 0, 0, "HERE"},   {plat::VK_LEFT, -1, 0, 0, "WEST"},  {plat::VK_UP, 0, -1, 0, "NORTH"},
      {plat::VK_RIGHT, 1, 0, 0, "EAST"},   {plat::VK_DOWN, 0, 1, 0, "SOUTH"},  {'A', 0, 0, 1, "NOTHING!\n"},
      {0, 0, 0, 1, "NOTHING!\n"},           {plat::VK_RETURN, 0, 0, 1, "NOTHING!\n"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    Read r;
    // The result is 1 even for the invalid keys, so a caller has to look at the invalid flag and
    // not at the return value.
    EXPECT_EQ(GetDirectionKey(&r.dx, &r.dy, &r.invalid, c.key), 1);
    EXPECT_EQ(r.dx, c.dx) << c.key;
    EXPECT_EQ(r.dy, c.dy) << c.key;
    EXPECT_EQ(r.invalid, c.invalid) << c.key;
    EXPECT_EQ(capture.Take(), c.printed) << c.key;
  }
}

TEST(DirectionKeysTest, RelativeArrowsTurnFromTheFacing) {
  struct Case {
    int key;
    int facing;
    int dx, dy;
    const char* printed;
  };
  // Facings count clockwise from north as 0, and the arrow adds its quarter turns modulo 4. Facing
  // 3 with right gives 3 + 1 = 4, which wraps to 0, north (0, -1); a facing of 6 with up counts as
  // 2, south (0, 1).
  const Case cases[] = {
      {plat::VK_UP, 0, 0, -1, "AHEAD"},    {plat::VK_RIGHT, 0, 1, 0, "RIGHT"},  {plat::VK_DOWN, 0, 0, 1, "BEHIND"},
      {plat::VK_LEFT, 0, -1, 0, "LEFT"},   {plat::VK_UP, 1, 1, 0, "AHEAD"},     {plat::VK_LEFT, 1, 0, -1, "LEFT"},
      {plat::VK_RIGHT, 3, 0, -1, "RIGHT"},  // west turned right wraps to north
      {plat::VK_DOWN, 3, 1, 0, "BEHIND"},  {plat::VK_LEFT, 2, 1, 0, "LEFT"},    {plat::VK_UP, 6, 0, 1, "AHEAD"},
      {plat::VK_SPACE, 2, 0, 0, "HERE"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    Read r;
    EXPECT_EQ(GetRelDirectionKey(&r.dx, &r.dy, &r.invalid, c.key, c.facing), 1);
    EXPECT_EQ(r.dx, c.dx) << c.key << " facing " << c.facing;
    EXPECT_EQ(r.dy, c.dy) << c.key << " facing " << c.facing;
    EXPECT_EQ(r.invalid, 0);
    EXPECT_EQ(capture.Take(), c.printed);
  }
  // An unknown key must not fall back on the facing: the offset stays (0, 0) although the facing
  // here is east.
  Read r;
  GetRelDirectionKey(&r.dx, &r.dy, &r.invalid, 'X', 1);
  EXPECT_EQ(r.invalid, 1);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.dy, 0);
  EXPECT_EQ(capture.Take(), "NOTHING!\n");
}

TEST(DirectionKeysTest, NamesOfDirectionsAndBlockedStates) {
  // Values just past either end of the range, 4 and -1, get a name too instead of a null pointer.
  const std::pair<int, const char*> directions[] = {{0, "NORTH"}, {1, "EAST"}, {2, "SOUTH"},
                                                    {3, "WEST"},  {4, "NONE"}, {-1, "NONE"}};
  for (const auto& [value, name] : directions) EXPECT_STREQ(GetDirectionName(value), name) << value;
  // Unlike the directions, the named states start at 1, so 0 reads as NONE.
  const std::pair<int, const char*> blocked[] = {{0, "NONE"}, {1, "UNBLOCKED"}, {2, "BLOCKED"}, {3, "NONE"}};
  for (const auto& [value, name] : blocked) EXPECT_STREQ(GetBlockedName(value), name) << value;
}

class ReadDirectionKeyTest : public ConsoleWindowTest {};

TEST_F(ReadDirectionKeyTest, TheSpaceBarIsRefusedUnlessHereIsAllowed) {
  Read r;
  // The key is queued before the call because ReadDirectionKey takes it from the platform's input,
  // not from an argument.
  Headless().PushKey(plat::VK_SPACE);
  EXPECT_EQ(ReadDirectionKey(&r.dx, &r.dy, &r.invalid, 0), 1);
  EXPECT_EQ(r.invalid, 1);
  Headless().PushKey(plat::VK_SPACE);
  EXPECT_EQ(ReadDirectionKey(&r.dx, &r.dy, &r.invalid, 1), 1);
  EXPECT_EQ(r.invalid, 0);
  Headless().PushKey(plat::VK_DOWN);
  EXPECT_EQ(ReadDirectionKey(&r.dx, &r.dy, &r.invalid, 0), 1);
  EXPECT_EQ(r.dy, 1);
  EXPECT_EQ(r.invalid, 0);
  // A direction word does not end its line but the refusal does, so HERE and SOUTH from two
  // separate reads run together.
  EXPECT_EQ(ShownText(display), "NOT HERE!\nHERESOUTH\n");
}

TEST_F(ReadDirectionKeyTest, AQuitDuringTheWaitReadsAsNoDirection) {
  // With the quit posted and no key queued, the read must still return and fill in its outputs,
  // exactly as it does for an unknown key.
  plat::Get().PostQuitMessage(0);
  Read r;
  EXPECT_EQ(ReadDirectionKey(&r.dx, &r.dy, &r.invalid, 1), 1);
  EXPECT_EQ(r.invalid, 1);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.dy, 0);
  EXPECT_EQ(ShownText(display), "NOTHING!\n");
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace

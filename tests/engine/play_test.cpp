// Play of the sample scenario, driven by keys: what the player sees and does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/cell_array.h"
#include "graphics/overhead_display.h"
#include "play_fixture.h"
#include "support/display_lines.h"

namespace {

using playtest::PlayTest;

// The pixels the window shows for one map cell of the overhead display.
std::vector<std::uint32_t> CellPixels(const plat::HeadlessPlatform& screen, const CMDisplay& display, int x, int y) {
  int column = 0, row = 0, left = 0, top = 0;
  EXPECT_TRUE(display.MapToScreen(&column, &row, x, y));
  display.GetScreenPos(&left, &top);
  const int side = 32 * display.GetScale();  // the sample's frames are 32 x 32
  std::vector<std::uint32_t> pixels;
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) pixels.push_back(screen.Pixel(left + column * side + px, top + row * side + py));
  }
  return pixels;
}

std::uint16_t OverlayTile(const CMDisplay& display, int x, int y) {
  std::uint8_t bytes[2] = {0, 0};
  display.GetOverlayMap()->GetCell(bytes, x, y);
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

TEST_F(PlayTest, TheValeShowsItsCreaturesOnTheirCellsAndCtrlQEndsThePlay) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyX, 3);
  EXPECT_EQ(game->partyY, 6);
  const CMDisplay& display = *ui->ohDisplay;
  // The two marsh rats and the goat of the vale's list stand on their cells, drawn by their figure, and are
  // found there.
  for (auto [x, y] : {std::pair{5, 5}, {7, 3}, {12, 6}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(OverlayTile(display, x, y), 4);
    ASSERT_NE(game->GetCreatureAtPos(x, y, 0), nullptr);
  }
  EXPECT_EQ(OverlayTile(display, 6, 5), 0);
  // Play started without a complaint and waits for a command.
  const std::string text = ShownText(*ui->mainText);
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_NE(text.find("CMD:"), std::string::npos) << text;
  // On the screen, the rats in view look alike and unlike the grass beside them.
  const auto rat = CellPixels(Headless(), display, 5, 5);
  EXPECT_EQ(rat, CellPixels(Headless(), display, 7, 3));
  EXPECT_NE(rat, CellPixels(Headless(), display, 6, 5));
  Headless().PushKey('Q', false, true);
  Headless().PushKey('Y');
  PlayKeys();
  EXPECT_FALSE(Headless().Starved());
  EXPECT_FALSE(Headless().InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
}

}  // namespace

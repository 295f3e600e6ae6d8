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
  // The new game starts where the template puts the character, the vale's start, beside the rats, not on one.
  EXPECT_EQ(game->partyX, 3);
  EXPECT_EQ(game->partyY, 6);
  EXPECT_EQ(game->partyFacing, 1);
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

namespace {

// Notes, at every key the window takes, where the party stands, what the main text shows and the pixels of one
// screen row of map cells: the state the keys before it left.
class StepRecorder : public playtest::PacedPlatform {
 public:
  struct Seen {
    int map = 0, x = 0, y = 0;
    std::string text;
    std::vector<std::uint32_t> row;  // screen row 2 of the overhead view, cell by cell
    std::string status;              // the status panel
    int hp = 0;
  };

  bool GetMessage(plat::Message* out) override {
    const bool got = PacedPlatform::GetMessage(out);
    CGameUI* ui = GetGameUI();
    auto* game = ui ? dynamic_cast<CGame*>(ui->game.get()) : nullptr;
    if (got && out->message == plat::WM_KEYDOWN && game && game->map) {
      Seen seen{game->map->id, game->partyX, game->partyY, ShownText(*ui->mainText), {}, ShownText(*ui->sidebar),
                game->activeChar && game->activeChar->figure ? static_cast<std::int16_t>(game->activeChar->figure->hp)
                                                             : 0};
      const CMDisplay& display = *ui->ohDisplay;
      int left = 0, top = 0, columns = 0;
      display.GetScreenPos(&left, &top);
      display.GetScreenSize(&columns, nullptr);
      const int side = 32 * display.GetScale();
      for (int py = 0; py < side; ++py) {
        for (int px = 0; px < columns * side; ++px) seen.row.push_back(Pixel(left + px, top + 2 * side + py));
      }
      seen_.push_back(std::move(seen));
    }
    return got;
  }
  const std::vector<Seen>& SeenAt() const { return seen_; }

 private:
  std::vector<Seen> seen_;
};

// The pixels of one cell of a recorded screen row.
std::vector<std::uint32_t> RowCell(const std::vector<std::uint32_t>& row, int columns, int side, int column) {
  std::vector<std::uint32_t> cell;
  for (int py = 0; py < side; ++py) {
    const auto start = row.begin() + py * columns * side + column * side;
    cell.insert(cell.end(), start, start + side);
  }
  return cell;
}

// Play watched by a step recorder, which replaces the platform before play starts; the plain one comes back at
// the end.
class RecordedPlayTest : public PlayTest {
 protected:
  void StartRecordedPlay() {
    auto owned = std::make_unique<StepRecorder>();
    screen = owned.get();
    plat::Install(std::move(owned));
    StartSamplePlay();
  }
  void TearDown() override {
    if (screen) {
      if (GetGameUI()) DeleteGameUI();
      plat::Uninstall();
      ReplacePlatform();
      screen = nullptr;
    }
    PlayTest::TearDown();
  }

  // Space passes the turn n times, then Ctrl-Q and Y end the play; every key was seen (Ctrl-Q is two).
  void PassThenQuit(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) screen->QueueKey(plat::VK_SPACE);
    screen->QueueKey('Q', false, true);
    screen->QueueKey('Y');
    PlayKeys();
    EXPECT_FALSE(screen->Starved());
    EXPECT_FALSE(screen->KeysLeft());
    ASSERT_EQ(screen->SeenAt().size(), n + 3);
  }

  StepRecorder* screen = nullptr;
};

TEST_F(RecordedPlayTest, ArrowKeysWalkTheValeIntoTheTownAcrossItsWrappingEdgeAndBack) {
  ASSERT_NO_FATAL_FAILURE(StartRecordedPlay());
  // The creatures hold still (the developers' AI switch), so the walk's cells stay free.
  game->npcAIOn = 0;
  // East one step; north; north again into the water; east along the row to the vale's edge and through it, yes;
  // in the town north across its wrapping edge; west through the gate, yes; then Ctrl-Q and Y.
  screen->QueueKey(plat::VK_RIGHT);
  screen->QueueKey(plat::VK_UP);
  screen->QueueKey(plat::VK_UP);
  for (int i = 0; i < 11; ++i) screen->QueueKey(plat::VK_RIGHT);
  screen->QueueKey(plat::VK_RIGHT);
  screen->QueueKey('Y');
  for (int i = 0; i < 7; ++i) screen->QueueKey(plat::VK_UP);
  screen->QueueKey(plat::VK_LEFT);
  screen->QueueKey('Y');
  screen->QueueKey('Q', false, true);
  screen->QueueKey('Y');
  PlayKeys();
  EXPECT_FALSE(screen->Starved());
  EXPECT_FALSE(screen->InputPending());
  EXPECT_FALSE(screen->KeysLeft());
  const auto& seen = screen->SeenAt();
  ASSERT_EQ(seen.size(), 28u);  // Ctrl-Q is two keys: Control, then Q
  struct Where {
    int key, map, x, y;
  } const path[] = {
      {0, 1, 3, 6},  {1, 1, 4, 6},   {2, 1, 4, 5},  {3, 1, 4, 5},  // the water stops the second step north
      {14, 1, 15, 5}, {15, 1, 15, 5},                                // at the edge, asked
      {16, 2, 0, 6},  {22, 2, 0, 0},  {23, 2, 0, 11},                // the town's gate; north across its edge
      {25, 1, 15, 6},                                                // back at the vale's east edge
  };
  for (const Where& w : path) {
    SCOPED_TRACE(testing::Message() << "key " << w.key);
    EXPECT_EQ(seen[w.key].map, w.map);
    EXPECT_EQ(seen[w.key].x, w.x);
    EXPECT_EQ(seen[w.key].y, w.y);
  }
  // The first step moved the view with the party: the row shows what lay one cell further east.
  const int side = 64, columns = 9;
  for (int column = 0; column + 1 < columns; ++column) {
    EXPECT_EQ(RowCell(seen[1].row, columns, side, column), RowCell(seen[0].row, columns, side, column + 1)) << column;
  }
  EXPECT_NE(seen[1].row, seen[0].row);
  // The refused step and the questions, as the player read them.
  EXPECT_NE(seen[3].text.find("NORTH--INVALID MOVE!"), std::string::npos) << seen[3].text;
  EXPECT_NE(seen[15].text.find("Are you sure you wish to exit?"), std::string::npos) << seen[15].text;
  EXPECT_NE(seen[24].text.find("Are you sure you wish to exit?"), std::string::npos) << seen[24].text;
  EXPECT_NE(seen[16].text.find("You pass through the gate of Orvanel."), std::string::npos) << seen[16].text;
  // The town's start script greets the character by name on arrival.
  EXPECT_NE(seen[16].text.find("You pass through the gate of Orvanel.\nThe lanterns of Orvanel burn along the "
                               "street. Welcome, Wren.\n"),
            std::string::npos)
      << seen[16].text;
  EXPECT_NE(seen[25].text.find("You leave the town for the vale."), std::string::npos) << seen[25].text;
  EXPECT_EQ(seen[25].text.find("ERROR"), std::string::npos) << seen[25].text;
}

}  // namespace

namespace {

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(RecordedPlayTest, PassingOnTheValeBringsItsTurnScriptsHeronEveryFourthTurn) {
  ASSERT_NO_FATAL_FAILURE(StartRecordedPlay());
  // The rats hold still (the developers' AI switch): only the turn script speaks.
  game->npcAIOn = 0;
  ASSERT_NO_FATAL_FAILURE(PassThenQuit(8));
  const auto& seen = screen->SeenAt();
  // seen[k] is what the player saw after k passes: the script waits four turns between its lines.
  const int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 2};
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(CountOf(seen[k].text, "A heron calls somewhere over the lake."), expected[k]) << "after " << k
                                                                                             << " passes";
  }
  EXPECT_EQ(seen[8].text.find("ERROR"), std::string::npos) << seen[8].text;
}

}  // namespace

namespace {

TEST_F(RecordedPlayTest, TheMarshRatClosesInAndBitesWhileThePlayerWaits) {
  constexpr std::size_t kPasses = 6;
  ASSERT_NO_FATAL_FAILURE(StartRecordedPlay());
  ASSERT_NO_FATAL_FAILURE(PassThenQuit(kPasses));
  const auto& seen = screen->SeenAt();
  const std::string& last = seen[kPasses].text;
  // The rat by the lake comes up and attacks: its lines at the standard verbosity, hit or miss.
  EXPECT_NE(last.find("Marsh Rat ATTACKS--"), std::string::npos) << last;
  EXPECT_EQ(last.find("ERROR"), std::string::npos) << last;
  // Its bites take hit points, and the status panel shows them falling.
  EXPECT_LT(seen[kPasses].hp, seen[0].hp);
  EXPECT_GT(seen[kPasses].hp, 0) << "the character lives through the test";
  int shownChanges = 0;
  for (std::size_t k = 1; k <= kPasses; ++k) {
    if (seen[k].hp < seen[k - 1].hp) {
      EXPECT_NE(seen[k].status, seen[k - 1].status) << "after pass " << k;
      ++shownChanges;
    }
  }
  EXPECT_GT(shownChanges, 0);
}

}  // namespace

namespace {

// Notes, at every key the window takes, the state a fight and a dark cave are judged by: the rat's cell and its
// neighbour's pixels while they are in view, and how bright the whole overhead view is.
class FightAndLightRecorder : public StepRecorder {
 public:
  struct Seen {
    int map = 0;
    bool ratThere = false;
    std::vector<std::uint32_t> ratCell, grassCell;  // empty while off the view
    std::uint8_t darkness = 0;
    std::int16_t lightLeft = 0;
    std::uint16_t spellPoints = 0;
    std::uint64_t brightness = 0;  // the sum of the view's colour bytes
  };

  bool GetMessage(plat::Message* out) override {
    const bool got = StepRecorder::GetMessage(out);
    CGameUI* ui = GetGameUI();
    auto* game = ui ? dynamic_cast<CGame*>(ui->game.get()) : nullptr;
    if (got && out->message == plat::WM_KEYDOWN && game && game->map && game->activeChar) {
      const CMDisplay& display = *ui->ohDisplay;
      Seen seen{game->map->id, false, {}, {}, game->darkness, game->lightLeft, game->activeChar->spellPoints, 0};
      if (seen.map == 1) {
        seen.ratThere = game->GetCreatureAtPos(kRatX, kRatY, 0) != nullptr;
        seen.ratCell = Cell(display, kRatX, kRatY);
        seen.grassCell = Cell(display, kRatX + 1, kRatY);
      }
      int left = 0, top = 0, columns = 0, rows = 0;
      display.GetScreenPos(&left, &top);
      display.GetScreenSize(&columns, &rows);
      const int side = 32 * display.GetScale();
      for (int py = 0; py < rows * side; ++py) {
        for (int px = 0; px < columns * side; ++px) {
          const std::uint32_t p = Pixel(left + px, top + py);
          seen.brightness += (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF);
        }
      }
      seen_.push_back(std::move(seen));
    }
    return got;
  }
  const std::vector<Seen>& Watched() const { return seen_; }

  static constexpr int kRatX = 5, kRatY = 5;

 private:
  std::vector<std::uint32_t> Cell(const CMDisplay& display, int x, int y) const {
    int column = 0, row = 0, left = 0, top = 0;
    if (!display.MapToScreen(&column, &row, x, y)) return {};
    display.GetScreenPos(&left, &top);
    const int side = 32 * display.GetScale();
    std::vector<std::uint32_t> pixels;
    for (int py = 0; py < side; ++py) {
      for (int px = 0; px < side; ++px) pixels.push_back(Pixel(left + column * side + px, top + row * side + py));
    }
    return pixels;
  }

  std::vector<Seen> seen_;
};

class FightAndLightTest : public RecordedPlayTest {
 protected:
  void StartWatchedPlay() {
    auto owned = std::make_unique<FightAndLightRecorder>();
    watcher = owned.get();
    screen = owned.get();
    plat::Install(std::move(owned));
    StartSamplePlay();
  }
  FightAndLightRecorder* watcher = nullptr;
};

// The first index at or after from whose shown text holds what; -1 when none does.
int FirstShowing(const std::vector<StepRecorder::Seen>& seen, std::size_t from, const std::string& what) {
  for (std::size_t k = from; k < seen.size(); ++k) {
    if (seen[k].text.find(what) != std::string::npos) return static_cast<int>(k);
  }
  return -1;
}

TEST_F(FightAndLightTest, TheRatIsFoughtToDeathASpellCastAndTheDarkCaveLitByATorch) {
  ASSERT_NO_FATAL_FAILURE(StartWatchedPlay());
  // The creatures hold still (the developers' AI switch): the rat waits to be struck and the walk stays free.
  game->npcAIOn = 0;
  constexpr int kStrikes = 12;  // the rat's four hit points fall long before this many sword strokes
  // East and north to stand west of the rat; strike east until it dies (then at its empty cell).
  screen->QueueKey(plat::VK_RIGHT);
  screen->QueueKey(plat::VK_UP);
  for (int i = 0; i < kStrikes; ++i) {
    screen->QueueKey('A');
    screen->QueueKey(plat::VK_RIGHT);
  }
  // Cast the first known spell, Kindle, chosen by its place in the list.
  screen->QueueKey('C');
  screen->QueueText("1");
  screen->QueueKey(plat::VK_RETURN);
  // East along row 5 to the column clear of the lake, north to the vale's edge and through it into the cave, yes.
  for (int i = 0; i < 4; ++i) screen->QueueKey(plat::VK_RIGHT);
  for (int i = 0; i < 6; ++i) screen->QueueKey(plat::VK_UP);
  screen->QueueKey('Y');
  // A turn in the dark; light a torch; a turn in its light; then Ctrl-Q and Y.
  screen->QueueKey(plat::VK_SPACE);
  screen->QueueKey('I');
  screen->QueueKey(plat::VK_SPACE);
  screen->QueueKey('Q', false, true);
  screen->QueueKey('Y');
  PlayKeys();
  EXPECT_FALSE(screen->Starved());
  EXPECT_FALSE(screen->KeysLeft());
  const auto& seen = screen->SeenAt();
  const auto& watched = watcher->Watched();
  ASSERT_EQ(seen.size(), 2u + 2 * kStrikes + 3 + 4 + 6 + 1 + 3 + 3);  // Ctrl-Q is two keys
  ASSERT_EQ(watched.size(), seen.size());

  // The fight: the rat stands on its cell, drawn unlike the grass, until a stroke kills it; then its cell is
  // empty and shows the grass beside it.
  const std::size_t fightStart = 2, castKey = fightStart + 2 * kStrikes;
  const int killed = FirstShowing(seen, fightStart, "Marsh Rat KILLED!");
  ASSERT_GT(killed, 0) << seen[castKey].text;
  ASSERT_LE(static_cast<std::size_t>(killed), castKey);
  ASSERT_FALSE(watched[fightStart].ratCell.empty());
  EXPECT_TRUE(watched[fightStart].ratThere);
  EXPECT_NE(watched[fightStart].ratCell, watched[fightStart].grassCell);
  EXPECT_NE(seen[fightStart + 1].text.find("ATTACK--"), std::string::npos) << seen[fightStart + 1].text;
  EXPECT_FALSE(watched[killed].ratThere);
  EXPECT_EQ(watched[killed].ratCell, watched[killed].grassCell);
  EXPECT_EQ(seen[castKey].text.find("ERROR"), std::string::npos) << seen[castKey].text;

  // The spell: listed, chosen by its place, its words spoken; its points spent unless the flame guttered.
  const std::string& cast = seen[castKey + 3].text;
  EXPECT_NE(cast.find("CAST:"), std::string::npos) << cast;
  EXPECT_NE(cast.find("Kindle"), std::string::npos) << cast;
  EXPECT_NE(cast.find("You cup your hands and whisper to the spark."), std::string::npos) << cast;
  const bool guttered = cast.find("The flame gutters and dies") != std::string::npos;
  EXPECT_EQ(watched[castKey + 3].spellPoints, guttered ? 6 : 4) << cast;

  // The cave: reached through the vale's northern edge, dark, and lit by the torch.
  const std::size_t inCave = castKey + 3 + 4 + 6 + 1, dark = inCave + 1, lit = dark + 1, after = lit + 1;
  EXPECT_NE(seen[inCave - 1].text.find("Are you sure you wish to exit?"), std::string::npos) << seen[inCave - 1].text;
  EXPECT_EQ(seen[inCave].map, 4);
  EXPECT_NE(seen[inCave].text.find("You duck under the hill into a cave."), std::string::npos) << seen[inCave].text;
  EXPECT_NE(seen[dark].text.find("IT'S DARK!"), std::string::npos) << seen[dark].text;
  EXPECT_NE(watched[dark].darkness, 0);
  EXPECT_NE(seen[lit].text.find("IGNITE A Pitch Torch"), std::string::npos) << seen[lit].text;
  EXPECT_EQ(watched[lit].darkness, 0);
  EXPECT_GT(watched[lit].lightLeft, 0);
  EXPECT_GT(watched[after].brightness, watched[dark].brightness);
  // No further turn in the torch's light finds it dark.
  EXPECT_EQ(CountOf(seen[after].text, "IT'S DARK!"), CountOf(seen[lit].text, "IT'S DARK!")) << seen[after].text;
  EXPECT_EQ(seen[after].text.find("ERROR"), std::string::npos) << seen[after].text;
}

}  // namespace

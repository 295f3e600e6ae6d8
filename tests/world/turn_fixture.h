// A running game with a lone character on the fixture's map, and a transcript stamped with the virtual clock:
// the fixture of the turn loop and the world turn's checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/window.h"
#include "platform/platform.h"
#include "support/key_router.h"
#include "world/world_fixture.h"

namespace worldtest {

// Every piece of text the console prints, with the virtual time it was printed at: the gaps between the marks
// of two world turns are the pauses the turn loop took.
class StampedTranscript : public CConsoleSink {
 public:
  StampedTranscript() : previous_(SetConsoleSink(this)) {}
  ~StampedTranscript() override { SetConsoleSink(previous_); }
  StampedTranscript(const StampedTranscript&) = delete;
  StampedTranscript& operator=(const StampedTranscript&) = delete;

  void WriteText(const char* text, std::size_t length) override {
    pieces.emplace_back(plat::Get().MonotonicMs(), std::string(text, length));
    if (onText) onText(pieces.back().second);
  }
  std::string Text() const {
    std::string all;
    for (const auto& piece : pieces) all += piece.second;
    return all;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& piece : pieces) n += piece.second == text;
    return n;
  }
  // The time between one printing of the text and the next.
  std::vector<std::uint64_t> GapsBetween(const std::string& text) const {
    std::vector<std::uint64_t> gaps;
    bool seen = false;
    std::uint64_t last = 0;
    for (const auto& piece : pieces) {
      if (piece.second != text) continue;
      if (seen) gaps.push_back(piece.first - last);
      seen = true;
      last = piece.first;
    }
    return gaps;
  }
  void Clear() { pieces.clear(); }

  std::vector<std::pair<std::uint64_t, std::string>> pieces;
  // Looks at every piece as it is printed (a test answers a question when it is asked).
  std::function<void(const std::string&)> onText;

 private:
  CConsoleSink* previous_;
};

class TurnTest : public WorldTest {
 protected:
  static constexpr std::uint16_t kFoodID = 3;

  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(8, 8);
    pc = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(pc), 1);
    game.activeChar = pc;
    pc->figure->def->maxHP = 20;
    pc->figure->def->name.Set("Hero");
    pc->figure->hp = 20;
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    game.partyX = 4;
    game.partyY = 4;
    game.gameRunning = 1;
    game.freshArrival = 0;
    // Keys pushed through the headless platform reach the console's key input; a closed window quits.
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    WorldTest::TearDown();
  }

  // A food item held by the character, its definition in the game's table.
  CGItemObj* GiveFood(std::int32_t quantity, std::uint32_t weight = 0) {
    CGItemDef* def = AddItemDef(kFoodID, kGrass);
    def->kind = kItemTypeFood;
    def->weight = weight;
    pc->inventory->itemDefs = game.itemDefs.get();
    CGItemObj* food = pc->inventory->GetCreateItem(kFoodID);
    if (food) food->quantity = quantity;
    return food;
  }

  std::int16_t HP() const { return static_cast<std::int16_t>(pc->figure->hp); }

  CGPC* pc = nullptr;
  CKeyInput input{nullptr};
  KeyRouter router{&input};
  StampedTranscript transcript;
};

}  // namespace worldtest

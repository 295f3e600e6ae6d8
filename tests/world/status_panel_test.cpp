// The status panel, read back cell by cell from the window: labels, number forms, inverted values below their
// limit (also after the sidebar is redrawn from its marks), the vehicle's row, the configurable slots, and a
// sidebar shorter than the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "support/headless.h"
#include "world/game.h"

namespace {

constexpr int kCellWidth = 7, kCellHeight = 15;
constexpr std::uint16_t kCurrency = 1, kFood = 2, kLight = 11;
const std::string kBlankRow(10, ' ');
const std::string kPlain(10, '.');

class StatusPanelTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 400, 300), 1);
    pc = new CGPC;
    ASSERT_EQ(CreatePCParts(pc), 1);
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    game.activeChar = pc;
  }
  // A new sidebar of 10 columns, as the shell makes one; it starts by blanking its part of the window.
  void MakeSidebar(int rows) {
    game.sidebarText = nullptr;
    sidebar = std::make_unique<CTextDisplay>();
    ASSERT_EQ(sidebar->SetWindow(GetMainWindow(), 0, 0), 1);
    ASSERT_EQ(sidebar->SetMaxSize(10, rows), 1);
    ASSERT_EQ(sidebar->InitBuffer(rows), 1);
    ASSERT_EQ(sidebar->SetDefaultFont(1), 1);
    ASSERT_EQ(sidebar->AllocAttributes(), 1);
    ASSERT_EQ(sidebar->BlankScreen(), 1);
    game.sidebarText = sidebar.get();
  }
  void Body(int hp, int maxHP) {
    pc->figure->hp = static_cast<std::uint16_t>(hp);
    pc->figure->def->maxHP = static_cast<std::uint16_t>(maxHP);
  }
  // An inventory item of the type in its own slot.
  CGItemObj* Hold(int slot, std::uint16_t type, std::int32_t quantity) {
    auto* def = new CGItemDef;
    def->kind = type;
    auto* item = new CGItemObj;
    item->def.reset(def);
    DiscardDef(def);  // freed with the item
    item->quantity = quantity;
    EXPECT_EQ(pc->inventory->items->SetAt(slot, item), 1);
    return item;
  }
  std::string Text(int row) { return Headless().ScreenText(0, row * kCellHeight, 10, kCellWidth); }
  // 'x' for each cell drawn inverted (the background in the text colour), '.' for a normal one.
  std::string Inverted(int row) {
    std::string out;
    for (int c = 0; c < 10; ++c) out += Headless().Pixel(c * kCellWidth, row * kCellHeight) == 0xffffff ? 'x' : '.';
    return out;
  }

  std::unique_ptr<CTextDisplay> sidebar;
  CGame game;
  CGPC* pc = nullptr;  // the game's
};

TEST_F(StatusPanelTest, ValuesBelowTheirLimitAreInvertedCellByCell) {
  MakeSidebar(6);
  CGItemObj* food = Hold(1, kFood, 0);
  struct Case {
    int hp, maxHP, food;
    const char* hpRow;
    const char* hpMarks;
    const char* foodRow;
    const char* foodMarks;
  } cases[] = {
      {12, 20, 100, "H.P.=0012 ", ".....xxxx.", "FOOD=0100 ", ".........."},
      {20, 20, 40, "H.P.=0020 ", "..........", "FOOD=0040 ", ".....xxxx."},
      {12, 20, 40, "H.P.=0012 ", ".....xxxx.", "FOOD=0040 ", ".....xxxx."},
  };
  for (const Case& k : cases) {
    Body(k.hp, k.maxHP);
    food->quantity = k.food;
    ASSERT_EQ(game.UpdateStatusPanel(), 1);
    // As drawn, and as the sidebar's marks redraw it.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(Text(0), k.hpRow);
      EXPECT_EQ(Inverted(0), k.hpMarks) << k.hp << "/" << k.maxHP << " pass " << pass;
      EXPECT_EQ(Text(1), k.foodRow);
      EXPECT_EQ(Inverted(1), k.foodMarks) << k.food << " food, pass " << pass;
      EXPECT_EQ(Inverted(2), kPlain) << "pass " << pass;
      ASSERT_EQ(sidebar->Redraw(), 1);
    }
  }
}

TEST_F(StatusPanelTest, NumbersHaveFourDigitsAndLargeOnesCountThousands) {
  MakeSidebar(6);
  Hold(3, kCurrency, 42);
  pc->experience = 123456;
  ASSERT_EQ(game.UpdateStatusPanel(), 1);
  EXPECT_EQ(Text(2), "EXP.=0123K");
  EXPECT_EQ(Text(3), "GOLD=0042 ");
  struct Case {
    int value;
    const char* row;
  } cases[] = {{7, "EXP.=0007 "}, {99999, "EXP.=99999"}, {123456, "EXP.=0123K"}, {100000, "EXP.=0100K"}, {0, "EXP.=0000 "}};
  // Each rewrite follows a longer one, so a value that did not erase the old one shows.
  for (const Case& k : cases) {
    ASSERT_EQ(game.UpdateStatusField(kSBFieldXP, 123456), 1);
    ASSERT_EQ(game.UpdateStatusField(kSBFieldXP, k.value), 1);
    EXPECT_EQ(Text(2), k.row) << k.value;
  }
}

TEST_F(StatusPanelTest, ABoardedVehicleWithHitPointsOwnsRowZero) {
  MakeSidebar(6);
  Body(12, 20);
  auto* vehicleDef = new CGVehicleDef;
  vehicleDef->hp = 50;
  pc->vehicle = new CGVehicleObj;
  pc->vehicle->def.reset(vehicleDef);
  DiscardDef(vehicleDef);  // freed with the vehicle
  pc->vehicle->hp = 30;
  ASSERT_EQ(game.UpdateStatusPanel(), 1);
  EXPECT_EQ(Text(0), "H.P.=0030 ");
  EXPECT_EQ(Inverted(0), ".....xxxx.");
  // The character's own hit points do not reach the row while the vehicle shows.
  EXPECT_EQ(game.UpdateStatusField(kSBFieldHP, 5), 1);
  EXPECT_EQ(Text(0), "H.P.=0030 ");
  EXPECT_EQ(game.UpdateStatusField(kSBFieldVHP, 50), 1);
  EXPECT_EQ(Text(0), "H.P.=0050 ");
  EXPECT_EQ(Inverted(0), kPlain);
  // A vehicle without hit points of its own leaves the row to the character.
  vehicleDef->hp = 0;
  EXPECT_EQ(game.UpdateStatusField(kSBFieldVHP, 7), 1);
  EXPECT_EQ(Text(0), "H.P.=0050 ");
  EXPECT_EQ(game.UpdateStatusField(kSBFieldHP, 5), 1);
  EXPECT_EQ(Text(0), "H.P.=0005 ");
}

TEST_F(StatusPanelTest, SlotsDrawOnlyTheirOwnKinds) {
  struct Case {
    const char* name;
    std::uint8_t slot4, slot5;
    std::uint8_t wind, currentWind;
    std::uint16_t maxSP;
    const char* row4;
    const char* row5;
  } cases[] = {
      {"HP in slot 4", kSBFieldHP, 0, 0, 0, 0, "          ", "          "},
      {"torches in slot 5 only", 0, kSBFieldTorches, 0, 0, 0, "          ", "TRCH=0003 "},
      {"wind while off", kSBFieldWind, 0, 0, 2, 0, "          ", "          "},
      {"wind while on", kSBFieldWind, kSBFieldTorches, 1, 2, 0, "WIND=EAST ", "TRCH=0003 "},
      {"calm", 0, kSBFieldWind, 1, 5, 0, "          ", "WIND=CALM "},
      {"no spell points", kSBFieldSP, 0, 0, 0, 0, "          ", "          "},
      {"spell points", 0, kSBFieldSP, 0, 0, 10, "          ", "S.P.=0004 "},
  };
  Hold(2, kLight, 3);
  for (const Case& k : cases) {
    // A fresh sidebar each time: slots that draw nothing leave it as it was.
    MakeSidebar(6);
    pc->maxSpellPoints = k.maxSP;
    pc->spellPoints = 4;
    game.statusFields[0] = k.slot4;
    game.statusFields[1] = k.slot5;
    game.wind = k.wind;
    game.currentWind = k.currentWind;
    game.spShown = 0;
    ASSERT_EQ(game.UpdateStatusPanel(), 1);
    EXPECT_EQ(Text(4), k.row4) << k.name;
    EXPECT_EQ(Text(5), k.row5) << k.name;
    EXPECT_EQ(game.spShown, k.maxSP ? 1 : 0) << k.name;
  }
}

TEST_F(StatusPanelTest, WindUpdatesDrawTheSlotsWordsAndOnlyWhileWindIsOn) {
  MakeSidebar(6);
  game.statusFields[1] = kSBFieldWind;
  game.wind = 1;
  game.currentWind = 1;
  ASSERT_EQ(game.UpdateStatusPanel(), 1);
  EXPECT_EQ(Text(5), "WIND=NORTH");
  EXPECT_EQ(game.UpdateStatusField(kSBFieldWind, 2), 1);
  EXPECT_EQ(Text(5), "WIND=EAST ");
  game.wind = 0;
  EXPECT_EQ(game.UpdateStatusField(kSBFieldWind, 4), 1);
  EXPECT_EQ(Text(5), "WIND=EAST ");
}

TEST_F(StatusPanelTest, SpellPointUpdatesFollowTheShownFlag) {
  MakeSidebar(6);
  game.statusFields[0] = kSBFieldSP;
  pc->maxSpellPoints = 10;
  pc->spellPoints = 4;
  ASSERT_EQ(game.UpdateStatusPanel(), 1);
  EXPECT_EQ(game.spShown, 1);
  EXPECT_EQ(Text(4), "S.P.=0004 ");
  EXPECT_EQ(Inverted(4), ".....xxxx.");
  EXPECT_EQ(game.UpdateStatusField(kSBFieldSP, 10), 1);
  EXPECT_EQ(Text(4), "S.P.=0010 ");
  EXPECT_EQ(Inverted(4), kPlain);
  EXPECT_EQ(game.UpdateStatusField(kSBFieldSP, 9), 1);
  EXPECT_EQ(Inverted(4), ".....xxxx.");

  EXPECT_EQ(game.ClearStatusSlot(kSBFieldSP), 1);
  EXPECT_EQ(game.spShown, 0);
  EXPECT_EQ(Text(4), kBlankRow);
  ASSERT_EQ(sidebar->Redraw(), 1);
  EXPECT_EQ(Inverted(4), kPlain) << "the slot's marks go with it";
  EXPECT_EQ(Inverted(5), kPlain);
  // Not shown any more: an update draws nothing.
  EXPECT_EQ(game.UpdateStatusField(kSBFieldSP, 3), 1);
  EXPECT_EQ(Text(4), kBlankRow);
  EXPECT_EQ(game.ClearStatusSlot(kSBFieldGold), 0);
}

TEST_F(StatusPanelTest, AShortSidebarKeepsItsLastRowForGold) {
  MakeSidebar(4);
  Hold(1, kCurrency, 42);
  Hold(2, kLight, 9);
  game.statusFields[0] = kSBFieldTorches;
  game.statusFields[1] = kSBFieldTorches;
  ASSERT_EQ(game.UpdateStatusPanel(), 1);
  EXPECT_EQ(Text(3), "GOLD=0042 ");
  EXPECT_EQ(game.UpdateStatusField(kSBFieldTorches, 7), 1);
  EXPECT_EQ(game.ClearStatusSlot(kSBFieldTorches), 1);
  EXPECT_EQ(Text(3), "GOLD=0042 ");
  EXPECT_EQ(game.UpdateStatusForItem(pc->inventory->FindByType(kCurrency)), 1);
  EXPECT_EQ(Text(3), "GOLD=0042 ");
}

}  // namespace

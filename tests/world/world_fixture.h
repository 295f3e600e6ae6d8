// A game on a small overhead map of known tiles, shown on a headless display: the fixture of the world's rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "contracts/ui_control.h"
#include "data/definition_list.h"
#include "data/definition_records.h"
#include "data/effects_table.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/pointer_lists.h"
#include "framework/window.h"
#include "graphics/cell_array.h"
#include "graphics/frame_set.h"
#include "graphics/frame_test_util.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "support/headless.h"
#include "world/game.h"

namespace worldtest {

// The fixture's tiles: grass passes every class, water is terrain 5, the wall is BLOCKED, the figure shows
// creatures and the glass tile is CLEAR (an object on it is not drawn).
constexpr std::uint16_t kGrass = 1, kWater = 2, kWall = 3, kFigure = 4, kGlass = 5;
constexpr std::uint16_t kWaterTerrain = 5, kWallTerrain = 1;
constexpr int kViewColumns = 9, kViewRows = 7;

class WorldTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 200 + 16, 150 + 39), 1);
    ASSERT_EQ(frames.Init(2, 2, 4, 16, 0), 1);
    ASSERT_EQ(tiles.Init(16, 0, 0), 1);
    AddTile(kGrass, kBlockingUnblocked, 0);
    AddTile(kWater, kBlockingUnblocked, kWaterTerrain);
    AddTile(kWall, kBlockingBlocked, kWallTerrain);
    AddTile(kFigure, kBlockingUnblocked, 0);
    AddTile(kGlass, kBlockingClear, 0);
    ASSERT_EQ(display.SetGeometry(0, 0, kViewColumns, kViewRows, 1), 1);
    ASSERT_EQ(display.SetTileAndFrameSets(&tiles, &frames), 1);
    game.uiControl = &control;
    game.overheadDisplay = &display;
    game.tileSet = &tiles;
    game.displayKind = kDisplayTypeOverhead;
  }

  // A lone active character: its figure bound to a bare private definition, the game owning the record.
  CGPC* AddActiveCharacter() {
    CGPC* pc = InitPC(new CGPC());
    EXPECT_EQ(CreatePCParts(pc), 1);
    game.activeChar = pc;
    return pc;
  }

  // The active character as a hero of 20 HP at x, y (the party there too), play running: what most rules under
  // test act on.
  CGPC* AddHeroAt(int x, int y) {
    CGPC* pc = AddActiveCharacter();
    pc->figure->def->name.Set("Hero");
    pc->figure->def->maxHP = 20;
    pc->figure->hp = 20;
    game.partyX = pc->figure->x = x;
    game.partyY = pc->figure->y = y;
    game.gameRunning = 1;
    return pc;
  }

  // A POWER effect at the index (the game's table made on first use) whose power has the kind; named "Bolt".
  CGPower* AddPowerEffect(std::uint16_t index, std::uint16_t kind) {
    if (!game.effectTable) {
      game.effectTable.reset(new CVPList);
      EXPECT_EQ(game.effectTable->Init(16), 1);
    }
    auto* effect = new CGEffect;
    effect->kind = kEffectKindPower;
    auto power = std::make_unique<CGPower>();
    CGPower* raw = power.get();
    raw->type = kind;
    raw->name.Set("Bolt");
    effect->ReplaceRef(std::move(power));
    game.effectTable->SetAt(index, effect);
    return raw;
  }

  // A tile with one frame of its own.
  void AddTile(std::uint16_t id, std::uint8_t blocking, std::uint16_t terrain) {
    frametest::AddFrame(&frames, id, 2, 2, [](std::uint16_t f, int, int) { return f * 0x10u; });
    CTile* tile = frametest::MakeTile({id}, blocking);
    tile->terrain = terrain;
    ASSERT_EQ(tiles.Add(id, tile), 1);
  }

  // Makes a width x height map of fill tiles current by hand, with an empty object index and overlay: the
  // rules under test then run on it as on a loaded map.
  void InstallMap(int width, int height, std::uint16_t fill = kGrass) {
    game.map.reset(new CGMap);
    frametest::FillMap(game.map.get(), width, height, fill);
    game.map->id = 1;
    game.ReadMapCells();
    ASSERT_NE(game.mapTileData, nullptr);
    ASSERT_EQ(display.SetMap(game.map.get()), 1);
    ASSERT_EQ(display.SetViewPos(width / 2, height / 2), 1);
    ASSERT_EQ(game.CreateQMap(), 1);
    ASSERT_EQ(game.CreateOverlayMap(), 1);
  }

  void SetTile(int x, int y, std::uint16_t tile) { frametest::SetCell(game.mapCells, x, y, tile); }

  // The overlay cell the display shows over (x, y).
  std::uint16_t OverlayAt(int x, int y) const {
    return static_cast<std::uint16_t>(frametest::GetCell(display.GetOverlayMap(), x, y));
  }

  // Puts an object at a list position, the list of the given capacity made on first use.
  template <class ListPtr>
  static void PutInList(ListPtr& list, int position, void* object, int capacity) {
    if (!list) {
      list.reset(new CVPList);
      list->Init(capacity);
    }
    list->SetAt(position, object);
  }

  // A creature definition at its ID in the game's table (made on first use).
  CGCreatureDef* AddCreatureDef(std::uint16_t id, std::uint16_t tile, std::uint16_t maxHP = 10) {
    auto* def = new CGCreatureDef;
    def->id = id;
    def->tile = tile;
    def->vtile = tile;
    def->maxHP = maxHP;
    def->name.Set("Creature");
    PutInList(game.creatureDefs, id, def, 16);
    return def;
  }

  // A creature object at a list position (the list of the given capacity made on first use), bound to its
  // definition when the table has it; not yet on the map.
  CGCreatureObj* AddCreature(int position, std::uint16_t defID, int x, int y, int capacity = 20) {
    auto* creature = new CGCreatureObj;
    creature->gameID = static_cast<std::uint16_t>(position);
    creature->defID = defID;
    creature->x = static_cast<std::int16_t>(x);
    creature->y = static_cast<std::int16_t>(y);
    creature->def.reset(CCreatureDefList(game.creatureDefs.get()).Get(defID));
    PutInList(game.creatureObjs, position, creature, capacity);
    return creature;
  }

  // An item definition at its ID in the game's table (made on first use).
  CGItemDef* AddItemDef(std::uint16_t id, std::uint16_t tile) {
    auto* def = new CGItemDef;
    def->id = id;
    def->tile = tile;
    def->vtile = tile;
    def->name.Set("Item");
    PutInList(game.itemDefs, id, def, 16);
    return def;
  }

  // An item object at a list position (the list made on first use), bound to its definition when the table
  // has it; not yet on the map.
  CGItemObj* AddItem(int position, std::uint16_t defID, int x, int y, int capacity = 20) {
    auto* item = new CGItemObj;
    item->gameID = static_cast<std::uint16_t>(position);
    item->defID = defID;
    item->x = static_cast<std::int16_t>(x);
    item->y = static_cast<std::int16_t>(y);
    item->quantity = 1;
    item->def.reset(CItemDefList(game.itemDefs.get()).Get(defID));
    PutInList(game.itemObjs, position, item, capacity);
    return item;
  }

  CBArraySet frames;
  CTileSet tiles;
  CMDisplay display;
  CGameUIControl control;
  CGame game;
};

}  // namespace worldtest

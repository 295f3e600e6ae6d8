// The dynamic zoom-map generator: a small battle map drawn from the source cell where a fight starts and its
// four neighbours, by the dynamic definitions, with its start cell and exits.
#include "data/dyn_zoom_map.h"

#include <algorithm>
#include <array>
#include <new>

#include "data/dyn_map_defs.h"
#include "data/zoom_map_defs.h"
#include "data/zoom_map_placement.h"
#include "framework/console.h"
#include "graphics/cell_array.h"
#include "graphics/facing.h"

namespace {

// Where a wall runs: along a row (x from 1 to W - 2) or a column (y from 1 to H - 2), at the first or last
// row or column or the middle one; its middle cell is the line's middle.
enum class Across { kFirst, kLast, kHalf };
struct WallRow {
  bool alongRow;
  Across at;
};
constexpr WallRow kWalls[kDynWallPlacements] = {
    {true, Across::kFirst},   // top
    {false, Across::kLast},   // right
    {true, Across::kLast},    // bottom
    {false, Across::kFirst},  // left
    {true, Across::kHalf},    // middle row
    {false, Across::kHalf},   // middle column
};

int AcrossAt(Across at, int size) {
  switch (at) {
    case Across::kFirst:
      return 0;
    case Across::kLast:
      return size - 1;
    case Across::kHalf:
      break;
  }
  return size / 2;
}


// A map's cells when they are 16-bit tile IDs; null when it has none or they are of another width.
CBArray* TileCells(const CGMap* map) {
  if (!map || !map->cells || map->cells->BytesPerCell() != kMapBytesPerCell) return nullptr;
  return map->cells.get();
}

CBArray* NewCells(const CGDynMap* gen) { return gen ? TileCells(gen->newMap.get()) : nullptr; }

using TileBytes = std::array<std::uint8_t, kMapBytesPerCell>;
TileBytes EncodeTile(std::uint16_t tile) {
  return {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
}



bool ClosesSide(std::uint8_t drawType) {
  return drawType != kDynDrawFeature && drawType != kDynDrawSquare && drawType != kDynDrawOpen;
}

// What a neighbour shows on a side: no entry is an open side of the default floor.
constexpr int kNoEntry = -1;

}  // namespace

void InitDynZoomMap(CGDynMap* gen) {
  if (!gen) return;
  DestroyDynZoomMap(gen);
  gen->defs = nullptr;
  gen->sourceMap = nullptr;
  gen->dataSet = 0;
  gen->blocked = 0;
}

void DestroyDynZoomMap(CGDynMap* gen) {
  if (!gen) return;
  gen->newMap.reset();
}

int SetupDynZoomMap(CGDynMap* gen, const CGDynMapDef* defs, std::uint16_t dataSet, const CGMap* source) {
  if (!gen || !defs || !source || !source->cells || !source->cells->Data() ||
      source->cells->BytesPerCell() != kMapBytesPerCell) {
    PrintMessage("ERROR (SetupDynZoomMap): Missing definitions or source map");
    return 0;
  }
  if (defs->width < kMinDynMapSide || defs->height < kMinDynMapSide || defs->width > kMaxDynMapSide ||
      defs->height > kMaxDynMapSide) {
    PrintMessage("ERROR (SetupDynZoomMap): Invalid map size %d x %d", defs->width, defs->height);
    return 0;
  }
  // A map held before is replaced only once the new one is made.
  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap());
  CBArray* cells = map ? map->CreateMapObjectArray() : nullptr;
  if (!cells || !cells->Create(defs->width, defs->height, kMapBytesPerCell) || !cells->Fill(0)) {
    PrintMessage("ERROR (SetupDynZoomMap): Could not create map");
    return 0;
  }
  gen->defs = defs;
  gen->sourceMap = source;
  gen->dataSet = dataSet;
  gen->blocked = 0;
  gen->newMap = std::move(map);
  return 1;
}

std::uint16_t GetDynSourceCell(const CGDynMap* gen, int x, int y) {
  const CBArray* source = gen ? TileCells(gen->sourceMap) : nullptr;
  if (!source) return 0;
  const CBArray& cells = *source;
  const int width = cells.Width();
  const int height = cells.Height();
  if (width < 1 || height < 1) return 0;
  if (x >= 0 && y >= 0 && x < width && y < height) return ReadMapCell(&cells, x, y);
  // A side without a border record shows nothing, as any other view kind does.
  const CGMapBorder* border = gen->sourceMap->borders[GetBorderSlot(x, y, width, height)];
  if (!border) return 0;
  switch (border->viewKind) {
    case kBorderViewFill:
      return border->fillTile;
    case kBorderViewWrap:
      return ReadMapCell(&cells, WrapInto(x, width), WrapInto(y, height));
    case kBorderViewEcho:
      return ReadMapCell(&cells, std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    default:
      return 0;
  }
}

int SetDynCell(CGDynMap* gen, std::uint16_t tile, int x, int y) {
  CBArray* cells = NewCells(gen);
  if (!cells) return 0;
  const TileBytes bytes = EncodeTile(tile);
  return cells->SetCell(bytes.data(), x, y);
}

int FillDynRect(CGDynMap* gen, std::uint16_t tile, int x0, int y0, int x1, int y1) {
  CBArray* cells = NewCells(gen);
  if (!cells) return 0;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, cells->Width() - 1);
  y1 = std::min(y1, cells->Height() - 1);
  // A rectangle clipped away, or given with its corners the wrong way round, covers no cell.
  if (x0 > x1 || y0 > y1) return 1;
  const TileBytes bytes = EncodeTile(tile);
  cells->FillBox(bytes.data(), x0, y0, x1, y1);
  return 1;
}

int DrawDynWall(CGDynMap* gen, int placement, std::uint16_t lineTile, std::uint16_t middleTile) {
  const CBArray* cells = NewCells(gen);
  if (!cells) return 0;
  if (placement < 0 || placement >= kDynWallPlacements) {
    PrintMessage("ERROR (DrawDynWall): Invalid position %d", placement);
    return 0;
  }
  const int width = cells->Width();
  const int height = cells->Height();
  const WallRow& wall = kWalls[placement];
  int x0 = 1, y0 = 1, x1 = width - 2, y1 = height - 2;
  int middleX = width / 2;
  int middleY = height / 2;
  if (wall.alongRow) {
    y0 = y1 = middleY = AcrossAt(wall.at, height);
  } else {
    x0 = x1 = middleX = AcrossAt(wall.at, width);
  }
  if (lineTile != 0) FillDynRect(gen, lineTile, x0, y0, x1, y1);
  if (middleTile != 0) SetDynCell(gen, middleTile, middleX, middleY);
  return 1;
}

int DrawDynDefaultWall(CGDynMap* gen, int placement, std::uint16_t middleTile) {
  if (!gen || !gen->defs) return 0;
  return DrawDynWall(gen, placement, gen->defs->wall, middleTile);
}

int GenerateDynZoomMap(CGDynMap* gen, std::int16_t x, std::int16_t y, int rotation) {
  const CBArray* cells = NewCells(gen);
  if (!cells || !gen->defs) {
    PrintMessage("ERROR (GenerateDynZoomMap): Map has not been set up");
    return 0;
  }
  const CGDynMapDef& defs = *gen->defs;
  const int width = cells->Width();
  const int height = cells->Height();
  // The blocked sides describe this map alone.
  gen->blocked = 0;

  const CGDynMapEntry* centre = FindDynMapDef(&defs, GetDynSourceCell(gen, x, y));
  const std::uint16_t centreFloor = centre && centre->floor ? centre->floor : defs.floor;
  FillDynRect(gen, centreFloor, 0, 0, width - 1, height - 1);
  SetDynCell(gen, defs.wall, 0, 0);
  SetDynCell(gen, defs.wall, width - 1, 0);
  SetDynCell(gen, defs.wall, 0, height - 1);
  SetDynCell(gen, defs.wall, width - 1, height - 1);
  if (centre && centre->drawType == kDynDrawFeature) {
    SetDynCell(gen, centre->featureTile, width / 2, height / 2);
  } else if (centre && centre->drawType == kDynDrawSquare) {
    const int p = centre->param;
    FillDynRect(gen, centre->featureTile, width / 2 - p, height / 2 - p, width / 2 + p, height / 2 + p);
  }

  int neighbourType[kZMSideCount];
  int walled = 0;
  const int turn = (rotation % 4 + 4) % 4;
  for (int side = 0; side < kZMSideCount; ++side) {
    const CFacingStep& step = kFacingSteps[(side + turn) % 4];
    const CGDynMapEntry* neighbour = FindDynMapDef(&defs, GetDynSourceCell(gen, x + step.dx, y + step.dy));
    neighbourType[side] = neighbour ? neighbour->drawType : kNoEntry;
    if (neighbour && ClosesSide(neighbour->drawType)) {
      if (!DrawDynDefaultWall(gen, side, neighbour->featureTile)) return 0;
      ++walled;
      continue;
    }
    const std::uint16_t floor = neighbour && neighbour->floor ? neighbour->floor : defs.floor;
    if (floor != centreFloor && !DrawDynWall(gen, side, floor, 0)) return 0;
  }

  if (!centre || centre->drawType != kDynDrawWallPiece) return 1;
  const std::uint16_t feature = centre->featureTile;
  if (walled == 2 && neighbourType[kZMSideRight] == kDynDrawWallLine &&
      neighbourType[kZMSideLeft] == kDynDrawWallLine) {
    if (!DrawDynDefaultWall(gen, kDynWallMiddleRow, feature)) return 0;
    gen->blocked |= kDynBlockedRight | kDynBlockedLeft;
    return 1;
  }
  if (walled == 2 && neighbourType[kZMSideTop] == kDynDrawWallLine &&
      neighbourType[kZMSideBottom] == kDynDrawWallLine) {
    if (!DrawDynDefaultWall(gen, kDynWallMiddleColumn, feature)) return 0;
    gen->blocked |= kDynBlockedTop | kDynBlockedBottom;
    return 1;
  }
  for (int side = 0; side < kZMSideCount; ++side) {
    const int type = neighbourType[side];
    if (type != kNoEntry && type != kDynDrawFeature && type != kDynDrawSquare) continue;
    if (!DrawDynDefaultWall(gen, side, feature)) return 0;
  }
  return 1;
}

int SetDynZoomMapStart(CGDynMap* gen, int side) {
  if (!NewCells(gen)) return 0;
  // A generated map has no start of its own: no start makes SetZoomMapStart put it in the middle of the side.
  gen->newMap->startX = -1;
  gen->newMap->startY = -1;
  return SetZoomMapStart(gen->newMap.get(), side);
}

std::unique_ptr<CGMap> DetachDynZoomMapObject(CGDynMap* gen) {
  if (!gen) return nullptr;
  return std::move(gen->newMap);
}

int CheckBlocked(const CGDynMap* gen, int side) {
  if (side < 0 || side >= kZMSideCount) {
    PrintMessage("ERROR (CheckBlocked): Invalid position %d", side);
    return 0;
  }
  return gen && (gen->blocked >> side & 1) ? 1 : 0;
}

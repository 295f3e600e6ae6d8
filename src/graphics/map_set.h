// Maps of a data set: their cells, starts, borders and up/down links, read through "MAPSET.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/cell_array.h"
#include "graphics/facing.h"

constexpr const char* kMapSetFileName = "MAPSET.dat";
constexpr const char* kMapFileExtension = ".map";
// Map cells are 16-bit tile IDs, low byte first.
constexpr int kMapBytesPerCell = 2;

// Border slots, in the order the map keeps them.
enum : int {
  kBorderN = 0,
  kBorderNE,
  kBorderE,
  kBorderSE,
  kBorderS,
  kBorderSW,
  kBorderW,
  kBorderNW,
  kBorderCount
};

// What the displays show beyond a side.
constexpr std::uint8_t kBorderViewFill = 1;
constexpr std::uint8_t kBorderViewWrap = 2;
constexpr std::uint8_t kBorderViewEcho = 3;
// What crossing a side does.
constexpr std::uint8_t kBorderActionWrap = 1;
constexpr std::uint8_t kBorderActionExit = 2;
constexpr std::uint8_t kBorderActionLink = 3;
constexpr std::uint8_t kBorderActionLinkWrap = 4;
// Border flags.
constexpr std::uint8_t kBorderDoTriggers = 1;
constexpr std::uint8_t kBorderCrFirstTurn = 2;
// Map flags, set together by "DR".
constexpr std::uint8_t kMapFlagLockScreen = 1;
constexpr std::uint8_t kMapFlagZoom = 2;
constexpr std::uint8_t kMapDisplayFirstPerson = 2;

// What lies beyond one side of a map and what crossing it does. Owns its message (std::free).
struct CGMapBorder {
  CGMapBorder() = default;  // InitMapBorder
  ~CGMapBorder();
  CGMapBorder(const CGMapBorder&) = delete;
  CGMapBorder& operator=(const CGMapBorder&) = delete;

  std::uint8_t viewKind = 0;
  std::uint16_t fillTile = 0;
  std::uint8_t action = 0;
  char* message = nullptr;
  std::uint16_t targetMap = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t facing = kNoFacing;
  std::uint8_t collisionShift = 0;
  std::uint16_t startX = 0, startY = 0;
  std::uint8_t flags = 0;
};

// Where the up or down link of a map leads.
struct CGMapUDBorder {
  std::uint16_t targetMap = 0;
  std::uint8_t exitFlag = 0;
  std::uint8_t buffering = 0;
  std::int16_t startX = -1, startY = -1;
};

// One map of the map set. It owns its cells, its game-data name and every border and up/down record it
// holds or made: a record that fills several slots, or that a later line pushed out of its slots, is freed
// once, when the map is destroyed.
class CGMap {
 public:
  CGMap() = default;  // InitMapObject
  ~CGMap();           // FreeMapObject
  CGMap(const CGMap&) = delete;
  CGMap& operator=(const CGMap&) = delete;

  // The empty cell array; null when the map has one already or it cannot be allocated.
  CBArray* CreateMapObjectArray();
  // Puts the record into all eight slots; the map takes it over (null clears the slots).
  void SetMapObjectBorders(CGMapBorder* border);
  // A new record owned by the map (null when it cannot be allocated); it fills no slot yet.
  CGMapBorder* CreateBorder();
  CGMapUDBorder* CreateUDBorder();
  // Takes over a record made elsewhere; one already owned is not taken twice.
  void AdoptBorder(CGMapBorder* border);
  void AdoptUDBorder(CGMapUDBorder* border);

  std::unique_ptr<CBArray> cells;
  std::uint16_t id = 0;
  std::uint8_t displayType = 0;
  std::int16_t startX = -1, startY = -1;
  std::uint8_t startFacing = kNoFacing;
  std::int16_t altStartX = -1, altStartY = -1;
  std::uint8_t altStartFacing = kNoFacing;
  std::uint8_t collisionShift = 0;
  CGMapBorder* borders[kBorderCount] = {};
  CGMapUDBorder* up = nullptr;
  CGMapUDBorder* down = nullptr;
  char* gameDataName = nullptr;
  std::uint8_t flags = 0;

 private:
  std::vector<std::unique_ptr<CGMapBorder>> ownedBorders_;
  std::vector<std::unique_ptr<CGMapUDBorder>> ownedUDBorders_;
};

// Positions on and beyond a map of width x height cells, for everything that looks past its edges.
// The border slot of a position beyond the edge (west and east for rows 0 to height - 1); -1 on the map.
int GetBorderSlot(int x, int y, int width, int height);
// value brought into 0 to size - 1 by whole multiples of size, however far outside it lies; a size not above 0
// leaves it.
int WrapInto(int value, int size);
// The 16-bit tile of a cell; 0 outside the cells or for cells of another width.
std::uint16_t ReadMapCell(const CBArray* cells, int x, int y);
// Writes the tile into a cell, low byte first; 0, writing nothing, outside the cells or for cells of another
// width.
int WriteMapCell(CBArray* cells, int x, int y, std::uint16_t tile);

// On success the new map is handed out through out; on failure out is untouched.
int LoadCreateMapMS(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId);
int LoadPlainMap(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId);
int LoadCreateMap(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId);
// Writes the cells to the saved-map path; the current-game folder must exist.
int SaveMap(const CGMap* map, std::uint16_t dataSet);
// The same as "<folder>\<id>.map" (a save being written); the folder must exist.
int SaveMapToFolder(const CGMap* map, const char* folder);
// "save\Default<set>\<id>.map"; 0 (and "") when it does not fit.
int GetSavedMapPath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapId);

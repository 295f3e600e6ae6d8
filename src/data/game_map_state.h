// The game's current map as the map-file loaders see it: the fields of the game object they read and fill.
// The game object owns what the pointers name and fills this record; the data model never calls up into it.
#pragma once

#include <cstdint>

class CGMap;
struct CGMapGameData;
class CQMap;
class CVPList;

constexpr std::uint8_t kDisplayTypeOverhead = 1;
constexpr std::uint8_t kDisplayTypeFirstPerson = 2;
constexpr std::uint8_t kDisplayTypeViewMap = 3;

// The capacity of an object list whose section gives none, and of the empty list of a map without a section.
constexpr std::uint16_t kDefaultObjectListSize = 64;

// Sets one cell's overlay tile on the active map display; the game serves it in play. Nonzero: done.
class COverlayTileSink {
 public:
  virtual ~COverlayTileSink() = default;
  virtual int SetOverlayTile(int x, int y, std::uint16_t tile) = 0;
};

struct CGameMapState {
  // Names the "DATA%d" and "save\Default%d" folders.
  std::uint16_t dataSet = 0;
  std::uint16_t defaultListSize = kDefaultObjectListSize;
  std::uint8_t displayType = kDisplayTypeOverhead;
  // The current map: its ID and the name of its own game-data file.
  CGMap* map = nullptr;
  CQMap* qmap = nullptr;
  CVPList* creatures = nullptr;
  CVPList* locations = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
  CGMapGameData* gameData = nullptr;
  // 0: none; else the group whose folder "save\Buffer%d" holds buffered maps.
  std::uint16_t bufferGroup = 0;
  COverlayTileSink* overlay = nullptr;
};

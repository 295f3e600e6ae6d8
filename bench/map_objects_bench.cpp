// A 256 x 256 map's object lists (1,000 objects) loaded and pushed onto the per-cell index, next to opening,
// reading and closing the same map file; and one cell lookup in the filled index next to a plain array read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_ratio.h"
#include "data/map_objects.h"
#include "data/object_lists.h"
#include "data/object_tiles.h"
#include "data/qmap.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kDataSet = 1;
constexpr std::uint16_t kMapID = 7;
constexpr int kSide = 256;
// The game's index starts with this many free entries and grows as it fills.
constexpr int kIndexPool = 256;
constexpr int kCreatures = 300, kLocations = 100, kVehicles = 50, kItems = 550;

class Positions {
 public:
  // A cell of the map; now and then the cell before, so some cells hold a stack.
  std::string Next() {
    if (Random() % 8 != 0) {
      x_ = static_cast<int>(Random() % kSide);
      y_ = static_cast<int>(Random() % kSide);
    }
    return std::to_string(x_) + " " + std::to_string(y_);
  }
  std::uint32_t Random() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }

 private:
  std::uint32_t state_ = 2024;
  int x_ = 0, y_ = 0;
};

// The map file as a scenario writes it: its game data head, then the four sections, with comments.
std::string MapFileText() {
  Positions at;
  std::string text = "VORANTHIELKOSS DATA V1\n\n# The marches: wide country, a river and three villages.\n";
  text += "WIND: 2\nFOOD: 1\nSECURITY: UNSAFE\nAIATTACKTYPE: CLOSEST\nTRIGGERLIST: 1\nENCTABLE: 3\n\n";
  text += "# The creatures of the marches.\nCLIST: " + std::to_string(kCreatures) + "\n";
  text += "# C: ID definition x y; hit points, NPC, behaviour\n";
  for (int i = 0; i < kCreatures; ++i) {
    const int kind = i % 5;
    text += "C: 0 " + std::to_string(1 + i % 12) + " " + at.Next() + "; " + std::to_string(4 + i % 30) + " " +
            std::to_string(kind == 4 ? 1 + i % 9 : 0) + (kind < 2 ? " HOSTILE\n" : kind < 4 ? " WANDER\n" : " 0\n");
    if (kind == 2 || kind == 3) text += "ANCHOR: " + at.Next() + "\nAIDIST: " + std::to_string(2 + i % 6) + "\n";
    if (kind == 1) text += "GROUPID: " + std::to_string(1 + i % 7) + "\nAGROLOS\n";
    if (kind == 3) text += "PEACEFUL\n";
    if (kind == 4) text += "DEFENDER\nMET\n";
  }
  text += "END\n\n# Doors, stairs and signposts.\nLLIST: " + std::to_string(kLocations) + "\n";
  for (int i = 0; i < kLocations; ++i) {
    text += "L: 0 " + std::to_string(1 + i % 4) + " " + at.Next() + "; \"Door " + std::to_string(i) + "\" " +
            std::to_string(1 + i % 9) + " " + std::to_string(i % 40) + " " + std::to_string(i % 30) + " 0\n";
    if (i % 4 == 0) text += "LMESSAGE: \"The way leads on to the next village.\"\n";
    if (i % 6 == 0) text += "ENTER\n";
  }
  text += "END\n\n# Boats and carts.\nVLIST: " + std::to_string(kVehicles) + "\n";
  for (int i = 0; i < kVehicles; ++i) {
    text += "V: 0 " + std::to_string(1 + i % 3) + " " + at.Next() + " " + std::to_string(10 + i % 20) + "\n";
    if (i % 10 == 0) text += "INV: 200; 1 5 3; 2 1 400\nEND\n";
    if (i % 3 == 0) text += "NAME: \"Heron " + std::to_string(i) + "\"\n";
  }
  text += "END\n\n# What lies about: coins, arrows, chests.\nILIST: " + std::to_string(kItems) + "\n";
  text += "# I: ID definition x y; quantity, charges\n";
  for (int i = 0; i < kItems; ++i) {
    text += "I: 0 " + std::to_string(1 + i % 40) + " " + at.Next() + "; " + std::to_string(1 + (i * 37) % 700) +
            " " + std::to_string(i % 3) + "\n";
    if (i % 25 == 0) text += "INV: 0; 1 5 3; 2 1 70000; 3 9 1\nEND\n";
    if (i % 9 == 0) text += "TRAP: " + std::to_string(1 + i % 5) + "\n";
    if (i % 11 == 0) text += "SECCHECK\n";
  }
  text += "END\n";
  return text;
}

// A working folder holding "DATA1" with the map file.
class MapFolder : public bench::BenchFolder {
 public:
  MapFolder() : BenchFolder("orvanel_map_objects_bench") {
    MakeDir("DATA1");
    std::ofstream(MapPath()) << MapFileText();
  }
  static std::string MapPath() { return "DATA1/map" + std::to_string(kMapID) + ".dat"; }
};

// The four lists of the map and its index, as the game holds them once the map is current.
struct MapObjects {
  CVPList* creatures = nullptr;
  CVPList* locations = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
  CQMap index;

  ~MapObjects() {
    FreeObjectList(creatures, kCreatureListLetter);
    FreeObjectList(locations, kLocationListLetter);
    FreeObjectList(vehicles, kVehicleListLetter);
    FreeObjectList(items, kItemListLetter);
  }

  template <class T>
  int Push(const CVPList* list, int kind) {
    int pushed = 0;
    for (int i = 1; list && i <= list->GetCount(); ++i) {
      const auto* obj = static_cast<const T*>(list->Get(i));
      if (obj && index.AddQMapEntry(obj->x, obj->y, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(i)))
        ++pushed;
    }
    return pushed;
  }

  // The objects pushed onto the index.
  int Load() {
    if (!LoadObjectListFromDataMap(&creatures, kCreatureListLetter, kDataSet, kMapID) ||
        !LoadObjectListFromDataMap(&locations, kLocationListLetter, kDataSet, kMapID) ||
        !LoadObjectListFromDataMap(&vehicles, kVehicleListLetter, kDataSet, kMapID) ||
        !LoadObjectListFromDataMap(&items, kItemListLetter, kDataSet, kMapID) ||
        !index.SetupQMap(kSide, kSide, kIndexPool))
      return 0;
    return Push<CGCreatureObj>(creatures, kObjectKindCreature) + Push<CGLocationObj>(locations, kObjectKindLocation) +
           Push<CGVehicleObj>(vehicles, kObjectKindVehicle) + Push<CGItemObj>(items, kObjectKindItem);
  }
};

constexpr int kObjects = kCreatures + kLocations + kVehicles + kItems;

void BM_MapObjectsLoad(benchmark::State& state) {
  MapFolder folder;
  const std::string path = MapFolder::MapPath();
  std::vector<char> bytes(fs::file_size(path));
  {
    MapObjects probe;
    if (probe.Load() != kObjects) {
      state.SkipWithError("the map's objects do not load");
      return;
    }
  }
  bench::TimeWithRatio(
      state,
      [] {
        MapObjects objects;
        benchmark::DoNotOptimize(objects.Load());
      },
      [&] { bench::ReadFile(path.c_str(), &bytes); });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_MapObjectsLoad)->UseManualTime();

template <class T>
void AddObjectCells(const CVPList* list, std::vector<std::uint32_t>* cells) {
  for (int i = 1; i <= list->GetCount(); ++i) {
    if (const auto* obj = static_cast<const T*>(list->Get(i)))
      cells->push_back(static_cast<std::uint32_t>(obj->x + obj->y * kSide));
  }
}

// The cells a redraw asks for (a 20 x 15 screen at spots spread over the map, most of them empty), then the
// cell of every object, as the moves and looks of a turn ask.
std::vector<std::uint32_t> LookupCells(const MapObjects& objects) {
  std::vector<std::uint32_t> cells;
  for (int spot = 0; spot < 8; ++spot) {
    const int x0 = (spot * 97) % (kSide - 20), y0 = (spot * 61) % (kSide - 15);
    for (int y = y0; y < y0 + 15; ++y) {
      for (int x = x0; x < x0 + 20; ++x) cells.push_back(static_cast<std::uint32_t>(x + y * kSide));
    }
  }
  AddObjectCells<CGCreatureObj>(objects.creatures, &cells);
  AddObjectCells<CGLocationObj>(objects.locations, &cells);
  AddObjectCells<CGVehicleObj>(objects.vehicles, &cells);
  AddObjectCells<CGItemObj>(objects.items, &cells);
  return cells;
}

// Each timing covers this many passes over the cells, so the clock's own cost stays small beside it.
constexpr int kPasses = 16;

void BM_QMapCellLookup(benchmark::State& state) {
  MapFolder folder;
  MapObjects objects;
  if (objects.Load() != kObjects) {
    state.SkipWithError("the map's objects do not load");
    return;
  }
  // The plain array: the top entry's kind and index of every cell.
  std::vector<std::uint32_t> tops(static_cast<std::size_t>(kSide) * kSide, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (const CQMapNode* node = objects.index.GetQMapTopEntry(x, y, 0))
        tops[static_cast<std::size_t>(x + y * kSide)] = static_cast<std::uint32_t>(node->kind) << 16 | node->index;
    }
  }
  const std::vector<std::uint32_t> cells = LookupCells(objects);
  bench::TimeWithRatio(
      state,
      [&] {
        for (int pass = 0; pass < kPasses; ++pass) {
          for (std::uint32_t cell : cells)
            benchmark::DoNotOptimize(objects.index.GetQMapTopEntry(static_cast<int>(cell % kSide),
                                                                   static_cast<int>(cell / kSide), 0));
        }
      },
      [&] {
        for (int pass = 0; pass < kPasses; ++pass) {
          for (std::uint32_t cell : cells) benchmark::DoNotOptimize(tops[cell]);
        }
      });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()) * kPasses);
}
BENCHMARK(BM_QMapCellLookup)->UseManualTime();

}  // namespace

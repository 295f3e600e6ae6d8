// The vector-tile file: "TS:" makes the set, "T:" a tile, "P:" a row of frame IDs, "CDEF:" and "C:" its
// conditions. Each line is read within itself, so a short line never takes words from the next one.
#include "graphics/vector_tile_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "graphics/tile_set.h"
#include "graphics/vector_frame_file.h"

namespace {

struct LoadState {
  std::unique_ptr<CVTileSet> set;
  CVTile* tile = nullptr;
  // The next "C:" line fills this record of the current tile.
  int nextCondition = 0;
  // Grid cells and condition records this load has made so far.
  std::int64_t gridCells = 0, conditions = 0;
};

// Far beyond any scenario's file; they keep what one file can make the engine hold within bounds.
constexpr std::int64_t kMaxVTileFileGridCells = 1 << 22;
constexpr std::int64_t kMaxVTileFileConditions = 1 << 22;

// Adds n to a load's total; past the bound the load fails with a line saying what ran over.
bool WithinFileTotal(std::int64_t* total, std::int64_t n, std::int64_t bound, const char* what) {
  if (*total + n > bound) {
    PrintMessage("ERROR (LoadCreateVTileSet): More than %lld %s in one file", static_cast<long long>(bound), what);
    return false;
  }
  *total += n;
  return true;
}

bool KeyTS(LoadState& s, CLineCursor& c) {
  std::int64_t n = 0;
  if (!c.Number(&n) || n < 0 || n > CVTileSet::kMaxSlots) return false;
  std::unique_ptr<CVTileSet> set(new (std::nothrow) CVTileSet());
  if (!set || !set->Init(static_cast<int>(n))) return false;
  // The replaced set is freed, and the current tile with it.
  s.set = std::move(set);
  s.tile = nullptr;
  return true;
}

bool KeyT(LoadState& s, CLineCursor& c) {
  if (!s.set) return false;
  std::int64_t id = 0, rows = 0, columns = 0, number = 0;
  std::uint16_t tileID = 0, tileNumber = 0;
  if (!c.Number(&id) || !FitU16(id, &tileID) || !c.Number(&rows) || !c.Number(&columns)) return false;
  const std::string blocking = c.Word();
  const std::string terrain = c.Word();
  if (blocking.empty() || terrain.empty() || !c.Number(&number) || !FitU16(number, &tileNumber)) return false;
  if (rows < 0 || rows > kMaxVTileRows || columns < 0 || columns > kMaxVTileColumns) return false;
  if (!WithinFileTotal(&s.gridCells, rows * columns, kMaxVTileFileGridCells, "grid cells")) return false;
  std::unique_ptr<CVTile> tile(new (std::nothrow) CVTile());
  if (!tile || !tile->InitVTileGrid(static_cast<int>(rows), static_cast<int>(columns))) return false;
  std::string name;
  // A line without a quoted name leaves the tile without one.
  if (c.Quoted(&name) && !tile->SetVTileName(name.c_str())) return false;
  tile->blocking = ParseBlockingKeyword(blocking.c_str());
  tile->terrain = ParseTerrainKeyword(terrain.c_str());
  tile->number = tileNumber;
  CVTile* added = tile.get();
  if (!s.set->AddCircular(tileID, &tile)) return false;
  s.tile = added;
  s.nextCondition = 0;
  return true;
}

bool KeyP(LoadState& s, CLineCursor& c) {
  if (!s.tile) return false;
  std::int64_t row = 0, first = 0;
  if (!c.Number(&row) || !c.Number(&first)) return false;
  if (row < 0 || row >= s.tile->GetRows()) return false;
  std::uint16_t id = 0;
  if (!FitU16(first, &id) || !s.tile->SetVTileFrame(static_cast<int>(row), 0, id)) return false;
  for (int column = 1;; ++column) {
    const std::string word = c.Word();
    if (word.empty()) return true;
    const std::int64_t value = LeadingNumber(word.c_str());
    if (!FitU16(value, &id) || !s.tile->SetVTileFrame(static_cast<int>(row), column, id)) return false;
  }
}

bool KeyCDef(LoadState& s, CLineCursor& c) {
  if (!s.tile) return false;
  std::int64_t n = 0;
  if (!c.Number(&n) || n < 0 || n > kMaxVTileConditions) return false;
  const std::string word = c.Word();
  std::uint8_t mode = s.tile->defaultMode;
  if (!word.empty() && !ParseVTileDefaultMode(word.c_str(), &mode)) return false;
  if (!WithinFileTotal(&s.conditions, n, kMaxVTileFileConditions, "conditions")) return false;
  if (!s.tile->ReallocVTileConditions(static_cast<int>(n))) return false;
  s.tile->defaultMode = mode;
  s.nextCondition = 0;
  return true;
}

// "DIS" and ALL, a, or a-b.
bool ReadDistance(const std::string& word, CVTCondition* cond) {
  if (word == "ALL") {
    cond->distanceKind = kVTileDistanceAny;
    return true;
  }
  if (word.empty() || !((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+')) return false;
  CLineCursor c(word.c_str(), kSetFileLine);
  std::int64_t a = 0, b = 0;
  if (!c.Number(&a)) return false;
  const std::size_t dash = word.find('-', 1);
  const bool range = dash != std::string::npos && CLineCursor(word.c_str() + dash + 1, kSetFileLine).Number(&b) && a < b;
  cond->low = LowByte(a);
  if (range) {
    cond->distanceKind = kVTileDistanceRange;
    cond->high = LowByte(b);
  } else {
    cond->distanceKind = kVTileDistanceExact;
  }
  return true;
}

bool KeyC(LoadState& s, CLineCursor& c) {
  if (!s.tile) return false;
  CVTCondition* cond = s.tile->GetVTileCondition(s.nextCondition);
  std::int64_t row = 0;
  if (!cond || !c.Number(&row)) return false;
  ++s.nextCondition;
  cond->row = LowByte(row);
  std::string word = c.Word();
  while (!word.empty()) {
    if (word == "POS") {
      std::int64_t key = 0;
      if (!c.Number(&key)) return false;
      cond->key = LowByte(key);
    } else if (word == "DIS") {
      if (!ReadDistance(c.Word(), cond)) return false;
    } else if (word == "DIR") {
      // The first word that names no direction is the next word of the line.
      for (word = c.Word(); ParseVTileDirection(word.c_str(), &cond->directionMask); word = c.Word()) {
      }
      continue;
    }
    word = c.Word();
  }
  return true;
}

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CLineCursor&)>;

constexpr Keyword kKeywords[] = {
    {"TS:", KeyTS}, {"T:", KeyT}, {"P:", KeyP}, {"CDEF:", KeyCDef}, {"C:", KeyC},
};

}  // namespace

CVTileSet* LoadCreateVTileSet(const char* folder, const char* fileName) {
  CDataFileReader reader;
  const std::string path = JoinPath(folder ? folder : "", fileName ? fileName : "");
  if (!fileName || !*fileName || !reader.Open(path.c_str())) return nullptr;
  LoadState s;
  for (;;) {
    const char* token = reader.NextToken();
    if (!token) break;
    if (const Keyword* k = FindKeywordRow(kKeywords, token)) {
      const char* text = reader.ReadRestOfLine();
      const std::string rest = text ? text : "";
      CLineCursor cursor(rest.c_str(), kSetFileLine);
      if (!k->handler(s, cursor)) {
        PrintMessage("ERROR (LoadCreateVTileSet): Failed");
        return nullptr;
      }
    }
    reader.SkipLine();
  }
  return s.set.release();
}

int LoadDataSetVSets(std::unique_ptr<CVTileSet>* tiles, std::unique_ptr<CVFrameSet>* frames, int dataSet) {
  if (!tiles || !frames) return 0;
  char folder[32];
  std::snprintf(folder, sizeof(folder), "DATA%d", dataSet);
  std::unique_ptr<CVFrameSet> frameSet(LoadCreateVFrameSet(folder, kVFrameSetFileName, nullptr));
  if (!frameSet) return 0;
  std::unique_ptr<CVTileSet> tileSet(LoadCreateVTileSet(folder, kVTileSetFileName));
  if (!tileSet) return 0;
  *frames = std::move(frameSet);
  *tiles = std::move(tileSet);
  return 1;
}

// The stacking-order file: saved whole under a temporary name, read back by matching each cell's entries.
#include "data/qmap_stack_order.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/game_map_state.h"
#include "data/object_tiles.h"
#include "data/qmap.h"
#include "data/qmap_stack_list.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"
#include "graphics/map_set.h"

namespace {

// The kinds in the order their blocks are written.
constexpr int kStackWriteOrder[] = {kObjectKindCreature, kObjectKindVehicle, kObjectKindLocation, kObjectKindItem};

bool HasIndex(const CGameMapState& game, const char* operation, const char* path) {
  if (game.qmap && path && *path) return true;
  PrintMessage("ERROR (%s): No object index or path", operation);
  return false;
}

bool HasCurrentMap(const CGameMapState& game, const char* operation, const char* folder) {
  if (game.map && folder) return true;
  PrintMessage("ERROR (%s): No current map or folder", operation);
  return false;
}

struct CStackEntry {
  std::uint16_t kind;
  std::uint16_t index;
  std::uint8_t attribute;
};

struct CStackBlock {
  int x = 0;
  int y = 0;
  // Off the map: its entries are passed over.
  bool offMap = false;
  // An entry no node can have (a number beyond its field).
  bool unmatched = false;
  std::vector<CStackEntry> entries;
};

int LoadFailed(const char* why) {
  PrintMessage("ERROR (LoadQMapStackOrder): %s", why);
  PrintMessage("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
  return 0;
}

// The whole file, so that a broken one changes nothing. 1 ok; 0 with the error lines printed.
int ReadStackBlocks(CDataFileReader& reader, const CQMap& qmap, std::vector<CStackBlock>* blocks) {
  // Each node is named at most once by a sound file; more entries than the index can hold are no order.
  std::size_t kept = 0;
  while (char* token = reader.NextToken()) {
    if (std::strcmp(token, kQMapStackKey) == 0) {
      CLineCursor c(reader.ReadRestOfLine(), CLineRules{});
      std::int64_t x = 0;
      std::int64_t y = 0;
      if (!c.Number(&x) || !c.Number(&y)) return LoadFailed("A cell needs two numbers");
      CStackBlock block;
      int width = 0;
      int height = 0;
      qmap.GetQMapSize(&width, &height);
      if (x >= 0 && y >= 0 && x < width && y < height) {
        block.x = static_cast<int>(x);
        block.y = static_cast<int>(y);
      } else {
        PrintMessage("WARNING (LoadQMapStackOrder): Cell %lld %lld lies off the map; its block is skipped",
                     static_cast<long long>(x), static_cast<long long>(y));
        block.offMap = true;
      }
      blocks->push_back(std::move(block));
    } else if (std::strcmp(token, kQMapStackEntryKey) == 0) {
      if (blocks->empty()) return LoadFailed("An entry outside a block");
      CLineCursor c(reader.ReadRestOfLine(), CLineRules{});
      std::int64_t kind = 0;
      std::int64_t index = 0;
      std::int64_t attribute = 0;
      if (!c.Number(&kind) || !c.Number(&index) || !c.Number(&attribute)) {
        return LoadFailed("An entry needs three numbers");
      }
      CStackBlock& block = blocks->back();
      if (block.offMap || block.unmatched) continue;
      if (kind < 0 || kind > 0xFFFF || index < 0 || index > 0xFFFF || attribute < 0 || attribute > 0xFF) {
        block.unmatched = true;
        continue;
      }
      if (++kept > static_cast<std::size_t>(kMaxQMapNodes)) return LoadFailed("More entries than any index holds");
      block.entries.push_back({static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(index),
                               static_cast<std::uint8_t>(attribute)});
    } else {
      reader.SkipLine();
    }
  }
  return 1;
}

// The cell's handles in the block's order, then its other handles in their old order; false when the block
// names an entry the cell does not hold.
bool MatchBlock(CQMap& qmap, const CStackBlock& block, const std::vector<std::uint16_t>& handles,
                std::vector<std::uint16_t>* order) {
  if (block.unmatched || block.entries.size() > handles.size()) return false;
  std::vector<bool> taken(handles.size(), false);
  order->clear();
  for (const CStackEntry& entry : block.entries) {
    std::size_t at = 0;
    for (; at < handles.size(); ++at) {
      const CQMapNode* node = qmap.GetQMapEntry(handles[at], 0, 0);
      if (!taken[at] && node->kind == entry.kind && node->index == entry.index) break;
    }
    if (at == handles.size()) return false;
    taken[at] = true;
    order->push_back(handles[at]);
  }
  for (std::size_t at = 0; at < handles.size(); ++at) {
    if (!taken[at]) order->push_back(handles[at]);
  }
  return true;
}

// Relinks the cell in the order, stores the block's attributes and shows the new top object. 0 when its
// overlay tile could not be set.
int ApplyBlock(const CGameMapState& game, const CStackBlock& block, const std::vector<std::uint16_t>& order) {
  CQMap& qmap = *game.qmap;
  for (std::size_t at = 0; at < order.size(); ++at) {
    CQMapNode* node = qmap.GetQMapEntry(order[at], 0, 0);
    node->next = at + 1 < order.size() ? order[at + 1] : 0;
    if (at < block.entries.size()) node->attribute = block.entries[at].attribute;
  }
  qmap.GetQMapCell(block.x, block.y)->top = order.front();
  const CQMapNode* top = qmap.GetQMapEntry(order.front(), 0, 0);
  std::uint16_t tile = 0;
  if (!GetObjectDisplayTile(game, &tile, top->kind, top->index)) return 0;
  // Without a display there is no overlay to keep in step.
  return !game.overlay || game.overlay->SetOverlayTile(block.x, block.y, tile) ? 1 : 0;
}

}  // namespace

int SaveQMapStackFile(const CGameMapState& game, const char* path) {
  if (!HasIndex(game, "SaveQMapStackOrder", path)) return 0;
  // A file with no block would be no order at all; an old one that stayed would be applied again.
  return SaveFileReplacing(
      path, "SaveQMapStackOrder",
      [&](std::FILE* file) {
        for (const int kind : kStackWriteOrder) {
          if (!SaveQMapStackList(game, file, GetObjectList(game, kind), kind)) return false;
        }
        return true;
      },
      SaveWhenEmpty::kRemoveFile);
}

int SaveQMapStackOrderToFolder(const CGameMapState& game, const char* folder) {
  if (!HasCurrentMap(game, "SaveQMapStackOrder", folder)) return 0;
  return SaveQMapStackFile(game, QMStackPathInFolder(folder, game.map->id).c_str());
}

int SaveQMapStackOrder(const CGameMapState& game) {
  return SaveQMapStackOrderToFolder(game, DefaultSaveDir(game.dataSet).c_str());
}

int LoadQMapStackFile(const CGameMapState& game, const char* path) {
  if (!HasIndex(game, "LoadQMapStackOrder", path)) return 0;
  std::vector<CStackBlock> blocks;
  {
    CDataFileReader reader;
    if (!reader.Open(path)) {
      PrintDebug("Could not open %s", path);
      return 1;
    }
    if (!ReadStackBlocks(reader, *game.qmap, &blocks)) return 0;
  }
  CQMap& qmap = *game.qmap;
  std::vector<std::uint16_t> handles;
  std::vector<std::uint16_t> order;
  bool shown = true;
  for (const CStackBlock& block : blocks) {
    // A block that names no entry has no order to give.
    if (block.offMap || (block.entries.empty() && !block.unmatched)) continue;
    if (!GetQMapStackHandles(qmap, block.x, block.y, &handles) ||
        !MatchBlock(qmap, block, handles, &order)) {
      PrintMessage("WARNING (LoadQMapStackOrder): Cell %d %d does not hold the entries of its block; left as it was",
                   block.x, block.y);
      continue;
    }
    if (!ApplyBlock(game, block, order)) {
      PrintMessage("ERROR (LoadQMapStackOrder): Could not show the top object of cell %d %d", block.x, block.y);
      shown = false;
    }
  }
  if (!shown) {
    PrintMessage("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
    return 0;
  }
  return 1;
}

int LoadQMapStackOrderFromFolder(const CGameMapState& game, const char* folder) {
  if (!HasCurrentMap(game, "LoadQMapStackOrder", folder)) return 0;
  return LoadQMapStackFile(game, QMStackPathInFolder(folder, game.map->id).c_str());
}

int LoadQMapStackOrder(const CGameMapState& game) {
  return LoadQMapStackOrderFromFolder(game, DefaultSaveDir(game.dataSet).c_str());
}

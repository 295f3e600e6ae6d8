// The saved state of a trigger list, "trigsave%d.dat": which triggers are done or removed, and the trigger IDs
// of the cells, kept in the current game's folder under the trigger-list number.
#include "data/trigger_save.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/map_game_data.h"
#include "data/qmap.h"
#include "data/save_folders.h"
#include "data/triggers.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/pointer_lists.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kTrigSaveLine{LineBlanks::kBlank};

void WriteState(CCheckedLines& out, const CVPIList& list, const CQMap& qmap) {
  // The header of every saved copy of a map's data.
  out.Line("%s", kMapGameDataHeader);
  out.EmptyLine();
  out.Line("TRIGGERS: %d", list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) {
    const CGTrigger* trigger = GetTriggerAt(&list, i);
    if (!trigger) continue;
    out.Line("T: %d %u %d", i, static_cast<unsigned>(list.GetIDAt(i)), (trigger->flags & kTriggerFlagDone) ? 1 : 0);
    if (trigger->flags & kTriggerFlagRemove) out.Line("REMOVE");
  }
  out.EmptyLine();
  int width = 0;
  int height = 0;
  qmap.GetQMapSize(&width, &height);
  out.Line("POSITIONS: %d %d", width, height);
  for (int y = 0; y < height && out.ok; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t id = qmap.GetQMapTrigger(x, y);
      if (id != 0) out.Line("P: %d %d %u", x, y, static_cast<unsigned>(id));
    }
  }
}

// ---- Reading ----

struct CSavedCell {
  int x;
  int y;
  std::uint16_t triggerID;
};

// What a file says, held apart until all of it has been read.
struct CSavedTriggerState {
  // The flags each slot's trigger gains.
  std::vector<std::uint8_t> marks;
  std::vector<CSavedCell> cells;
};

enum class SavePhase { kBeforeList, kTriggers, kPositions };

class CSavedStateReader {
 public:
  CSavedStateReader(CDataFileReader* reader, const CVPIList* list, const CQMap* qmap)
      : reader_(reader), list_(list), qmap_(qmap) {}

  // False at the first fault, which has printed its own line where it has one.
  bool Read(CSavedTriggerState* state) {
    state_ = state;
    state_->marks.assign(static_cast<std::size_t>(list_->GetCount()), 0);
    while (const char* token = reader_->NextToken()) {
      const std::string key = token;
      if (key.empty()) continue;
      const char* rest = reader_->ReadRestOfLine();
      const std::string value = rest ? rest : "";
      reader_->SkipLine();
      if (!Line(key, value)) return false;
    }
    return phase_ == SavePhase::kPositions;
  }

 private:
  bool Line(const std::string& key, std::string_view value) {
    switch (phase_) {
      case SavePhase::kBeforeList:
        return key == "TRIGGERS:" ? Size(value) : true;
      case SavePhase::kTriggers:
        if (key == "T:") return Trigger(value);
        if (key == "REMOVE") return Remove();
        if (key == "POSITIONS:") return Positions(value);
        return true;
      case SavePhase::kPositions:
        return key == "P:" ? Cell(value) : true;
    }
    return false;
  }

  bool Size(std::string_view value) {
    std::int32_t saved = 0;
    if (!CLineCursor(value, kTrigSaveLine).S32(&saved)) return false;
    if (saved != list_->GetCount()) {
      PrintMessage("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", saved,
                   list_->GetCount());
      return false;
    }
    phase_ = SavePhase::kTriggers;
    return true;
  }

  // The slot must hold the ID the list has there, so a file of another list is never applied.
  bool Trigger(std::string_view value) {
    CLineCursor c(value, kTrigSaveLine);
    std::int64_t slot = 0;
    std::uint16_t id = 0;
    std::uint16_t done = 0;
    if (c.NumberIn(0, list_->GetCount() - 1, &slot) != RangedNumber::kRead || !c.U16(&id) || !c.U16(&done))
      return false;
    const int index = static_cast<int>(slot);
    if (list_->GetIDAt(index) != id) return false;
    current_ = GetTriggerAt(list_, index) ? index : -1;
    if (current_ >= 0 && done) state_->marks[static_cast<std::size_t>(index)] |= kTriggerFlagDone;
    return true;
  }

  bool Remove() {
    if (current_ < 0) return false;
    state_->marks[static_cast<std::size_t>(current_)] |= kTriggerFlagRemove;
    return true;
  }

  // The saved size is not compared with the map's: every cell is checked on its own.
  bool Positions(std::string_view value) {
    CLineCursor c(value, kTrigSaveLine);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!c.S32(&width) || !c.S32(&height)) return false;
    phase_ = SavePhase::kPositions;
    return true;
  }

  bool Cell(std::string_view value) {
    CLineCursor c(value, kTrigSaveLine);
    CSavedCell cell{};
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!c.S32(&x) || !c.S32(&y) || !c.U16(&cell.triggerID) || !qmap_->IsOnQMap(x, y)) return false;
    cell.x = x;
    cell.y = y;
    state_->cells.push_back(cell);
    return true;
  }

  CDataFileReader* reader_;
  const CVPIList* list_;
  const CQMap* qmap_;
  CSavedTriggerState* state_ = nullptr;
  SavePhase phase_ = SavePhase::kBeforeList;
  // The slot of the trigger of the last "T:" line, -1 for none.
  int current_ = -1;
};

bool Apply(const CSavedTriggerState& state, CVPIList* list, CQMap* qmap) {
  // Flags are only ever set: a trigger marked in the data file stays marked.
  for (std::size_t i = 0; i < state.marks.size(); ++i) {
    if (CGTrigger* trigger = GetTriggerAt(list, static_cast<int>(i))) trigger->flags |= state.marks[i];
  }
  qmap->ClearQMapTriggers();
  for (const CSavedCell& cell : state.cells) {
    if (!qmap->SetQMapTriggers(cell.triggerID, cell.x, cell.y, -1, -1)) return false;
  }
  return true;
}

constexpr const char* kLoadFailed = "ERROR (LoadSavedTriggerList): Trigger load of save file failed";

}  // namespace

int SaveTriggerListToFolder(const char* folder, std::uint16_t listNumber, const CVPIList* list, const CQMap* qmap) {
  if (listNumber == 0) return 1;
  // Writing an empty state here would lose the saved marks for good; the next save of a loaded list rewrites it.
  if (!list) {
    PrintMessage("WARNING (SaveTriggerList): Trigger list %u is not loaded; its saved state is kept",
                 static_cast<unsigned>(listNumber));
    return 1;
  }
  if (!qmap) {
    PrintMessage("ERROR (SaveTriggerList): Missing quality map");
    return 0;
  }
  const std::string path = TrigSavePathInFolder(folder, listNumber);
  return SaveFileReplacing(path.c_str(), "SaveTriggerList", [&](std::FILE* file) {
    CCheckedLines out{file};
    WriteState(out, *list, *qmap);
    return out.ok;
  });
}

int SaveTriggerList(std::uint16_t dataSet, std::uint16_t listNumber, const CVPIList* list, const CQMap* qmap) {
  return SaveTriggerListToFolder(DefaultSaveDir(dataSet).c_str(), listNumber, list, qmap);
}

int LoadSavedTriggerListFromFolder(const char* folder, std::uint16_t listNumber, CVPIList* list, CQMap* qmap) {
  if (listNumber == 0) return 1;
  if (!list || !qmap) {
    PrintMessage("%s", kLoadFailed);
    return 0;
  }
  const std::string path = TrigSavePathInFolder(folder, listNumber);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) {
    PrintDebug("Could not open %s", path.c_str());
    return 1;
  }
  CSavedTriggerState state;
  CSavedStateReader read(&reader, list, qmap);
  if (!read.Read(&state) || !Apply(state, list, qmap)) {
    PrintMessage("%s", kLoadFailed);
    return 0;
  }
  return 1;
}

int LoadSavedTriggerList(std::uint16_t dataSet, std::uint16_t listNumber, CVPIList* list, CQMap* qmap) {
  return LoadSavedTriggerListFromFolder(DefaultSaveDir(dataSet).c_str(), listNumber, list, qmap);
}

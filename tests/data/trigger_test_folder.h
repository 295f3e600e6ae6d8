// Test support for the trigger files: a working folder with "DATA1", and readable forms of a trigger list and
// of the cells' trigger IDs, so one comparison shows everything a load changed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/qmap.h"
#include "data/triggers.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

// "id" per occupied slot, followed by every field that differs from a new trigger's; "|" between slots.
inline std::string DescribeTriggers(const CVPIList* list) {
  if (!list) return "<no list>";
  std::string out;
  const CGTrigger fresh;
  for (int i = 0; i < list->GetCount(); ++i) {
    const CGTrigger* t = GetTriggerAt(list, i);
    if (!t) continue;
    if (!out.empty()) out += " | ";
    out += std::to_string(list->GetIDAt(i));
    auto field = [&](const char* name, int value, int unset) {
      if (value != unset) out += std::string(" ") + name + "=" + std::to_string(value);
    };
    field("flags", t->flags, fresh.flags);
    field("more", t->moreFlags, fresh.moreFlags);
    field("redraw", t->redraw, fresh.redraw);
    field("tcap", t->terrainCap, fresh.terrainCap);
    field("npcterrain", t->npcTerrain, fresh.npcTerrain);
    field("sflag", t->scriptFlag, fresh.scriptFlag);
    if (t->program) out += " lines=" + std::to_string(t->program->GetCount());
  }
  return out;
}

// "x,y=id" for every cell with a trigger, row by row.
inline std::string DescribeCells(const CQMap& qmap) {
  int width = 0;
  int height = 0;
  qmap.GetQMapSize(&width, &height);
  std::string out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (const std::uint16_t id = qmap.GetQMapTrigger(x, y)) {
        if (!out.empty()) out += ' ';
        out += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(id);
      }
    }
  }
  return out;
}

// Works in a fresh folder, because the loader finds its files through "DATA%d".
class TriggerFileTest : public ::testing::Test {
 protected:
  // Loads text as "DATA1/triglist1.dat"; what was printed lands in *printed.
  CTriggerListPtr Load(const std::string& text, CQMap* qmap, CVPList** zones, std::string* printed) {
    dir_.Write("DATA1/triglist1.dat", text);
    ConsoleCapture capture;
    CTriggerListPtr list(LoadTriggerListFile(1, 1, qmap, zones));
    *printed = capture.Take();
    return list;
  }

  WorkFolder dir_;
};

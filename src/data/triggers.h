// Triggers: scripts bound to cells and zones of a map, read from its trigger list file "triglist%d.dat".
#pragma once

#include <cstdint>
#include <memory>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"
#include "script/script_loader.h"

class CQMap;

// Trigger flags.
constexpr std::uint8_t kTriggerFlagOnce = 1;
constexpr std::uint8_t kTriggerFlagDone = 2;
constexpr std::uint8_t kTriggerFlagRemove = 4;
constexpr std::uint8_t kTriggerFlagNoIncap = 0x10;
constexpr std::uint8_t kTriggerFlagMoveOnly = 0x20;
constexpr std::uint8_t kTriggerFlagImmediate = 0x40;
// Set by the game while the trigger's script runs.
constexpr std::uint8_t kTriggerFlagRunning = 0x80;
// The second flag set.
constexpr std::uint8_t kTriggerMoreFlagNoDark = 1;

constexpr const char* kTriggerListFilePattern = "triglist%u.dat";

struct CGTrigger {
  std::unique_ptr<CScriptProgram, CScriptProgramDeleter> program;
  std::uint8_t flags = 0;
  std::uint8_t moreFlags = 0;
  std::uint8_t redraw = 1;
  std::int16_t terrainCap = 0;
  std::int16_t npcTerrain = 0;
  std::uint8_t scriptFlag = 0;
};

struct CGTriggerZone {
  std::int16_t x0 = 0;
  std::int16_t y0 = 0;
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t triggerID = 0;
};

// Back to the defaults (the program freed).
void InitTrigger(CGTrigger* trigger);
// Frees the program; the record stays for reuse.
void DestroyTrigger(CGTrigger* trigger);
void InitTriggerZone(CGTriggerZone* zone);

// The trigger list: CGTrigger records under their trigger IDs, owned by whoever holds the list (free it with
// FreeTriggerList). zones, when given, asks for the file's zones: on success *zones becomes the zone list
// (CGTriggerZone records; null when the file has no "ZLIST:"), on failure it is left alone. The file's "P:"
// lines set trigger IDs on the qmap's cells; a load that fails puts the cells back as they were. Null on
// failure, with an error line.
CVPIList* LoadTriggerList(const char* path, int dataSet, CQMap* qmap, CVPList** zones);
// LoadTriggerList of "DATA<dataSet>/triglist<listNumber>.dat".
CVPIList* LoadTriggerListFile(int dataSet, std::uint16_t listNumber, CQMap* qmap, CVPList** zones);
// Destroy every record with what it holds, then the list; null does nothing.
void FreeTriggerList(CVPIList* list);
void FreeTriggerZoneList(CVPList* list);

struct CTriggerListDeleter {
  void operator()(CVPIList* list) const { FreeTriggerList(list); }
};
struct CTriggerZoneListDeleter {
  void operator()(CVPList* list) const { FreeTriggerZoneList(list); }
};
using CTriggerListPtr = std::unique_ptr<CVPIList, CTriggerListDeleter>;
using CTriggerZoneListPtr = std::unique_ptr<CVPList, CTriggerZoneListDeleter>;

// The trigger stored in slot index of the list, or null.
CGTrigger* GetTriggerAt(const CVPIList* list, int index);
CGTrigger* GetTriggerByID(const CVPIList* list, std::uint16_t id);
CGTriggerZone* GetTriggerZone(const CVPList* list, int position);

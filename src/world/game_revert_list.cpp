// The game's revert list: run-time changes of the scenario's tables, undone when the party leaves the map, when
// a zoom battle ends and when the game goes.
#include "framework/console.h"
#include "graphics/first_person_display.h"
#include "graphics/overhead_display.h"
#include "world/game.h"

int CGame::CreateTCRevList() {
  if (revertList) return 1;
  auto* list = new (std::nothrow) CVPList();
  if (!list || !list->Init(kTCRevListGrowth)) {
    delete list;
    PrintMessage("ERROR (CreateTCRevList): Could not create list");
    return 0;
  }
  revertList.reset(list);
  return 1;
}

int CGame::CGProcessTCRevList() {
  if (!revertList) return 1;
  CGTCRevParams params;
  InitTCRevParams(&params);
  params.frameSet = overheadDisplay ? overheadDisplay->GetFrameSet() : nullptr;
  if (!params.frameSet) {
    PrintMessage("ERROR (CGProcessTCRevList): Could not get frameset");
    return 0;
  }
  params.tileSet = tileSet;
  params.soundSet = soundSet.get();
  params.creatureDefs = creatureDefs.get();
  params.npcDefs = npcDefs.get();
  if (fpDisplay) {
    params.vFrameSet = fpDisplay->GetVFrameSet();
    if (!params.vFrameSet) {
      PrintMessage("ERROR (CGProcessTCRevList): Could not get vector frameset");
      return 0;
    }
    params.vTileSet = fpTileSet;
  }
  // Entries that could not be undone stay, to be played again at the next occasion.
  if (!ProcessTCRevList(revertList.get(), &params)) return 0;
  revertList.reset();
  return 1;
}

int CGame::ProcessTCRevListOnMapLoad() {
  if (mapOptionFlags & kMapOptionKeepRevertList) {
    mapOptionFlags &= static_cast<std::uint8_t>(~kMapOptionKeepRevertList);
    return 1;
  }
  return CGProcessTCRevList();
}

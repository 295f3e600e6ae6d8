// The creatures of the current map: their list, their place on the map and in the object index, new ones made
// in play, and their removal.
#include "data/object_lists.h"
#include "world/game.h"

int CGame::ReloadCreatureList() {
  creatureObjs.reset();
  CVPList* list = nullptr;
  const CGameMapState state = MapState();
  if (!LoadMapObjectList(&state, &list, kCreatureListLetter)) return 0;
  creatureObjs.reset(list);
  return 1;
}

int CGame::DeleteCreatureAt(int position) {
  auto* creature = creatureObjs ? static_cast<CGCreatureObj*>(creatureObjs->Find(position)) : nullptr;
  if (!creature || !creatureObjs->SetAt(position, nullptr)) return 0;
  if (currentCreature == creature) currentCreature = nullptr;
  if (scriptTarget == creature) scriptTarget = nullptr;
  delete creature;
  return 1;
}

// STUB: built by the creatures task.
int CGame::ApplyCreatureList() { return 1; }
int CGame::ApplyCreature(CGCreatureObj*, CGCreatureDef*, int) { return UnbuiltService("ApplyCreature"); }
int CGame::ApplyNPCDef(CGCreatureObj*) { return UnbuiltService("ApplyNPCDef"); }
int CGame::SetUpNPC(CGCreatureObj*, std::uint16_t) { return UnbuiltService("SetUpNPC"); }
int CGame::SetUpCreature(CGCreatureObj*, std::uint16_t) { return UnbuiltService("SetUpCreature"); }
CGCreatureObj* CGame::CreateCreature(std::uint16_t, std::uint16_t) { return nullptr; }
CGCreatureObj* CGame::CreateApplyCreature(std::uint16_t, int, int, std::uint16_t) { return nullptr; }
int CGame::SetCreaturePos(CGCreatureObj*, int, int) { return UnbuiltService("SetCreaturePos"); }
int CGame::PushCreatureToMap(CGCreatureObj*) { return UnbuiltService("PushCreatureToMap"); }
CGCreatureObj* CGame::GetCreatureAtPos(int, int, int) const { return nullptr; }
CGCreatureObj* CGame::GetQMapCreature(const CQMapNode*) const { return nullptr; }
int CGame::RunCreatureStepScript() { return 0; }
int CGame::RemoveCreature(CGCreatureObj*) { return UnbuiltService("RemoveCreature"); }
int CGame::RemoveCreatureLeavingVehicle(CGCreatureObj*, CGVehicleObj**) {
  return UnbuiltService("RemoveCreatureLeavingVehicle");
}
int CGame::RemoveAllCreatures() { return UnbuiltService("RemoveAllCreatures"); }
int CGame::VerifyCreatureList() { return 1; }

// Effects and powers: the effect lookups, applying an effect, the saving throw and the character's resistances.
#include "data/effects_table.h"
#include "world/game.h"

// STUB: built by the powers task.
const CGEffect* CGame::GetPosEffect(int, int) const { return nullptr; }
std::uint16_t CGame::GetPosEffectIndex(int, int) const { return 0; }
const CGEffect* CGame::GetTileEffect(std::uint16_t) const { return nullptr; }
const CGEffect* CGame::GetEffect(std::uint16_t) const { return nullptr; }
const CGPower* CGame::GetEffectPower(std::uint16_t) const { return nullptr; }
const CGPower* CGame::GetEffectRecordPower(const CGEffect*) { return nullptr; }
int CGame::DoEffect(std::uint16_t, CGCreatureObj*, CGCreatureObj*) { return 1; }
int CGame::DoEffectRecord(const CGEffect*, CGCreatureObj*) { return 1; }
int CGame::DoEffectNPC(std::uint16_t, CGCreatureObj*, CGCreatureObj*, const CGCasterMods*) { return 1; }
int CGame::GetPowerSave(int* total, const CGPower*, int, const CGCreatureObj*, CGPC*) {
  if (total) *total = 1;
  return 1;
}
int CGame::CheckPCResistance(std::uint16_t, const char*) { return 0; }

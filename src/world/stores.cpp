// Talking, gifts and stores: prices by the active character's charisma and intelligence.
#include "data/pc_record.h"
#include "world/game.h"

float CGame::GetPriceFactor(int percent) const {
  // Without an active character only the scenario's modifier counts.
  const int cha = activeChar ? activeChar->attributes[kPCCharisma] : 0;
  const int intelligence = activeChar ? activeChar->attributes[kPCIntelligence] : 0;
  double x = (cha + intelligence) * 0.5 + pcAttribMod;
  if (percent != 0) x *= percent * 0.01;
  return static_cast<float>(1.0 - x * 0.005);
}

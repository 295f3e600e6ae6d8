// Terrain effects: the power of the ground under the party, at its frequency and turn rate.
#include <cstdint>

#include "data/effects_table.h"
#include "framework/console.h"
#include "world/game.h"

int CGame::DoTerrainEffect(std::uint16_t index, CGCreatureObj* user, CGCreatureObj* target) {
  const CGEffect* record = GetEffect(index);
  if (!record) {
    PrintMessage("ERROR (DoTerrainEffect): No effect defined");
    return 0;
  }
  const CGPower* power = GetEffectRecordPower(record);
  if (!power) return 1;

  std::uint8_t* counters = terrainCounters;
  if (counters[kTerrainWait]) {
    --counters[kTerrainWait];
    return 1;
  }
  counters[kTerrainWait] = power->frequency;

  const std::uint16_t current = CurrentTerrainEffect(counters);
  if (current == index) {
    // A wait carried over from moving counts down first, one whole period at a time.
    const int period = power->frequency + 1;
    if (counters[kTerrainCarriedWait] >= period) {
      counters[kTerrainCarriedWait] = static_cast<std::uint8_t>(counters[kTerrainCarriedWait] - period);
      return 1;
    }
    if (counters[kTerrainRateCounter]) {
      --counters[kTerrainRateCounter];
      return 1;
    }
  } else {
    if (current) {
      counters[kTerrainCarriedWait] = 0;
      counters[kTerrainRateCounter] = 0;
    }
    SetCurrentTerrainEffect(counters, index);
    counters[kTerrainTurnRate] = power->turnRate;
    // With a TURNRATE the rate follows from the map's time rate (UpdateTerrainRate) once time rates exist;
    // until then the rate values stay as they are.
    if (power->turnRate == 0) {
      counters[kTerrainMapRate] = 0;
      counters[kTerrainRate] = 0;
      counters[kTerrainRateLessOne] = 0;
    }
  }
  // Each application waits out the turns that the rate adds; the counter is a byte, as the rates are.
  counters[kTerrainRateCounter] = static_cast<std::uint8_t>(counters[kTerrainRateCounter] + counters[kTerrainRateLessOne]);
  // The active character alone until the party exists; then every living member (DoPowerParty).
  return DoPower(power, user, target);
}

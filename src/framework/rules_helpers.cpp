// The rules' dice and percent helpers that data loaders need before the game object exists.
#include "framework/rules_helpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/console.h"
#include "framework/random.h"

namespace {

constexpr int kMaxDice = 50;

}  // namespace

int DiceRoll(int amount, int sides, int bonus) {
  if (amount > kMaxDice) {
    PrintMessage("ERROR (DiceRoll): Amount %d > max of %d", amount, kMaxDice);
    return 0;
  }
  if (sides == 0 && amount > 0) {
    PrintMessage("ERROR (DiceRoll): Type %d > min of 1 when amount < 1", sides);
    return 0;
  }
  // Summed in 64 bits (50 rolls cannot overflow that) and held at the ends of the int range, so dice and a
  // bonus from a data file never wrap round to a small or negative result.
  std::int64_t total = bonus;
  for (int i = 0; i < amount; ++i) total += RandomInt(1, sides);
  return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int PercentChance(int percent) { return RandomInt(1, 100) <= percent ? 1 : 0; }

int PercentOfMin1(std::uint16_t value, int percent) {
  // The single-precision constant is what the rules have always used: exact multiples of 100 come out one
  // lower than the exact percentage, and saved games and scenarios are balanced on that.
  const double hundredth = static_cast<double>(0.01f);
  double product = static_cast<double>(static_cast<std::int64_t>(value) * percent) * hundredth;
  if (product < 1.0) return 1;
  if (product >= 2147483647.0) return 2147483647;
  return static_cast<int>(product);
}

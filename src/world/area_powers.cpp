// Area powers: a referenced power applied to everyone in the rings around a centre.
#include <cstdint>

#include "data/pc_record.h"
#include "framework/console.h"
#include "graphics/tile_fx_painter.h"
#include "world/game.h"
#include "world/map_iterators.h"

namespace {

// Circles whose referenced power is a circle again nest; past this depth the chain is taken as a loop.
constexpr int kMaxAreaPowerDepth = 8;
// Cells of the rings looked at beyond the centre.
constexpr int kMaxAreaPowerCells = 256;

// The colour of the painted ring by the circle's FX kind.
struct RingColourRow {
  std::uint16_t kind;
  std::uint8_t red, green, blue;
};
constexpr RingColourRow kRingColours[] = {
    {1, 255, 0, 0}, {2, 0, 255, 0}, {3, 0, 0, 255}, {4, 255, 255, 255}, {5, 63, 63, 63},
};

const RingColourRow* FindRingColour(std::uint16_t kind) {
  for (const RingColourRow& row : kRingColours) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Holds the nesting count up for the length of one call, whichever way it ends.
class DepthHold {
 public:
  explicit DepthHold(std::uint8_t* depth) : depth_(depth) { ++*depth_; }
  ~DepthHold() { --*depth_; }
  DepthHold(const DepthHold&) = delete;
  DepthHold& operator=(const DepthHold&) = delete;

 private:
  std::uint8_t* depth_;
};

// Who the side filter lets the power reach.
struct SideFilter {
  bool active = false;
  // The user is peaceful: only hostile creatures are hit, never the party.
  bool userPeaceful = false;
};

bool FilterLetsParty(const SideFilter& filter) { return !filter.active || !filter.userPeaceful; }

bool FilterLetsCreature(const CGame& game, const SideFilter& filter, const CGCreatureObj* creature) {
  if (!filter.active) return true;
  const bool peaceful = game.IsCreatureNonHostile(creature) != 0;
  return filter.userPeaceful ? !peaceful : peaceful;
}

}  // namespace

int CGame::DoAreaPowerCircle(int mode, const CGPower* circle, CGCreatureObj* centre, CGCreatureObj* user,
                             const CGCasterMods* modifiers) {
  if (!circle) {
    PrintMessage("ERROR (DoAreaPowerCircle): Missing parameter");
    return 0;
  }
  if (areaPowerDepth >= kMaxAreaPowerDepth) {
    PrintMessage("ERROR (DoAreaPowerCircle): Too deep");
    return 0;
  }
  const DepthHold hold(&areaPowerDepth);
  const std::uint16_t effectIndex = circle->idLow;
  const CGPower* power = GetEffectPower(effectIndex);
  if (!power) {
    PrintMessage("ERROR (DoAreaPowerCircle): Undefined referenced power %d", effectIndex);
    return 0;
  }
  CGCreatureObj* figure = activeChar ? activeChar->figure : nullptr;
  if (!centre && mode == 1) centre = figure;
  if (!centre) {
    PrintMessage("ERROR (DoAreaPowerCircle): No centre target");
    return 0;
  }
  // The party stands where the party is; its figure follows only at the start of each world turn.
  const int centreX = centre == figure ? partyX : centre->x;
  const int centreY = centre == figure ? partyY : centre->y;
  const int radius = circle->idHigh;

  if (circle->fx[0]) {
    CGFXCircleParams ring;
    InitFXCircleOptions(&ring);
    ring.kind = 1;
    if (const RingColourRow* colour = FindRingColour(circle->fx[0])) {
      ring.red = colour->red;
      ring.green = colour->green;
      ring.blue = colour->blue;
    }
    ring.sound = static_cast<std::int16_t>(circle->fx[1]);
    if (!FXCircleIteratorDef(centreX, centreY, radius, 1, &ring)) return 0;
  }

  CCircleIterator rings;
  rings.ClearCircleIterator();
  if (!rings.InitCircleIterator(1, radius)) {
    PrintMessage("ERROR (DoAreaPowerCircle): Could not init iterator");
    return 0;
  }
  rings.SetCircleIteratorCentre(static_cast<std::int16_t>(centreX), static_cast<std::int16_t>(centreY));

  SideFilter filter;
  filter.active = (circle->flags & kPowerFlag1) && user;
  filter.userPeaceful = filter.active && IsCreatureNonHostile(user);

  auto apply = [&](CGCreatureObj* target, bool isParty, int x, int y) {
    int result = 1;
    if (isParty) {
      // The active character alone until the party exists; then every living member (DoPowerParty).
      // A sleep laid over an area lets each member wake on its own, as a deep sleep does.
      if (FilterLetsParty(filter)) result = DoPowerAs(power, user, target, true);
    } else if (FilterLetsCreature(*this, filter, target)) {
      result = DoPowerNPC(power, target, user, modifiers);
    }
    if (result) return true;
    PrintMessage("ERROR (DoAreaPowerCircle): Effect %d failed for pos %d %d", effectIndex, x, y);
    return false;
  };

  if (!apply(centre, mode == 1, centreX, centreY)) return 0;
  if (radius < 1) return 1;
  for (int cells = 0; cells < kMaxAreaPowerCells; ++cells) {
    int x = 0, y = 0;
    const int next = rings.NextCircleIteratorPos(&x, &y);
    if (next == kIteratorRingsDone) return 1;
    if (next != kIteratorCell) {
      PrintMessage("ERROR (DoAreaPowerCircle): Error in iterator");
      return 0;
    }
    std::int16_t cellX = static_cast<std::int16_t>(x), cellY = static_cast<std::int16_t>(y);
    std::uint16_t tile = 0;
    // A cell past an edge that shows a border tile has nobody on it; a wrapping edge gives the far cell.
    if (GetTileAtPosEx(&cellX, &cellY, &tile)) continue;
    if (rings.GetCircleIteratorRadius() >= 2 && power->checkLOS) {
      int sight = 1;
      CheckMapLOS(&sight, centreX, centreY, cellX, cellY);
      if (sight == 2) continue;
    }
    CGCreatureObj* creature = GetCreatureAtPos(cellX, cellY, 0);
    // While the party is split a member standing here (GetPartyMemberAtPos) is the target once parties exist.
    if (creature) {
      if (!apply(creature, false, cellX, cellY)) return 0;
    } else if (figure && cellX == partyX && cellY == partyY) {
      if (!apply(figure, true, cellX, cellY)) return 0;
    }
  }
  return 1;
}

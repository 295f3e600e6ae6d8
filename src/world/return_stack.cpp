// The return stack: up to three positions the party can be sent back to.
#include "world/game.h"

namespace {

constexpr int kReturnSlots = 3;

// The index of the highest used slot, -1 when all are empty.
int TopUsedSlot(const CGReturnSlot* slots) {
  for (int i = kReturnSlots - 1; i >= 0; --i) {
    if (slots[i].map != 0) return i;
  }
  return -1;
}

}  // namespace

int CGame::PushReturnPos(std::uint16_t mapId, int x, int y) {
  // Slots 1 and 2 choose: a full stack keeps its two older positions and the newest one replaces the top.
  const int slot = returnStack[1].map != 0 ? 2 : (returnStack[0].map != 0 ? 1 : 0);
  returnStack[slot].map = mapId;
  returnStack[slot].x = static_cast<std::int16_t>(x);
  returnStack[slot].y = static_cast<std::int16_t>(y);
  return 1;
}

int CGame::PeekReturnPos(std::uint16_t* mapId, int* x, int* y) const {
  const int top = TopUsedSlot(returnStack);
  const CGReturnSlot& slot = returnStack[top < 0 ? 0 : top];
  if (mapId) *mapId = slot.map;
  if (x) *x = slot.x;
  if (y) *y = slot.y;
  return 1;
}

int CGame::PopReturnPos() {
  const int top = TopUsedSlot(returnStack);
  // The position stays: only the map ID marks a slot used.
  returnStack[top < 0 ? 0 : top].map = 0;
  return 1;
}

CGBufferedMap* CGame::GetReturnPosMapBuffer() const {
  if (!bufferedMaps) return nullptr;
  std::uint16_t mapId = 0;
  PeekReturnPos(&mapId, nullptr, nullptr);
  if (mapId == 0) return nullptr;
  auto* buffered = static_cast<CGBufferedMap*>(bufferedMaps->GetByID(mapId));
  return buffered && buffered->gameData ? buffered : nullptr;
}

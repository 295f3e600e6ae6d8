// The active character's numbered inventory lists and the entry a number names.
#include "data/inventory.h"
#include "data/pc_record.h"
#include "world/game.h"

int CGame::ListPCInvItems(int style, std::uint16_t filter) const {
  const CGInventory* inventory = activeChar ? activeChar->inventory : nullptr;
  return inventory ? ListInvItems(inventory, style, filter, invOrder.get()) : 0;
}

CGItemObj* CGame::GetListedPCInvItem(std::uint16_t filter, int n) const {
  const CGInventory* inventory = activeChar ? activeChar->inventory : nullptr;
  return inventory ? GetListedInvItem(inventory, filter, n, invOrder.get()) : nullptr;
}

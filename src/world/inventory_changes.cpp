// Taking items away from the active character's inventory, and the carried weight kept right.
#include <cstdint>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "data/pc_resistances.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "world/game.h"

int CGame::DecInvItemOneNoRes(CGItemObj* item) {
  if (!item) {
    PrintMessage("ERROR (DecInvItemOneNoRes): Missing item object parameter");
    return 0;
  }
  if (item->quantity < 1) {
    PrintMessage("ERROR (DecInvItemOneNoRes): No piece of item %d left to take", item->defID);
    return 0;
  }
  // The item's resistances stay even with the last piece gone: eaten food keeps what it granted.
  TakeInvPieces(item, 1, 0);
  return 1;
}

void CGame::TakeInvPieces(CGItemObj* item, std::int64_t quantity, int removeRes) {
  item->quantity = ToS32(static_cast<std::int64_t>(item->quantity) - quantity);
  if (weightLimit && activeChar) {
    const std::int64_t carried =
        static_cast<std::int64_t>(activeChar->carried) - GetItemPiecesWeight(item->def.get(), quantity);
    activeChar->carried = ToS32(carried);
    VerifyWeight();
  }
  if (removeRes && activeChar && item->quantity <= 0) CheckRemoveItemPCRes(activeChar->resistances, item);
}

int CGame::VerifyWeight() {
  if (!activeChar) return 0;
  if (activeChar->carried >= 0) return 1;
  PrintMessage("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating",
               static_cast<int>(activeChar->carried));
  activeChar->carried = GetInvWeight(activeChar->inventory);
  if (activeChar->carried > activeChar->capacity) {
    PrintMessage("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0",
                 static_cast<int>(activeChar->carried), static_cast<int>(activeChar->capacity));
    activeChar->carried = 0;
  }
  return 1;
}

int CGame::DecInvItem(CGItemObj* item, std::int32_t quantity) {
  if (quantity < 0) {
    PrintMessage("ERROR (DecInvItem): Quantity out of range (%d)", static_cast<int>(quantity));
    return 0;
  }
  // Holding fewer than asked for takes nothing, so a failed payment never leaves a part paid.
  if (!item || item->quantity < quantity) return 0;
  TakeInvPieces(item, quantity, 1);
  return 1;
}

int CGame::DecInvItemOne(CGItemObj* item) { return DecInvItem(item, 1); }

int CGame::SubInvItem(CGItemObj* item, std::int32_t quantity) {
  if (!item) {
    PrintMessage("ERROR (SubInvItem): Missing item object parameter");
    return 0;
  }
  TakeInvPieces(item, quantity, 1);
  return 1;
}

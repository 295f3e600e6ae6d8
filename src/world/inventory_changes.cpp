// Taking items away from the active character's inventory, and the carried weight kept right.
#include <cstdint>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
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
  --item->quantity;
  if (weightLimit && activeChar) {
    const std::int64_t carried =
        static_cast<std::int64_t>(activeChar->carried) - GetItemPiecesWeight(item->def.get(), 1);
    activeChar->carried = ToS32(carried);
    VerifyWeight();
  }
  return 1;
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

// STUB: built by the character task.
int CGame::DecInvItem(CGItemObj*, std::int32_t) { return 0; }
// STUB: built by the character task.
int CGame::DecInvItemOne(CGItemObj*) { return 0; }
// STUB: built by the character task.
int CGame::SubInvItem(CGItemObj*, std::int32_t) { return 0; }

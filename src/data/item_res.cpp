// The resistance record of an item definition: what holding the item lets a character resist.
#include "data/item_res.h"

void InitItemResRecord(CGItemRes* record) {
  if (record) *record = CGItemRes{};
}

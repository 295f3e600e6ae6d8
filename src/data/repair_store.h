// Repair stores: the shops of "stores.dat" that mend vehicles, and their repair dialogue.
#pragma once

#include <cstdint>
#include <memory>

#include "data/definition_records.h"
#include "framework/byte_word_lists.h"
#include "framework/pointer_lists.h"

// The two leading fields a store and a repair store share: whether the caller's price factor applies, and
// the shop's own price modifier.
struct CGPriceModifier {
  std::uint8_t usePriceFactor = 1;
  float priceModifier = 1.0f;
};
void InitPriceModifier(CGPriceModifier* modifier);

// A repair store. Texts that are none print their defaults in the dialogue.
struct CGRepairStore {
  CGPriceModifier price;                 // "USEPRICEMOD:", "PRICEMOD:"
  std::uint16_t rate = 0;                // "REPSTORE:" second value: price of one hull point
  std::uint8_t minCondition = 0;         // "MINP:" percent of the full hull points; 0 none
  std::uint16_t maxRepair = 0;           // "MAXP:" percent of the full hull points; 0 full
  std::unique_ptr<CBListEx> types;       // "TYPES:" vehicle types served; none = all
  CDefText headerText;                   // "HEADERM:"   default "Vehicles:"
  CDefText promptText;                   // "PROMPTM:"   default "Which? "
  CDefText verifyFormat;                 // "VERIFYM:"   default "Cost: %d, pay? " (a template: the cost)
  CDefText doneText;                     // "YESM:"      default "Done"
  CDefText refusedText;                  // "NOM:"
  CDefText noneText;                     // "NONEM:"     default "None"
  CDefText invalidText;                  // "INVALIDM:"  default "Invalid selection"
  CDefText noDamageText;                 // "NODAMAGEM:"
  CDefText partialFormat;                // "PARTIALM:"  default "Partial work for %d? " (a template: the price)
};

// Construction and destruction of a repair store by pointer, as the store table holds it.
CGRepairStore* InitRepairStore();
void DestroyRepairStore(CGRepairStore* store);

// What GetRepairPrice gives for a price that is no number (an infinite modifier or factor times nothing).
constexpr std::int32_t kRepairPriceRefused = -1;

// The price of a repair whose amount is rate x hull points: amount x modifier x factor (the factor only when
// the store uses it) + 0.5, in double, clamped to the 32-bit range and truncated; a nonzero amount costs at
// least 1. kRepairPriceRefused for a missing store or a price that is no number.
std::int32_t GetRepairPrice(const CGRepairStore* store, std::int64_t amount, float priceFactor);

// The repair dialogue: lists the vehicles of the map (a CVPList of CGVehicleObj) that have hull points and
// the VEHICLE items of the inventory list (a CVPList of CGItemObj), both limited to the store's types, with
// the map vehicles' offsets from the party at (x, y); lets the player choose one, prices the repair and takes
// the price from *payment (none: the party has no currency). A repair never takes the hull points past
// 65535. 1 when the dialogue ran (whatever the player chose); 0 with an error line for a missing store or a
// price that is no number.
int RunRepairStore(CGRepairStore* store, std::int32_t* payment, float priceFactor, const CVPList* vehicles,
                   const CVPList* inventoryItems, int x, int y);

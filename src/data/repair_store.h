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

// What a price comes to when it is no number (an infinite modifier or factor times nothing, or a sale at a
// modifier of 0 where the store buys nothing): the deal is refused.
constexpr std::int32_t kPriceUndefined = -1;

// The price of amount at a shop: amount x modifier x factor (the factor only when the shop uses it) + 0.5, in
// double, made a price by HeldPrice.
std::int32_t PriceOf(const CGPriceModifier& modifier, double amount, float priceFactor);
// A price worked out in double as a 32-bit number: clamped to the range and truncated, at least 1 for a nonzero
// amount; kPriceUndefined when it is no number.
std::int32_t HeldPrice(double price, bool nonzero);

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

// The price of a repair whose amount is rate x hull points, by PriceOf; kPriceUndefined for a missing store or
// a price that is no number.
std::int32_t GetRepairPrice(const CGRepairStore* store, std::int64_t amount, float priceFactor);

// The repair dialogue: lists the vehicles of the map (a CVPList of CGVehicleObj) that have hull points and
// the VEHICLE items of the inventory list (a CVPList of CGItemObj), both limited to the store's types, with
// the map vehicles' offsets from the party at (x, y); lets the player choose one, prices the repair and takes
// the price from *payment (none: the party has no currency). A repair never takes the hull points past
// 65535. 1 when the dialogue ran (whatever the player chose); 0 with an error line for a missing store or a
// price that is no number.
int RunRepairStore(CGRepairStore* store, std::int32_t* payment, float priceFactor, const CVPList* vehicles,
                   const CVPList* inventoryItems, int x, int y);

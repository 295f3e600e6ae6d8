// Repair stores: the shops of "stores.dat" that mend vehicles, and their repair dialogue.
#pragma once

#include <cstdint>
#include <memory>

#include "data/definition_records.h"
#include "framework/byte_word_lists.h"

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

// Stores: the shops of "stores.dat" that sell goods and buy items back, their prices and the buy and sell dialogues.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/definition_records.h"
#include "data/repair_store.h"

class CGCreatureObj;
class CGPC;

// The most item slots a store has: its capacity is a signed 16-bit field.
constexpr int kMaxStoreItems = 32767;

// One line of goods. A purchase or a sale hands its result back in the same record (kind, ID, amount).
struct CGStoreItem {
  std::uint16_t kind = 0;   // offer kind: ITEM 1, XHP 2, VEHICLE 3, FLAG 4, ATTRIB 5
  std::uint16_t id = 0;     // item or vehicle definition, flag or attribute, by kind
  std::int32_t price = 0;   // base price of one unit
  std::int32_t amount = 0;  // quantity given (or taken back) per unit
  CDefText name;
  CDefText message;         // printed after a purchase; none = nothing
};

// The offer kind a store buys back.
constexpr std::uint16_t kStoreKindItem = 1;

class CGStore {
 public:
  CGStore() = default;
  ~CGStore() = default;
  CGStore(const CGStore&) = delete;
  CGStore& operator=(const CGStore&) = delete;

  // Room for n items (0 to kMaxStoreItems; what the store held is dropped); 0 outside the range.
  int InitItems(int n);
  // A new empty item in the next free slot; 0 when the store is full.
  int AddItem(CGStoreItem** out);
  // The item in slot position (from 1), or none.
  CGStoreItem* GetItem(int position) const;

  // The price of base, buying or selling, with the caller's price factor when the store uses it. Never below 1
  // for a nonzero base, held to the 32-bit range; kPriceUndefined (with an error line) when it has no value.
  std::int32_t GetPrice(std::int32_t base, float priceFactor, int selling) const;
  // "%d: %d %s for %d" per item (only ITEM goods when selling, under their slot numbers); the lines printed.
  int ListItems(float priceFactor, int selling) const;
  // The purchase dialogue. *payment is the money at hand, lowered by what is paid; creditHolder is the creature
  // that keeps the store (its credit is used and changed when the store uses credit), or none. 1 with result
  // filled (kind, ID, amount times the quantity) when something was bought.
  int Buy(CGStoreItem* result, std::int32_t* payment, float priceFactor, CGCreatureObj* creditHolder) const;
  // The sale dialogue over the character's inventory. 1 with result filled (kind, ID, pieces sold) and
  // *proceeds set to the money earned when something was sold.
  int Sell(CGStoreItem* result, std::int32_t* proceeds, float priceFactor, const CGPC* pc) const;
  // 1 when a character of the class and race may trade here; else the refusal is printed and 0.
  int CheckClassRace(std::uint16_t pcClass, std::uint16_t pcRace) const;
  // 1 when the buyer chooses to sell; 0 (without asking) when the store buys nothing.
  int AskBuyOrSell() const;

  std::vector<std::unique_ptr<CGStoreItem>> items;  // owned; the items added, up to the item capacity
  std::int16_t itemCapacity = 0;                    // "STORE:" second value
  std::int16_t itemCount = 0;                       // items added so far
  CGPriceModifier price;                            // "USEPRICEMOD:", "STORE:" third value
  std::uint8_t askItem = 1;                         // "PROMPT:" first value
  CDefText menuText;                                // "MPROMPT:"
  std::uint8_t verify = 1;                          // "PROMPT:" second value
  CDefText verifyFormat;                            // "VPROMPT:" a template: name, price, amount
  std::uint8_t askQuantity = 0;                     // "PROMPT:" third value
  CDefText exitText;                                // "EMESSAGE:"
  CDefText boughtText;                              // "YMESSAGE:"
  CDefText declinedText;                            // "NMESSAGE:"
  CDefText listHeader;                              // "LHEADER:"
  std::uint8_t useCredit = 0;                       // "USECREDIT:", else the file's "DEF-USECREDIT:"
  std::uint16_t classID = 0;                        // "CLASS:" 0 any
  CDefText classRefusal;
  std::uint16_t raceID = 0;                         // "RACE:" 0 any
  CDefText raceRefusal;
  std::uint8_t sellPercent = 0;                     // "SELL:" 0: the store buys nothing
  CDefText sellHeader;                              // "SELLHEADER:"

 private:
  // The item the buyer picks, or none (the exit text then printed by the caller).
  CGStoreItem* ChooseItem(float priceFactor, int selling, std::int16_t credit) const;
  // Prints the exit text and gives 0.
  int Leave() const;
};

// Repair stores: the shops of "stores.dat" that mend vehicles, and their repair dialogue.
#include "data/repair_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/vehicle_choice.h"
#include "framework/console.h"
#include "framework/rules_helpers.h"
#include "framework/text_template.h"

namespace {

// Runs a repair shop's dialogue from the list of vehicles to the payment. RunRepairStore gathers
// the repairable vehicles into one numbered list, gets a single choice from it, works out the
// missing hull points and prices them through GetRepairPrice, PriceOf and HeldPrice. Only after
// the player agrees does it take the money and then raise the hull points, so the early exits
// leave both as they were. When the purse is too small, it offers a smaller repair at a new price
// and asks again. The constants below stand in for texts the store leaves unset.
constexpr const char* kDefaultHeader = "Vehicles:";
constexpr const char* kDefaultPrompt = "Which? ";
constexpr const char* kDefaultVerify = "Cost: %d, pay? ";
constexpr const char* kDefaultDone = "Done";
constexpr const char* kDefaultNone = "None";
constexpr const char* kDefaultInvalid = "Invalid selection";
constexpr const char* kDefaultPartial = "Partial work for %d? ";
constexpr const char* kDefaultCancelled = "Cancelled";
constexpr const char* kNoMoreText = "No more can be done";
constexpr const char* kNotDamagedText = "Not damaged";
// Hull points are 16-bit: a target above this (a maximum above 100 percent) is held to it.
constexpr std::int64_t kMaxHullPoints = 65535;

const char* TextOr(const CDefText& text, const char* fallback) { return text ? text.get() : fallback; }

// The store's template filled with its one number; the template is data and never reaches printf.
std::string FillNumber(const CDefText& format, const char* fallback, std::int32_t number) {
  const CTemplateArg args[] = {CTemplateArg::Number(number)};
  return FillTemplate(TextOr(format, fallback), args);
}

// Map vehicles and carried ones pass the same test: hull points in the definition, a type the store serves.
bool IsRepairable(const CGRepairStore* store, const CGVehicleObj* vehicle) {
  if (!vehicle || !PassesVehicleFilter(vehicle, kVehicleFilterHP)) return false;
  return !store->types || BListExContains(store->types.get(), vehicle->def->vehicleType);
}

// Lists the candidates, numbered from 1, map vehicles first; gives them in that order.
std::vector<CGVehicleObj*> ListCandidates(const CGRepairStore* store, const CVPList* vehicles,
                                          const CVPList* inventoryItems, int x, int y) {
  std::vector<CGVehicleObj*> found;
  for (int i = 1; vehicles && i <= vehicles->GetCount(); ++i) {
    auto* vehicle = static_cast<CGVehicleObj*>(vehicles->Get(i));
    if (!IsRepairable(store, vehicle)) continue;
    found.push_back(vehicle);
    // The number printed is the size after the push, so it is the number ChooseCandidate expects
    // back.
    PrintVehicleLine(vehicle, kVehicleFilterHP, static_cast<int>(found.size()), x, y);
  }
  // Numbering runs on from the map vehicles: after two of those, the first carried vehicle is 3.
  for (int i = 1; inventoryItems && i <= inventoryItems->GetCount(); ++i) {
    auto* item = static_cast<CGItemObj*>(inventoryItems->Get(i));
    if (!item || item->quantity <= 0 || GetItemObjType(item) != kItemTypeVehicle) continue;
    CGVehicleObj* vehicle = GetItemObjVehicle(item);
    if (!IsRepairable(store, vehicle)) continue;
    found.push_back(vehicle);
    PrintMessage("%d: %s %d/%d (inventory)", static_cast<int>(found.size()), GetVehicleObjName(vehicle),
                 static_cast<int>(vehicle->hp), static_cast<int>(vehicle->def->hp));
  }
  return found;
}

// The candidate the player means: the only one, or the one whose number is typed; none after its message.
CGVehicleObj* ChooseCandidate(const CGRepairStore* store, const std::vector<CGVehicleObj*>& candidates) {
  if (candidates.empty()) {
    PrintLine(TextOr(store->noneText, kDefaultNone));
    return nullptr;
  }
  if (candidates.size() == 1) return candidates.front();
  PrintMessageInline("%s", TextOr(store->promptText, kDefaultPrompt));
  std::int32_t n = 0;
  if (!InputInt(&n)) {
    PrintLine(TextOr(store->refusedText, kDefaultNone));
    return nullptr;
  }
  if (n < 1 || n > static_cast<std::int64_t>(candidates.size())) {
    PrintLine(TextOr(store->invalidText, kDefaultInvalid));
    return nullptr;
  }
  return candidates[static_cast<std::size_t>(n - 1)];
}

// Returns the 0 that RunRepairStore reports for an error, so both pricing steps can return this
// call directly.
int PriceRefused() {
  PrintMessage("ERROR (RunRepairStore): Price modifer out of range");
  return 0;
}

}  // namespace

void InitPriceModifier(CGPriceModifier* modifier) {
  if (!modifier) return;
  modifier->usePriceFactor = 1;
  modifier->priceModifier = 1.0f;
}

// Gives null instead of throwing when memory runs out, so the result needs a check.
CGRepairStore* InitRepairStore() { return new (std::nothrow) CGRepairStore; }

void DestroyRepairStore(CGRepairStore* store) { delete store; }

// Adding 0.5 before HeldPrice truncates rounds a positive price to the nearest whole number: 15 x
// 1.5 x 1.0 + 0.5 = 23.0 gives 23, and 11 x 1.1 + 0.5 = 12.6 gives 12.
std::int32_t PriceOf(const CGPriceModifier& modifier, double amount, float priceFactor) {
  const double factor = modifier.usePriceFactor ? static_cast<double>(priceFactor) : 1.0;
  return HeldPrice(amount * static_cast<double>(modifier.priceModifier) * factor + 0.5, amount != 0.0);
}

std::int32_t HeldPrice(double price, bool nonzero) {
  // This test has to come before the clamp, which would pass a NaN through to the integer
  // conversion.
  if (std::isnan(price)) return kPriceUndefined;
  // Converting a double outside the 32-bit range to an integer is undefined, so the range comes first.
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  const auto result = static_cast<std::int32_t>(std::clamp(price, kLow, kHigh));
  // Something that costs anything never rounds down to free: 10 x 0.01 + 0.5 = 0.6 truncates to 0
  // and becomes 1. A zero amount may stay 0. Negative results for a nonzero amount also become 1,
  // so they cannot be mistaken for kPriceUndefined.
  return nonzero && result < 1 ? 1 : result;
}

std::int32_t GetRepairPrice(const CGRepairStore* store, std::int64_t amount, float priceFactor) {
  if (!store) return kPriceUndefined;
  return PriceOf(store->price, static_cast<double>(amount), priceFactor);
}

int RunRepairStore(CGRepairStore* store, std::int32_t* payment, float priceFactor, const CVPList* vehicles,
                   const CVPList* inventoryItems, int x, int y) {
  if (!store) {
    PrintMessage("ERROR (RunRepairStore): Missing parameter");
    return 0;
  }
  PrintLine(TextOr(store->headerText, kDefaultHeader));
  if (!vehicles && !inventoryItems) {
    PrintLine(TextOr(store->noneText, kDefaultNone));
    return 1;
  }
  CGVehicleObj* vehicle = ChooseCandidate(store, ListCandidates(store, vehicles, inventoryItems, x, y));
  if (!vehicle) return 1;
  const std::uint16_t full = vehicle->def->hp;
  // A vehicle in too poor a state is turned away with the same text as an empty list. A minimum of
  // 0 switches the test off.
  if (store->minCondition != 0 && vehicle->hp < PercentOfMin1(full, store->minCondition)) {
    PrintLine(TextOr(store->noneText, kDefaultNone));
    return 1;
  }
  // With 200 full hull points, a maxRepair of 50 gives a target of 100 and one of 150 gives 300.
  // With 60000 and 150 the result, 90000, is held to 65535.
  const std::int64_t target =
      store->maxRepair != 0 ? std::min<std::int64_t>(std::int64_t{full} * store->maxRepair / 100, kMaxHullPoints)
                            : std::int64_t{full};
  std::int64_t repair = target - vehicle->hp;
  // The difference is signed because a vehicle may already be above the target: 120 hull points
  // against a target of 100 give -20, which also means no work.
  if (repair <= 0) {
    PrintLine(TextOr(store->noDamageText, store->maxRepair != 0 ? kNoMoreText : kNotDamagedText));
    return 1;
  }
  // The product is formed in 64 bits, where two 16-bit quantities cannot overflow.
  std::int32_t cost = GetRepairPrice(store, repair * store->rate, priceFactor);
  if (cost == kPriceUndefined) return PriceRefused();
  PrintMessageInline("%s", FillNumber(store->verifyFormat, kDefaultVerify, cost).c_str());
  if (!GetYesNo()) {
    // Declining the full price is silent unless the store has a text for it; declining a partial
    // repair falls back to "Cancelled".
    if (store->refusedText) PrintLine(store->refusedText.get());
    return 1;
  }
  // A free repair skips the whole payment block, so it works even for a party without currency.
  if (cost > 0) {
    if (!payment) {
      PrintMessage("You don't have that much! (costs %d, you have no currency)", cost);
      return 1;
    }
    const std::int32_t money = *payment;
    if (money < cost) {
      PrintMessage("You don't have that much! (costs %d, you have %d)", cost, money);
      if (money <= 0) return 1;
      // Scales the work to the money, rounding down: 7 points costing 21 with 10 in hand give 7 x
      // 10 / 21 = 3 points. The division cannot be by zero, as cost is above 0 here.
      repair = repair * money / cost;
      if (repair < 1) return 1;
      cost = GetRepairPrice(store, repair * store->rate, priceFactor);
      if (cost == kPriceUndefined) return PriceRefused();
      // A full price clamped to the 32-bit maximum is no longer in proportion to the work, so the
      // new price could exceed the purse. The minimum keeps the subtraction below from going
      // negative.
      cost = std::min(cost, money);
      PrintMessageInline("%s", FillNumber(store->partialFormat, kDefaultPartial, cost).c_str());
      if (!GetYesNo()) {
        PrintLine(TextOr(store->refusedText, kDefaultCancelled));
        return 1;
      }
    }
    *payment -= cost;
  }
  // The sum never passes the target, which is at most 65535, so the narrowing loses nothing.
  vehicle->hp = static_cast<std::uint16_t>(vehicle->hp + repair);
  PrintLine(TextOr(store->doneText, kDefaultDone));
  return 1;
}

// Stores: item slots, prices in double held to the 32-bit range, and the buy and sell dialogues.
#include "data/store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/text_template.h"

namespace {

constexpr std::int32_t kMaxCredit = std::numeric_limits<std::int16_t>::max();

// a / b with the results of floating-point division, without dividing by zero (which the sanitizers report):
// a store that buys nothing divides by 100 / 0, and selling at such a store prices each unit at the minimum.
double Divide(double a, double b) {
  if (b != 0.0) return a / b;
  if (a == 0.0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
  const bool negative = (a < 0.0) != std::signbit(b);
  return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// A store text printed as it stands, its line breaks starting new lines; none prints nothing.
void PrintStoreText(const CDefText& text) {
  if (!text) return;
  PrintMultiLine(text.get());
  PrintLineEnd();
}

// The inventory object of the item definition, or none; an ID outside the list is simply not held.
CGItemObj* HeldItem(const CGInventory* inventory, std::uint16_t id) {
  if (!inventory->items || id < 1 || id > inventory->items->GetCount()) return nullptr;
  return inventory->GetItem(id);
}

// Pays price from the credit first, then from *payment. Too little money offers to pay part of it as credit
// (only as far as the 16-bit credit can hold: the rest stays with the payer). true when paid.
bool Pay(std::int32_t price, std::int32_t* payment, CGCreatureObj* holder) {
  const std::int32_t credit = holder ? holder->credit : 0;
  std::int64_t money = *payment;
  if (credit != 0) {
    PrintMessage("You have already paid %d of %d", credit, price);
    money += credit;
  }
  if (price > money) {
    PrintMessage("You don't have that much! (costs %d, you have %d)", price, ToS32(money));
    const std::int32_t room = kMaxCredit - credit;
    if (holder && *payment > 0 && room > 0) {
      PrintMessageInline("Would you like to pay for some of that now? ");
      if (GetYesNo()) {
        const std::int32_t paid = std::min(*payment, room);
        holder->credit = static_cast<std::int16_t>(credit + paid);
        *payment -= paid;
      }
    }
    return false;
  }
  if (holder && credit >= price) {
    holder->credit = static_cast<std::int16_t>(credit - price);
    return true;
  }
  *payment = ToS32(money - price);
  if (holder) holder->credit = 0;
  return true;
}

}  // namespace

int CGStore::InitItems(int n) {
  if (n < 0 || n > kMaxStoreItems) {
    PrintMessage("ERROR (CGStore::InitItems): Item count out of range (%d)", n);
    return 0;
  }
  // The slots are taken as items are added: a file of many stores each declaring the largest capacity would
  // otherwise reserve gigabytes with a few bytes a store.
  items.clear();
  items.shrink_to_fit();
  itemCapacity = static_cast<std::int16_t>(n);
  itemCount = 0;
  return 1;
}

int CGStore::AddItem(CGStoreItem** out) {
  if (!out || itemCount >= itemCapacity) return 0;
  std::unique_ptr<CGStoreItem> item(new (std::nothrow) CGStoreItem);
  if (!item) return 0;
  try {
    items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  ++itemCount;
  *out = items.back().get();
  return 1;
}

CGStoreItem* CGStore::GetItem(int position) const {
  if (position < 1 || static_cast<std::size_t>(position) > items.size()) return nullptr;
  return items[static_cast<std::size_t>(position - 1)].get();
}

std::int32_t CGStore::GetPrice(std::int32_t base, float priceFactor, int selling) const {
  const double m = price.priceModifier;
  std::int32_t result;
  if (!selling) {
    result = PriceOf(price, base, priceFactor);
  } else {
    const double f = price.usePriceFactor ? priceFactor : 1.0;
    result = HeldPrice(Divide(base, Divide(100.0, sellPercent) * (f * m)) + 0.5, base != 0);
  }
  if (result == kPriceUndefined) {
    PrintMessage("ERROR (CGStore::GetPrice): Price undefined (price modifier %g, sell percentage %d)", m,
                 sellPercent);
  }
  return result;
}

int CGStore::ListItems(float priceFactor, int selling) const {
  int lines = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CGStoreItem* item = items[i].get();
    if (!item || (selling && item->kind != kStoreKindItem)) continue;
    const std::int32_t cost = GetPrice(item->price, priceFactor, selling);
    if (cost == kPriceUndefined) continue;
    PrintMessage("%d: %d %s for %d", static_cast<int>(i + 1), item->amount, item->name.Show(), cost);
    ++lines;
  }
  return lines;
}

CGStoreItem* CGStore::ChooseItem(float priceFactor, int selling, std::int16_t credit) const {
  CGStoreItem* item = nullptr;
  if (!askItem) {
    item = GetItem(1);
  } else {
    if (menuText) {
      PrintMultiLine(menuText.get());
    } else {
      PrintStoreText(selling ? sellHeader : listHeader);
      if (ListItems(priceFactor, selling) == 0 && selling) return nullptr;
      if (credit != 0) PrintMessage("Credit: %d", credit);
      PrintMessageInline("? ");
    }
    std::int32_t n = 0;
    // GetItem bounds the number by the slots there are.
    if (!InputInt(&n)) return nullptr;
    item = GetItem(n);
  }
  // A store buys back only goods: the other kinds are no inventory item, and a sale would look one up by an ID
  // of another kind.
  if (selling && item && item->kind != kStoreKindItem) return nullptr;
  return item;
}

int CGStore::Leave() const {
  PrintStoreText(exitText);
  return 0;
}

int CGStore::Buy(CGStoreItem* result, std::int32_t* payment, float priceFactor, CGCreatureObj* creditHolder) const {
  if (!result || !payment) {
    PrintMessage("ERROR (CGStore::Buy): Missing parameter");
    return 0;
  }
  if (!(priceFactor > 0.0f)) {
    PrintMessage("ERROR (CGStore::Buy): Price modifer out of range");
    return 0;
  }
  CGCreatureObj* holder = useCredit ? creditHolder : nullptr;
  CGStoreItem* item = ChooseItem(priceFactor, 0, holder ? holder->credit : 0);
  if (!item) return Leave();
  const std::int32_t unitPrice = GetPrice(item->price, priceFactor, 0);
  if (unitPrice == kPriceUndefined) return 0;
  std::int32_t quantity = 1;
  if (askQuantity) {
    PrintMessageInline("How many? ");
    if (!InputInt(&quantity) || quantity < 1) return Leave();
  }
  const std::int32_t cost = ToS32(static_cast<std::int64_t>(unitPrice) * quantity);
  if (verify && verifyFormat) {
    const CTemplateArg args[] = {CTemplateArg::Text(item->name.Show()), CTemplateArg::Number(cost),
                                 CTemplateArg::Number(item->amount)};
    PrintMultiLine(FillTemplate(verifyFormat.get(), args).c_str());
    if (!GetYesNo()) {
      PrintStoreText(declinedText);
      return 0;
    }
  }
  if (cost != 0 && !Pay(cost, payment, holder)) return 0;
  PrintStoreText(item->message);
  PrintStoreText(boughtText);
  result->kind = item->kind;
  result->id = item->id;
  result->amount = ToS32(static_cast<std::int64_t>(item->amount) * quantity);
  return 1;
}

int CGStore::Sell(CGStoreItem* result, std::int32_t* proceeds, float priceFactor, const CGPC* pc) const {
  if (!result || !proceeds || !pc) {
    PrintMessage("ERROR (CGStore::Sell): Missing parameter");
    return 0;
  }
  if (!(priceFactor > 0.0f)) {
    PrintMessage("ERROR (CGStore::Sell): Price modifer out of range");
    return 0;
  }
  if (!pc->inventory) {
    PrintMessage("ERROR (CGStore::Sell): Missing inventory");
    return 0;
  }
  CGStoreItem* item = ChooseItem(priceFactor, 1, 0);
  if (!item) return Leave();
  const CGItemObj* held = HeldItem(pc->inventory, item->id);
  if (!held || held->quantity <= 0) {
    PrintMessage("You don't have any!");
    return 0;
  }
  // An amount below 1 buys no unit back (and is never divided by).
  const std::int32_t units = item->amount >= 1 ? held->quantity / item->amount : 0;
  if (units < 1) {
    PrintMessage("You don't have enough!");
    return 0;
  }
  std::int32_t chosen = 1;
  if (units > 1) {
    PrintMessageInline("How many (you have %d)? ", units);
    if (!InputInt(&chosen) || chosen < 1) return Leave();
  }
  const std::int64_t total = static_cast<std::int64_t>(chosen) * item->amount;
  if (total > held->quantity) {
    PrintMessage("You don't have that many!");
    return 0;
  }
  if (total == held->quantity && IsItemInUse(held, pc)) {
    PrintMessage("In use!  You may not sell this item.");
    return 0;
  }
  const std::int32_t unitPrice = GetPrice(item->price, priceFactor, 1);
  if (unitPrice == kPriceUndefined) return 0;
  const std::int32_t earned = ToS32(static_cast<std::int64_t>(unitPrice) * chosen);
  const char* name = held->def ? held->def->name.Show() : item->name.Show();
  PrintMessage("You sell %d %s for %d", static_cast<int>(total), name, earned);
  *proceeds = earned;
  result->kind = item->kind;
  result->id = item->id;
  result->amount = static_cast<std::int32_t>(total);
  return 1;
}

int CGStore::CheckClassRace(std::uint16_t pcClass, std::uint16_t pcRace) const {
  if (classID != 0 && pcClass != classID) {
    PrintStoreText(classRefusal);
    return 0;
  }
  if (raceID != 0 && pcRace != raceID) {
    PrintStoreText(raceRefusal);
    return 0;
  }
  return 1;
}

int CGStore::AskBuyOrSell() const {
  if (sellPercent == 0) return 0;
  PrintMessageInline("Buy or sell? ");
  if (InputKey() == 'S') {
    PrintMessage("SELL");
    return 1;
  }
  PrintMessage("BUY");
  return 0;
}

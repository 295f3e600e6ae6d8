// The "stores.dat" loader: section lines open a store or a repair store, and each kind has its own key rows.
#include "data/store_defs.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "data/keyword_tables.h"
#include "data/objdefs_reader.h"
#include "framework/byte_word_lists.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

void FreeSlot(CVPTList* table, int position) {
  void* item = table->GetItem(position);
  if (!item) return;
  if (table->GetType(position) == kStoreSlotRepair) {
    DestroyRepairStore(static_cast<CGRepairStore*>(item));
  } else {
    delete static_cast<CGStore*>(item);
  }
  table->SetAt(position, nullptr, kStoreSlotStore);
}

struct CStoreTableDelete {
  void operator()(CVPTList* table) const { FreeStoreDefs(table); }
};
using CStoreTablePtr = std::unique_ptr<CVPTList, CStoreTableDelete>;

enum class StoreSection { kNone, kStore, kRepair };

// The state of one load: the table once "LIST:" made it, and the section the keys apply to.
class CStoreDefsReader : public CDefFileReader {
 public:
  explicit CStoreDefsReader(std::FILE* file) : CDefFileReader(file, "LoadStoreDefs") {}

  // The number at the start of the rest of the line by atoi's rules; 0 when there is none.
  std::int64_t LineNumber() {
    std::int64_t value = 0;
    ReadLineAtoi(*this, &value);
    return value;
  }

  // A text in double quotes after blanks on the key's line, which may run over several lines; none without
  // one. false (with the error line) when the file ends before the closing quote.
  bool LongQuotedText(CDefText* out) {
    constexpr CQuoteRules kLongText{.skipLineEnds = false, .spansLines = true, .reportUnclosed = true};
    std::string text;
    switch (ReadQuoted(&text, kLongText)) {
      case QuoteRead::kText:
        out->Set(NullableText(text));
        return true;
      case QuoteRead::kNone:
        out->Reset();
        return true;
      case QuoteRead::kUnclosed:
        break;
    }
    return false;
  }

  // The new section's slot: 1 to the "LIST:" count, or the error line.
  bool SectionSlot(const char* key, std::int64_t id) {
    if (!table) {
      PrintMessage("ERROR (LoadStoreDefs): %s before LIST:", key);
      return false;
    }
    if (id < 1 || id > table->GetCount()) {
      PrintMessage("ERROR (LoadStoreDefs): %s ID %lld outside 1 to %d", key, static_cast<long long>(id),
                   table->GetCount());
      return false;
    }
    return true;
  }

  // Stores the section's record at its slot (the one there is destroyed) and makes it current.
  void OpenSection(int id, void* record, std::uint16_t type) {
    FreeSlot(table.get(), id);
    table->SetAt(id, record, type);
    storeID = id;
    if (type == kStoreSlotRepair) {
      section = StoreSection::kRepair;
      store = nullptr;
      repair = static_cast<CGRepairStore*>(record);
    } else {
      section = StoreSection::kStore;
      store = static_cast<CGStore*>(record);
      repair = nullptr;
    }
  }

  CStoreTablePtr table;
  StoreSection section = StoreSection::kNone;
  CGStore* store = nullptr;
  CGRepairStore* repair = nullptr;
  int storeID = 0;
  std::uint8_t defaultUseCredit = 0;
};

using R = CStoreDefsReader;
// A handler gives false when the load fails.
using CStoreKeyword = TKeywordHandlerRow<bool (*)(R& r, int param)>;

std::uint8_t AsFlag(std::int64_t value) { return value != 0 ? 1 : 0; }

// ---- Lines outside the sections ----

// The count sizes the table: refused outside the range of 16-bit IDs, as every list count is.
bool ListLine(R& r, int) {
  if (r.table) {
    PrintMessage("ERROR (LoadStoreDefs): Second LIST: line");
    return false;
  }
  const std::int64_t count = r.LineNumber();
  if (!CheckListCount("LoadStoreDefs", count)) return false;
  CStoreTablePtr table(new (std::nothrow) CVPTList);
  if (!table || !table->Init(static_cast<int>(count))) {
    PrintMessage("ERROR (LoadStoreDefs): Could not create a table of %lld stores", static_cast<long long>(count));
    return false;
  }
  r.table = std::move(table);
  return true;
}

bool DefaultUseCredit(R& r, int) {
  r.defaultUseCredit = AsFlag(r.LineNumber());
  return true;
}

// "STORE: ID capacity [modifier]": the capacity is bounded before it sizes the item slots.
bool StoreLine(R& r, int) {
  std::string line;
  std::int64_t id = 0;
  std::int64_t capacity = 0;
  float modifier = 1.0f;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    if (s.Number(&id) && s.Number(&capacity)) s.Float(&modifier);
  }
  if (!r.SectionSlot("STORE:", id)) return false;
  if (capacity < 0 || capacity > kMaxStoreItems) {
    PrintMessage("ERROR (LoadStoreDefs): Store %d item count %lld outside 0 to %d", static_cast<int>(id),
                 static_cast<long long>(capacity), kMaxStoreItems);
    return false;
  }
  std::unique_ptr<CGStore> store(new (std::nothrow) CGStore);
  if (!store || !store->InitItems(static_cast<int>(capacity))) {
    PrintMessage("ERROR (LoadStoreDefs): Could not create store %d", static_cast<int>(id));
    return false;
  }
  store->price.priceModifier = modifier;
  store->useCredit = r.defaultUseCredit;
  r.OpenSection(static_cast<int>(id), store.release(), kStoreSlotStore);
  return true;
}

bool RepairStoreLine(R& r, int) {
  std::string line;
  std::int64_t id = 0;
  std::uint16_t rate = 0;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    if (s.Number(&id)) s.U16(&rate);
  }
  if (!r.SectionSlot("REPSTORE:", id)) return false;
  CGRepairStore* repair = InitRepairStore();
  if (!repair) {
    PrintMessage("ERROR (LoadStoreDefs): Could not create repair store %d", static_cast<int>(id));
    return false;
  }
  repair->rate = rate;
  r.OpenSection(static_cast<int>(id), repair, kStoreSlotRepair);
  return true;
}

const CStoreKeyword kFileRows[] = {
    {"LIST:", ListLine},
    {"DEF-USECREDIT:", DefaultUseCredit},
    {"STORE:", StoreLine},
    {"REPSTORE:", RepairStoreLine},
};

// "USEPRICEMOD:" of either section kind: the flag of the current store's or repair store's price modifier.
template <class Owner, Owner* R::*Current>
bool PriceFactorFlag(R& r, int) {
  (r.*Current)->price.usePriceFactor = AsFlag(r.LineNumber());
  return true;
}

// ---- Store keys ----

// "E: kind ID price amount ["name" ["message"]]": missing numbers read as 0.
bool StoreItemLine(R& r, int) {
  CGStoreItem* item = nullptr;
  if (!r.store->AddItem(&item)) {
    PrintMessage("ERROR (LoadStoreDefs): Store %d has no free item slot", r.storeID);
    return false;
  }
  std::string line;
  if (!r.RestOfLine(&line)) return true;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string text;
  if (!s.Word(&text)) return true;
  item->kind = ParseOfferKind(text.c_str());
  if (!s.U16(&item->id) || !s.S32(&item->price) || !s.S32(&item->amount)) return true;
  if (!s.Quoted(&text)) return true;
  item->name.Set(NullableText(text));
  if (s.Quoted(&text)) item->message.Set(NullableText(text));
  return true;
}

template <std::uint8_t CGStore::*Field>
bool StoreFlag(R& r, int) {
  r.store->*Field = AsFlag(r.LineNumber());
  return true;
}

// Up to three flags; a missing number keeps the current value.
bool StorePrompt(R& r, int) {
  std::string line;
  if (!r.RestOfLine(&line)) return true;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::uint8_t* flags[] = {&r.store->askItem, &r.store->verify, &r.store->askQuantity};
  for (std::uint8_t* flag : flags) {
    std::int64_t value = 0;
    if (!s.Number(&value)) break;
    *flag = AsFlag(value);
  }
  return true;
}

template <CDefText CGStore::*Field>
bool StoreText(R& r, int) {
  return r.LongQuotedText(&(r.store->*Field));
}

// "CLASS: ID "refusal"" and "RACE:": anything after the text is passed over.
template <std::uint16_t CGStore::*ID, CDefText CGStore::*Refusal>
bool StoreAdmission(R& r, int) {
  std::string line;
  std::uint16_t id = 0;
  std::string text;
  bool quoted = false;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    s.U16(&id);
    quoted = s.Quoted(&text);
  }
  r.store->*ID = id;
  (r.store->*Refusal).Set(quoted ? NullableText(text) : nullptr);
  return true;
}

bool StoreSellPercent(R& r, int) {
  const std::int64_t percent = r.LineNumber();
  if (percent < 0 || percent > 255) {
    PrintMessage("ERROR (LoadStoreDefs): Store %d sell percentage %lld outside 0 to 255", r.storeID,
                 static_cast<long long>(percent));
    return false;
  }
  r.store->sellPercent = static_cast<std::uint8_t>(percent);
  return true;
}

const CStoreKeyword kStoreRows[] = {
    {"E:", StoreItemLine},
    {"USEPRICEMOD:", PriceFactorFlag<CGStore, &R::store>},
    {"PROMPT:", StorePrompt},
    {"MPROMPT:", StoreText<&CGStore::menuText>},
    {"VPROMPT:", StoreText<&CGStore::verifyFormat>},
    {"EMESSAGE:", StoreText<&CGStore::exitText>},
    {"YMESSAGE:", StoreText<&CGStore::boughtText>},
    {"NMESSAGE:", StoreText<&CGStore::declinedText>},
    {"LHEADER:", StoreText<&CGStore::listHeader>},
    {"SELLHEADER:", StoreText<&CGStore::sellHeader>},
    {"CLASS:", StoreAdmission<&CGStore::classID, &CGStore::classRefusal>},
    {"RACE:", StoreAdmission<&CGStore::raceID, &CGStore::raceRefusal>},
    {"USECREDIT:", StoreFlag<&CGStore::useCredit>},
    {"SELL:", StoreSellPercent},
};

// ---- Repair store keys ----

// A decimal fraction; nothing reads as 0, and a text that is no finite number leaves the modifier as it was.
bool RepairPriceModifier(R& r, int) {
  std::string line;
  float modifier = 0.0f;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    if (!s.Float(&modifier)) {
      PrintMessage("ERROR (LoadStoreDefs): Repair store %d price modifier %s is no number", r.storeID,
                   line.c_str());
      return true;
    }
  }
  r.repair->price.priceModifier = modifier;
  return true;
}

bool RepairTypes(R& r, int) {
  CBListEx* types = nullptr;
  if (!LoadCreateBListExOpenFile(r.File(), &types)) return false;
  r.repair->types.reset(types);
  return true;
}

// Percents of the full hull points, cut to the field's width as every number of the file is.
bool RepairMaxPercent(R& r, int) {
  r.repair->maxRepair = ToU16(r.LineNumber());
  return true;
}

bool RepairMinPercent(R& r, int) {
  r.repair->minCondition = ToU8(r.LineNumber());
  return true;
}

template <CDefText CGRepairStore::*Field>
bool RepairText(R& r, int) {
  r.QuotedText(&(r.repair->*Field));
  return true;
}

const CStoreKeyword kRepairRows[] = {
    {"USEPRICEMOD:", PriceFactorFlag<CGRepairStore, &R::repair>},
    {"PRICEMOD:", RepairPriceModifier},
    {"TYPES:", RepairTypes},
    {"MAXP:", RepairMaxPercent},
    {"MINP:", RepairMinPercent},
    {"HEADERM:", RepairText<&CGRepairStore::headerText>},
    {"PROMPTM:", RepairText<&CGRepairStore::promptText>},
    {"VERIFYM:", RepairText<&CGRepairStore::verifyFormat>},
    {"YESM:", RepairText<&CGRepairStore::doneText>},
    {"NOM:", RepairText<&CGRepairStore::refusedText>},
    {"NONEM:", RepairText<&CGRepairStore::noneText>},
    {"INVALIDM:", RepairText<&CGRepairStore::invalidText>},
    {"NODAMAGEM:", RepairText<&CGRepairStore::noDamageText>},
    {"PARTIALM:", RepairText<&CGRepairStore::partialFormat>},
};

// The rows of the section kind the reader is in.
const CStoreKeyword* FindSectionRow(const R& r, const std::string& word) {
  if (r.section == StoreSection::kStore) return FindKeywordRow(kStoreRows, word);
  if (r.section == StoreSection::kRepair) return FindKeywordRow(kRepairRows, word);
  return nullptr;
}

// Line by line: the first word names the line; a line that names nothing here is passed over, and so is a
// key of the other section kind. false when the load fails.
bool ReadStoreLines(R& r) {
  std::string word;
  while (r.StreamWord(&word)) {
    const CStoreKeyword* row = FindKeywordRow(kFileRows, word);
    if (!row) row = FindSectionRow(r, word);
    if (!row) {
      if (r.section == StoreSection::kNone && FindKeywordRow(kStoreRows, word)) {
        PrintMessage("ERROR (LoadStoreDefs): %s before the first STORE: line", word.c_str());
        return false;
      }
      r.SkipLine();
      continue;
    }
    if (!row->handler(r, row->param)) return false;
    r.SkipLine();
  }
  return true;
}

}  // namespace

void FreeStoreDefs(CVPTList* table) {
  if (!table) return;
  for (int id = 1; id <= table->GetCount(); ++id) FreeSlot(table, id);
  delete table;
}

CGStore* GetStoreDef(const CVPTList* table, int id) {
  if (!table || table->GetType(id) != kStoreSlotStore) return nullptr;
  return static_cast<CGStore*>(table->GetItem(id));
}

CGRepairStore* GetRepairStoreDef(const CVPTList* table, int id) {
  if (!table || table->GetType(id) != kStoreSlotRepair) return nullptr;
  return static_cast<CGRepairStore*>(table->GetItem(id));
}

int LoadStoreDefs(CVPTList** out, const char* path) {
  if (!out) {
    PrintMessage("ERROR (LoadStoreDefs): Missing parameter");
    return 0;
  }
  PrintDebug("Loading store definitions");
  CFilePtr file(FOpenChecked(path, "r"));
  if (!file) {
    PrintDebug("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  CStoreDefsReader reader(file.get());
  if (!ReadStoreLines(reader)) return 0;
  *out = reader.table.release();
  return 1;
}

int LoadStoreDefsFile(CVPTList** out, int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kStoresFileName);
  return LoadStoreDefs(out, path.c_str());
}

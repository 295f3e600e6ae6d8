// Encounter groups: the creatures a single met creature stands for in a zoom battle, read from
// "DATA%d/egroup%d.dat" and rolled into a result list of {creature ID, amount} pairs.
#include "data/encounter_groups.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "data/encounter_results.h"
#include "framework/console.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "framework/token_reader.h"

namespace {

// Values are separated by blanks within one line. A type word is a few characters; a longer one is cut before
// it is quoted in an error line.
constexpr CLineRules kEGroupLine{LineBlanks::kBlank, DecimalCap::kSaturate, QuoteEnd::kClosed, 31};

constexpr int kMaxAmount = INT16_MAX;

// Amounts are signed 16-bit in every record they reach; a roll beyond that range is held at its edge instead
// of wrapping into a negative number of creatures.
int ClampAmount(std::int64_t value) {
  if (value > kMaxAmount) return kMaxAmount;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int>(value);
}

// ---- Reading a group ----

enum class Step { kGoOn, kGroupEnds, kReferenced, kFail };

struct CGroupRead {
  std::uint16_t dataSet = 0;
  std::uint16_t wanted = 0;
  int depth = 0;
  // Set once the wanted group's "GROUP:" line has been read; the group itself exists only with entry slots.
  bool begun = false;
  std::unique_ptr<CGEGroup> group;
  // The entry read last, which "ID:" completes; owned by the group.
  CGEGroupEntry* last = nullptr;
  // What a "FILEIDREF:" for the wanted group gave.
  std::unique_ptr<CGEGroup> referenced;
};

Step Fail(const char* text) {
  PrintMessage("%s", text);
  return Step::kFail;
}

// The numbers that start the values, up to max of them kept; the count says how many there were, one past max
// when there were more.
int ReadValues(CLineCursor& c, std::int16_t* out, int max) {
  int n = 0;
  std::int16_t value = 0;
  while (n <= max && c.S16(&value)) {
    if (n < max) out[n] = value;
    ++n;
  }
  return n;
}

// An amount as a line gives it: one value is a fixed amount (percentage); two or three are dice count, dice
// sides and bonus (0 when missing).
struct CAmountValues {
  bool fixed = true;
  std::int16_t value = 0;
  std::int16_t diceCount = 0;
  std::int16_t diceSides = 0;
};

CAmountValues SplitAmount(const std::int16_t* values, int n) {
  if (n == 1) return CAmountValues{true, values[0], 0, 0};
  return CAmountValues{false, n == 3 ? values[2] : std::int16_t{0}, values[0], values[1]};
}

void SetAmount(CGEGroupEntry* entry, const std::int16_t* values, int n, std::uint8_t fixedKind,
               std::uint8_t diceKind) {
  const CAmountValues amount = SplitAmount(values, n);
  entry->kind = amount.fixed ? fixedKind : diceKind;
  entry->value = amount.value;
  entry->diceCount = amount.diceCount;
  entry->diceSides = amount.diceSides;
}

Step AddEntry(CGroupRead& r, std::unique_ptr<CGEGroupEntry> entry) {
  int position = 0;
  if (!r.group->entries.AddFirstFree(&position, entry.get())) {
    PrintMessage("ERROR (LoadEGroup): More entries than the %d of group %u", r.group->entries.GetCount(),
                 static_cast<unsigned>(r.wanted));
    return Step::kFail;
  }
  r.last = entry.release();
  return Step::kGoOn;
}

Step KeyGroup(CGroupRead& r, CLineCursor& c) {
  if (r.begun) return Step::kGroupEnds;
  std::uint16_t id = 0;
  if (!c.U16(&id) || id != r.wanted) return Step::kGoOn;
  r.begun = true;
  std::int64_t count = 0;
  if (c.NumberIn(0, kMaxEncSpecs, &count) == RangedNumber::kOutOfRange) {
    PrintMessage("ERROR (LoadEGroup): Invalid entry count %.*s (0 to %d)", static_cast<int>(c.Taken().size()),
                 c.Taken().data(), kMaxEncSpecs);
    return Step::kFail;
  }
  if (count == 0) return Step::kGoOn;
  r.group.reset(new (std::nothrow) CGEGroup());
  if (!r.group || !r.group->entries.Init(static_cast<int>(count))) {
    return Fail("ERROR (LoadEGroup): Could not create group");
  }
  return Step::kGoOn;
}

Step KeyFileIDRef(CGroupRead& r, CLineCursor& c) {
  if (r.begun) return Step::kGroupEnds;
  std::uint16_t id = 0;
  std::uint16_t fileNumber = 0;
  if (!c.U16(&id) || id != r.wanted) return Step::kGoOn;
  if (!c.U16(&fileNumber)) return Fail("ERROR (LoadEGroup FILEIDREF): Missing file number");
  if (r.depth >= kMaxEGroupNesting) return Fail("ERROR (LoadEGroup FILEIDREF): Too many nested references");
  r.referenced.reset(LoadEGroup(r.dataSet, fileNumber, r.wanted, r.depth + 1));
  return Step::kReferenced;
}

Step KeyAdjTotal(CGroupRead& r, CLineCursor& c) {
  if (!r.begun) return Step::kGoOn;
  if (!r.group) return Fail("ERROR (LoadEGroup): List has not been defined");
  std::int16_t v[3] = {};
  const int n = ReadValues(c, v, 3);
  if (n < 1 || n > 3) return Fail("ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params");
  const CAmountValues amount = SplitAmount(v, n);
  r.group->adjValue = amount.value;
  r.group->adjDiceCount = static_cast<std::uint16_t>(amount.diceCount);
  r.group->adjDiceSides = static_cast<std::uint16_t>(amount.diceSides);
  return Step::kGoOn;
}

Step KeyPrimary(CGroupRead& r, CLineCursor& c) {
  if (!r.begun) return Step::kGoOn;
  if (!r.group) return Fail("ERROR (LoadEGroup): List has not been defined");
  if (r.last) return Fail("ERROR (LoadEGroup): Primary entry already defined");
  std::int16_t v[3] = {};
  const int n = ReadValues(c, v, 3);
  if (n < 1 || n > 3) return Fail("ERROR (LoadEGroup/P): Use 1 or 3 params");
  std::unique_ptr<CGEGroupEntry> entry(new (std::nothrow) CGEGroupEntry());
  if (!entry) return Fail("ERROR (LoadEGroup): Could not create entry");
  SetAmount(entry.get(), v, n, kEGroupFixed, kEGroupDice);
  return AddEntry(r, std::move(entry));
}

struct CSecondaryType {
  const char* word;
  bool percent;
  bool subtractive;
};

constexpr CSecondaryType kSecondaryTypes[] = {
    {"S", false, false}, {"S-", false, true}, {"%", true, false}, {"%-", true, true}};

const CSecondaryType* FindSecondaryType(const std::string& word) {
  for (const CSecondaryType& type : kSecondaryTypes) {
    if (word == type.word) return &type;
  }
  return nullptr;
}

// The type word counts as the first of the line's 4 to 6 parameters.
Step KeySecondary(CGroupRead& r, CLineCursor& c) {
  if (!r.begun) return Step::kGoOn;
  if (!r.last) return Fail("ERROR (LoadEGroup): Primary entry not defined");
  const std::string word = c.Word();
  std::int16_t v[5] = {};
  const int n = ReadValues(c, v, 5);
  if (word.empty() || n < 3 || n > 5) return Fail("ERROR (LoadEGroup/S): Use 4 or 6 params");
  const CSecondaryType* type = FindSecondaryType(word);
  if (!type) {
    PrintMessage("ERROR (LoadEGroup/S): Invalid type %s", word.c_str());
    return Step::kFail;
  }
  std::unique_ptr<CGEGroupEntry> entry(new (std::nothrow) CGEGroupEntry());
  if (!entry) return Fail("ERROR (LoadEGroup): Could not create entry");
  entry->chance = v[0];
  entry->creatureID = static_cast<std::uint16_t>(v[1]);
  entry->subtractive = type->subtractive ? 1 : 0;
  SetAmount(entry.get(), v + 2, n - 2, type->percent ? kEGroupPercent : kEGroupFixed,
            type->percent ? kEGroupPercent : kEGroupDice);
  return AddEntry(r, std::move(entry));
}

Step KeyCreatureID(CGroupRead& r, CLineCursor& c) {
  if (!r.begun) return Step::kGoOn;
  if (!r.last) return Fail("ERROR (LoadEGroup): Primary entry not defined");
  if (!c.U16(&r.last->creatureID)) return Fail("ERROR (LoadEGroup/ID): Missing creature ID");
  return Step::kGoOn;
}

using Keyword = TKeywordHandlerRow<Step (*)(CGroupRead&, CLineCursor&)>;

constexpr Keyword kKeywords[] = {{"GROUP:", KeyGroup},       {"FILEIDREF:", KeyFileIDRef}, {"ADJTOTAL:", KeyAdjTotal},
                                 {"P:", KeyPrimary},          {"S:", KeySecondary},         {"ID:", KeyCreatureID}};

}  // namespace

CGEGroup::~CGEGroup() { DestroyEGroup(this); }

void InitEGroupEntry(CGEGroupEntry* entry) {
  if (entry) *entry = CGEGroupEntry{};
}

void InitEGroup(CGEGroup* group) {
  if (!group) return;
  DestroyEGroup(group);
  group->adjValue = 0;
  group->adjDiceCount = 0;
  group->adjDiceSides = 0;
}

void DestroyEGroup(CGEGroup* group) {
  if (!group) return;
  DeleteListItems<CGEGroupEntry>(&group->entries);
  group->entries.Init(0);
}

CGEGroup* LoadEGroup(std::uint16_t dataSet, std::uint16_t fileNumber, std::uint16_t groupID, int depth) {
  const std::string path = JoinPath(DataSetFolder(dataSet), "egroup" + std::to_string(fileNumber) + ".dat");
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return nullptr;
  CGroupRead r;
  r.dataSet = dataSet;
  r.wanted = groupID;
  r.depth = depth;
  while (const char* token = reader.NextToken()) {
    const Keyword* row = FindKeywordRow(kKeywords, token);
    if (!row) {
      if (*token) reader.SkipLine();
      continue;
    }
    // Copied: a referenced file read below reuses the reader's shared buffers.
    const char* rest = reader.ReadRestOfLine();
    const std::string values = rest ? rest : "";
    reader.SkipLine();
    CLineCursor cursor(values, kEGroupLine);
    switch (row->handler(r, cursor)) {
      case Step::kGoOn:
        break;
      case Step::kGroupEnds:
        return r.group.release();
      case Step::kReferenced:
        return r.referenced.release();
      case Step::kFail:
        return nullptr;
    }
  }
  return r.group.release();
}

int GetAmount(int* primaryAmount, const CGEGroupEntry* entry, int primary, int* amount) {
  if (!primaryAmount || !entry || !amount) return 0;
  *amount = 0;
  if (!primary && entry->chance >= 1 && entry->chance <= 99 && RandomInt(1, 100) > entry->chance) return 1;
  std::int64_t result = 0;
  switch (entry->kind) {
    case kEGroupFixed:
      result = entry->value;
      break;
    case kEGroupDice:
      result = DiceRoll(entry->diceCount, entry->diceSides, entry->value);
      break;
    case kEGroupPercent: {
      if (primary) {
        PrintMessage("ERROR (GetAmount): Entry type 3 not allowed for primary entry");
        return 0;
      }
      if (*primaryAmount == 0) {
        PrintMessage("ERROR (GetAmount): Primary entry not yet processed");
        return 0;
      }
      const int percent = DiceRoll(entry->diceCount, entry->diceSides, entry->value);
      // The product stays far inside the 64-bit range, so the truncation is defined; it is clamped below.
      result = static_cast<std::int64_t>(static_cast<double>(*primaryAmount) * percent * 0.01 + 0.5);
      if (result == 0) result = 1;
      *amount = ClampAmount(result);
      return 1;
    }
    default:
      PrintMessage("ERROR (GetAmount): Entry type %d not defined", entry->kind);
      return 0;
  }
  *amount = ClampAmount(result);
  if (primary) *primaryAmount = *amount;
  return 1;
}

int ProcessEGroup(CVPList** result, std::int16_t* total, const CGEGroup* group, std::uint16_t creatureMet) {
  if (!result || !group || group->entries.GetCount() < 1) return 0;
  std::unique_ptr<CVPList, void (*)(CVPList*)> list(new (std::nothrow) CVPList(), FreeEncSpecList);
  if (!list || !list->Init(group->entries.GetCount())) return 0;
  int primaryAmount = 0;
  std::int64_t sum = 0;
  CGEncSpec* primarySpec = nullptr;
  for (int position = 1; position <= group->entries.GetCount(); ++position) {
    const auto* entry = static_cast<const CGEGroupEntry*>(group->entries.Find(position));
    if (!entry) continue;
    const bool isPrimary = position == 1;
    int amount = 0;
    if (!GetAmount(&primaryAmount, entry, isPrimary ? 1 : 0, &amount)) return 0;
    if (entry->subtractive && isPrimary) {
      PrintMessage("ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry");
      return 0;
    }
    // A negative amount (a negative fixed value or bonus) is no creatures, like 0.
    if (amount < 1) continue;
    if (entry->subtractive) {
      if (!primarySpec || primarySpec->amount <= 1) continue;
      if (primarySpec->amount - amount >= 1) {
        primarySpec->amount = static_cast<std::int16_t>(primarySpec->amount - amount);
      } else {
        amount = primarySpec->amount - 1;
        primarySpec->amount = 1;
      }
    }
    auto* spec = new (std::nothrow) CGEncSpec();
    int slot = 0;
    if (!spec || !list->AddFirstFree(&slot, spec)) {
      delete spec;
      return 0;
    }
    spec->creatureID = isPrimary && entry->creatureID == 0 ? creatureMet : entry->creatureID;
    spec->amount = static_cast<std::int16_t>(amount);
    if (isPrimary) primarySpec = spec;
    // Subtractive entries swap creatures of the primary for their own: the group's size stays.
    if (!entry->subtractive) sum += amount;
  }
  if (group->adjValue != 0 || group->adjDiceCount != 0) {
    const int wanted = ClampAmount(DiceRoll(group->adjDiceCount, group->adjDiceSides, group->adjValue));
    // With nothing rolled there is nothing to scale, and a total below 1 would make every amount 1 and the
    // group's size negative: both leave the group as rolled.
    if (wanted >= 1 && sum >= 1 && wanted != sum) {
      std::int64_t scaledSum = 0;
      CGEncSpec* first = nullptr;
      for (int position = 1; position <= list->GetCount(); ++position) {
        auto* spec = static_cast<CGEncSpec*>(list->Find(position));
        if (!spec) continue;
        if (!first) first = spec;
        std::int64_t scaled = static_cast<std::int64_t>(spec->amount) * wanted / sum;
        if (scaled < 1) scaled = 1;
        spec->amount = static_cast<std::int16_t>(ClampAmount(scaled));
        scaledSum += spec->amount;
      }
      if (first && scaledSum < wanted) first->amount = static_cast<std::int16_t>(ClampAmount(first->amount + wanted - scaledSum));
      // Every kind keeps at least 1, so a total below the number of kinds comes out above the one wanted: the
      // total is what the amounts add up to.
      sum = std::max<std::int64_t>(wanted, scaledSum);
    }
  }
  if (sum < 1) return 0;
  *result = list.release();
  if (total) *total = static_cast<std::int16_t>(ClampAmount(sum));
  return 1;
}

// The effects table: what items, traps and places do when used, entered or triggered, read from "effects.dat".
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "data/definition_records.h"
#include "framework/byte_word_lists.h"
#include "framework/pointer_lists.h"

constexpr const char* kEffectsFileName = "effects.dat";

// Effect kinds (the "DEF:" line's word).
constexpr std::uint16_t kEffectKindPower = 1;
constexpr std::uint16_t kEffectKindCounter = 2;
constexpr std::uint16_t kEffectKindLDoor = 3;
constexpr std::uint16_t kEffectKindBoard = 4;
constexpr std::uint16_t kEffectKindGet = 5;
constexpr std::uint16_t kEffectKindUD = 6;
constexpr std::uint16_t kEffectKindUse = 7;
constexpr std::uint16_t kEffectKindHidden = 8;
constexpr std::uint16_t kEffectKindMulti = 9;
// Effect flags.
constexpr std::uint8_t kEffectFlagTrapMulti = 1;
// The most member IDs a group effect lists.
constexpr int kMaxEffectGroupIDs = 256;

// What an effect refers to: the power of a POWER effect, the member effect IDs of a MULTI effect, or nothing.
using CEffectRef = std::variant<std::monostate, std::unique_ptr<CGPower>, std::unique_ptr<CWList>>;

// One entry of the table; its ID is its position in the table's list.
class CGEffect {
 public:
  CGEffect() = default;
  // An object that does not agree with the kind gets the error line; it is freed all the same, because the
  // reference knows what it holds.
  ~CGEffect();
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  std::uint16_t kind = 0;
  CDefText message;
  std::uint8_t flags = 0;
  std::uint8_t hasScript = 0;
  // The script number of "SCRIPT:", or the reference number of "REFID:".
  std::uint16_t scriptID = 0;

  // The referenced power or ID list, or null.
  CGPower* GetPower() const;
  const CWList* GetIDList() const;
  bool HasRef() const { return !std::holds_alternative<std::monostate>(ref_); }
  // Makes ref the referenced object and hands back the one it replaces.
  CEffectRef ReplaceRef(CEffectRef ref);

 private:
  CEffectRef ref_;
};

// Reads "DATA<dataSet>/effects.dat" through LoadEffectTable.
int LoadEffectTableFile(CVPList** out, int dataSet);
// 1 with the table in *out (null when the file has no "LIST:" line), or 0 with *out untouched. The data set
// is where the power scripts of "PSCRIPT:" are found.
int LoadEffectTable(CVPList** out, const char* path, int dataSet);
// Destroys every effect, then the list; null does nothing.
void FreeEffectTable(CVPList* table);
// The effect at the ID, or null (also outside the table) without a message.
CGEffect* GetEffectAt(const CVPList* table, std::uint16_t id);

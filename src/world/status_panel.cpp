// The status panel: the active character's counters on the sidebar beside the map.
//
// Rows are 0 H.P., 1 FOOD, 2 EXP., 3 GOLD and the two configurable slots 4 and 5; labels take columns 0-4 and
// values start at column 5. A sidebar with fewer rows or columns shows what fits: rows it lacks are skipped
// and text is clipped at its right edge. Without a sidebar there is no panel.
#include <cstdio>
#include <iterator>
#include <string>

#include "data/inventory.h"
#include "data/pc_record.h"
#include "framework/text_display.h"
#include "world/game.h"

namespace {

constexpr int kValueColumn = 5;
// Where the inverted marking of a value ends; a pair is shown inverted only where this column exists, since a
// mark with no end would swap the colours of every row after it when the sidebar is redrawn.
constexpr int kValueEndColumn = 9;
constexpr int kSlotWidth = 10;
constexpr int kFirstSlotRow = 4;
constexpr std::uint8_t kInverted = 1;
constexpr std::uint8_t kNormal = 0;
constexpr int kFoodLimit = 100;
// Values above this are shown in thousands.
constexpr int kLargestWhole = 99999;
// The SP-shown flag's bit.
constexpr std::uint8_t kSPShownBit = 1;

// The panel row of the slot that shows the kind; -1 when neither does.
int SlotRow(const std::uint8_t (&fields)[2], std::uint8_t kind) {
  if (fields[0] == kind) return kFirstSlotRow;
  if (fields[1] == kind) return kFirstSlotRow + 1;
  return -1;
}

constexpr const char* kLabels[] = {"H.P.=", "FOOD=", "EXP.=", "GOLD="};

// The wind slot's words by the current wind (0 none, 1-4 from north, east, south, west, 5 calm).
constexpr const char* kWindWords[] = {"WIND=NONE ", "WIND=NORTH", "WIND=EAST ",
                                      "WIND=SOUTH", "WIND=WEST ", "WIND=CALM "};

void WriteText(CTextDisplay* sidebar, const char* text) { sidebar->WriteClipped(text, 0); }

// At least four digits, zero-padded; above 99999 in thousands with a K ("0123K").
void WriteNumber(CTextDisplay* sidebar, int value) {
  char text[16];
  if (value > kLargestWhole) {
    std::snprintf(text, sizeof text, "%.4dK", value / 1000);
  } else {
    std::snprintf(text, sizeof text, "%.4d", value);
  }
  WriteText(sidebar, text);
}

std::int16_t VehicleMaxHP(const CGPC* pc) {
  const CGVehicleObj* vehicle = pc ? pc->vehicle : nullptr;
  return vehicle && vehicle->def ? static_cast<std::int16_t>(vehicle->def->hp) : 0;
}

int CharacterMaxHP(const CGPC* pc) {
  const CGCreatureObj* figure = pc ? pc->figure : nullptr;
  return figure && figure->def ? figure->def->maxHP : 0;
}

int CharacterHP(const CGPC* pc) { return pc && pc->figure ? pc->figure->hp : 0; }

int TypeQuantity(const CGPC* pc, std::uint16_t type) { return pc ? GetInvTypeQty(pc->inventory, type) : 0; }

}  // namespace

int CGame::UpdateStatusPanel() {
  if (!sidebarText) return 1;
  CGPC* pc = activeChar;
  const std::int16_t vehicleMax = VehicleMaxHP(pc);
  for (int row = 0; row < kFirstSlotRow; ++row) {
    if (!sidebarText->SetRow(row) || !sidebarText->SetColumn(0)) continue;
    WriteText(sidebarText, kLabels[row]);
    switch (row) {
      case 0:
        if (vehicleMax > 0) {
          DrawStatusPair(pc->vehicle->hp, vehicleMax);
        } else {
          DrawStatusPair(CharacterHP(pc), CharacterMaxHP(pc));
        }
        break;
      case 1: DrawStatusPair(TypeQuantity(pc, kItemTypeFood), kFoodLimit); break;
      case 2: DrawStatusNumber(pc ? pc->experience : 0); break;
      default: DrawStatusNumber(TypeQuantity(pc, kItemTypeCurrency)); break;
    }
  }
  for (int slot = 0; slot < 2; ++slot) {
    if (!sidebarText->SetRow(kFirstSlotRow + slot) || !sidebarText->SetColumn(0)) continue;
    DrawStatusSlot(statusFields[slot]);
  }
  return 1;
}

int CGame::DrawStatusSlot(std::uint8_t kind) {
  if (!sidebarText) return 1;
  CGPC* pc = activeChar;
  switch (kind) {
    case kSBFieldTorches:
      WriteText(sidebarText, "TRCH=");
      return DrawStatusNumber(TypeQuantity(pc, kItemTypeLight));
    case kSBFieldWind:
      if (wind && currentWind < std::size(kWindWords)) WriteText(sidebarText, kWindWords[currentWind]);
      return 1;
    case kSBFieldSP:
      if (!pc || pc->maxSpellPoints == 0) return 1;
      WriteText(sidebarText, "S.P.=");
      spShown |= kSPShownBit;
      return DrawStatusPair(pc->spellPoints, pc->maxSpellPoints);
    default:
      // The counters of rows 0 to 3 have no slot form.
      return 1;
  }
}

int CGame::UpdateStatusField(std::uint8_t kind, int value) {
  if (!sidebarText) return 1;
  CGPC* pc = activeChar;
  const std::int16_t vehicleMax = VehicleMaxHP(pc);
  int row = -1;
  int limit = -1;  // none
  switch (kind) {
    case kSBFieldHP:
      // Row 0 shows the vehicle while it has hit points of its own.
      if (vehicleMax > 0) return 1;
      row = 0;
      limit = CharacterMaxHP(pc);
      break;
    case kSBFieldFood:
      row = 1;
      limit = kFoodLimit;
      break;
    case kSBFieldXP: row = 2; break;
    case kSBFieldGold: row = 3; break;
    case kSBFieldVHP:
      if (vehicleMax <= 0) return 1;
      row = 0;
      limit = vehicleMax;
      break;
    case kSBFieldSP:
    case kSBFieldTorches:
    case kSBFieldWind:
      if (kind == kSBFieldSP && !(spShown & kSPShownBit)) return 1;
      if (kind == kSBFieldWind && !wind) return 1;
      row = SlotRow(statusFields, kind);
      if (row < 0) return 1;
      if (kind == kSBFieldSP) limit = pc ? pc->maxSpellPoints : 0;
      break;
    default: return 1;
  }
  if (!sidebarText->SetRow(row)) return 1;
  if (kind == kSBFieldWind) {
    // The wind shows as its words, not as a number.
    if (value < 0 || static_cast<std::size_t>(value) >= std::size(kWindWords)) return 1;
    if (!sidebarText->SetColumn(0)) return 1;
    WriteText(sidebarText, kWindWords[value]);
    return 1;
  }
  if (!sidebarText->SetColumn(kValueColumn)) return 1;
  return limit >= 0 ? DrawStatusPair(value, limit) : DrawStatusNumber(value);
}

int CGame::UpdateStatusRow(int row, int value) {
  if (!sidebarText) return 1;
  if (!sidebarText->SetRow(row) || !sidebarText->SetColumn(kValueColumn)) return 1;
  if (row == 0) return DrawStatusPair(value, CharacterMaxHP(activeChar));
  if (row == 1) return DrawStatusPair(value, kFoodLimit);
  return DrawStatusNumber(value);
}

int CGame::ClearStatusSlot(std::uint8_t kind) {
  if (kind != kSBFieldTorches && kind != kSBFieldWind && kind != kSBFieldSP) return 0;
  if (kind == kSBFieldSP) spShown &= static_cast<std::uint8_t>(~kSPShownBit);
  const int row = SlotRow(statusFields, kind);
  if (row < 0) return 1;
  if (!sidebarText || !sidebarText->SetRow(row) || !sidebarText->SetColumn(0)) return 1;
  WriteText(sidebarText, std::string(kSlotWidth, ' ').c_str());
  if (kind == kSBFieldSP) {
    for (int column : {kValueColumn, kValueEndColumn}) {
      if (sidebarText->SetColumn(column)) sidebarText->SetAttribute(kNormal);
    }
  }
  return 1;
}

int CGame::DrawStatusNumber(int value) {
  if (!sidebarText) return 1;
  // The old value goes first: a shorter number must not leave digits of a longer one behind.
  WriteText(sidebarText, "     ");
  if (!sidebarText->SetColumn(kValueColumn)) return 1;
  WriteNumber(sidebarText, value);
  return 1;
}

int CGame::DrawStatusPair(int value, int limit) {
  if (!sidebarText) return 1;
  const bool markEnds = sidebarText->columns > kValueEndColumn;
  const std::uint8_t attribute = value < limit && markEnds ? kInverted : kNormal;
  WriteText(sidebarText, "     ");
  if (!sidebarText->SetColumn(kValueColumn)) return 1;
  sidebarText->SetAttribute(attribute);
  WriteNumber(sidebarText, value);
  if (markEnds && sidebarText->SetColumn(kValueEndColumn)) sidebarText->SetAttribute(attribute);
  return 1;
}

int CGame::UpdateStatusForItem(const CGItemObj* item) {
  if (!item) return 1;
  switch (GetItemObjType(item)) {
    case kItemTypeCurrency: return UpdateStatusField(kSBFieldGold, item->quantity);
    case kItemTypeFood: return UpdateStatusField(kSBFieldFood, item->quantity);
    case kItemTypeLight: return UpdateStatusField(kSBFieldTorches, item->quantity);
    default: return 1;
  }
}

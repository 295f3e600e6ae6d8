// Morale: the game's rules for earning and spending a character's morale, and the character file's morale line.
#pragma once

#include <cstdint>
#include <cstdio>

class CGPC;
class CDataFileReader;

// Categories are chosen by signed 16-bit numbers, so no character needs more; the bound also keeps a garbled
// count from sizing anything large.
constexpr int kMaxMoraleCategories = 32767;

// The game holds one; it works on the morale fields of the character it is given.
class CPCMorale {
 public:
  CPCMorale();

  // Takes points out of the categories until they add up to the total; 1 when they agree afterwards.
  int Update(CGPC* pc) const;
  // Adds amount to one category and to the total; a cap above 0 limits the category.
  int Add(CGPC* pc, int category, int amount, int cap) const;
  // Spends morale for one roll and gives the bonus.
  int Use(CGPC* pc) const;
  // The status display's morale line.
  int Display(const CGPC* pc) const;
  int Clear(CGPC* pc) const;

  std::uint8_t MaxPerUse() const { return maxPerUse_; }
  std::uint8_t PercentPerUse() const { return percentPerUse_; }

 private:
  std::uint8_t maxPerUse_;
  std::uint8_t percentPerUse_;
};

// "MORALE: total count v1 v2 ...", read from just after its key. Values beyond the count are passed over.
int LoadPCMoraleOpenFile(CDataFileReader* reader, CGPC* pc);
int SavePCMoraleOpenFile(std::FILE* file, const CGPC* pc, const char* key);

// Point counter modifiers: a character's temporary bonuses and penalties on rolls, used up as they are given,
// and the character file's line that keeps them.
#pragma once

#include <cstdint>
#include <cstdio>

class CDataFileReader;

// Kinds of roll a modifier serves (the words of ParseModType).
constexpr std::uint8_t kPointCMNone = 0;
constexpr std::uint8_t kPointCMAll = 1;
constexpr std::uint8_t kPointCMAC = 2;
constexpr std::uint8_t kPointCMAB = 3;
constexpr std::uint8_t kPointCMFort = 4;
constexpr std::uint8_t kPointCMRef = 5;
constexpr std::uint8_t kPointCMWill = 6;

// One modifier, a node of a singly linked list.
struct CPointCounterMod {
  std::uint8_t type = kPointCMNone;
  // A list keeps at most one modifier per group through AddOrReplace.
  std::uint16_t group = 0;
  // Points left: positive a bonus, negative a penalty.
  std::int16_t points = 0;
  // Most points given per use.
  std::uint8_t useMax = 0;
  CPointCounterMod* next = nullptr;
};

void InitPointCMNode(CPointCounterMod* node);

// A character's modifiers; the list owns its nodes. A character without a list has none, so callers that
// hold no list give the neutral results themselves (no points, nothing removed).
class CPointCounterModList {
 public:
  CPointCounterModList() = default;
  ~CPointCounterModList();
  CPointCounterModList(const CPointCounterModList&) = delete;
  CPointCounterModList& operator=(const CPointCounterModList&) = delete;

  CPointCounterMod* GetHead() const { return head_; }
  int GetCount() const;

  // A new zeroed node after the given one, or at the head for none; null when it cannot be allocated.
  CPointCounterMod* AddAfter(CPointCounterMod* after);
  // Unlinks and frees the node after the given one, or the first for none.
  void RemoveAfter(CPointCounterMod* after);
  void FreeAll();

  void DebugList() const;
  void Display() const;
  // 1 appended, 2 replaced the group's modifier, 3 kept the group's stronger one, 0 out of memory.
  int AddOrReplace(std::uint8_t type, std::uint16_t group, std::int16_t points, std::uint8_t useMax);
  // The points given to one roll of the type; spent points leave their modifiers, and spent modifiers go.
  std::int16_t UsePoints(std::uint8_t type);
  // 1 when a modifier was removed, 2 otherwise.
  int RemoveFirstInRange(int n);
  int RemoveBySign(int n);
  // How many of n points fit under maximum beside what the modifiers outside excludedGroup hold (0: all count).
  std::int16_t GetAllowedPoints(int n, int maximum, std::uint16_t excludedGroup) const;

 private:
  CPointCounterMod* head_ = nullptr;
};

void FreeNodeChain(CPointCounterModList* list);
// The type's word, or "UNDEF".
const char* GetPointCMTypeName(std::uint8_t type);
// Makes the character's empty list when it has none.
int CheckCreatePointCMList(CPointCounterModList** list);

// "POINTCM: MT AC GR 2 PTS 5 UM 1; PTS -3 UM 1", read from just after its key into a new list that replaces
// *list; a refused line leaves *list as it was.
int LoadPCMListOpenFile(CDataFileReader* reader, CPointCounterModList** list);
int SavePCMListOpenFile(std::FILE* file, const CPointCounterModList* list, const char* key);

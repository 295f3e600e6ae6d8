// Lists of pointers: by 1-based position, by 16-bit ID, with a type per item, and singly linked. None of them
// owns the objects it points to.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/slot_ring.h"

// Pointers at positions 1 to count; a null item is a free slot.
class CVPList {
 public:
  int Init(int n);
  int SetAt(int position, void* item);
  // Prints an error line for a position outside 1 to count.
  void* Get(int position) const;
  // The same without the line: null outside 1 to count, for lookups that may be asked about any position.
  void* Find(int position) const;
  int AddFirstFree(int* position, void* item);
  // AddFirstFree, growing the list by growth free slots when it is full.
  int Add(int* position, void* item, int growth);
  int Resize(int n);
  int CountUsed() const;
  int GetCount() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<void*> items_;
  // No position below it is free, so a search for the first free one starts there: filling a large list one by
  // one stays linear.
  int firstFree_ = 0;
};

// Deletes every item of the list as a T (the lists own nothing, so their owners free them this way) and leaves
// the slots free; null does nothing.
template <class T>
void DeleteListItems(CVPList* list) {
  if (!list) return;
  for (int position = 1; position <= list->GetCount(); ++position) {
    delete static_cast<T*>(list->Find(position));
    list->SetAt(position, nullptr);
  }
}

// Pointers keyed by 16-bit IDs in slots 0 to capacity - 1; ID 0 marks a free slot. The slots from the ring start
// on can be filled as a ring of the most recent entries. Its lookups scan (ID 0 finds a free slot): lists are
// small and many, so a table per list would cost more than it saves.
class CVPIList {
 public:
  int Init(int capacity, int ringStart);
  int SetAt(int index, std::uint16_t id, void* item) { return slots_.StoreAt(index, id, item); }
  // Stores at the next slot and advances it; 0 when the next slot is past the end.
  int Add(std::uint16_t id, void* item) { return slots_.Append(id, item); }
  // Stores at the next slot, going back to the ring start past the end.
  int AddCircular(std::uint16_t id, void* item) { return slots_.AddCircular(id, item); }
  // The slot the next AddCircular stores into, -1 when there is no ring.
  int NextCircularSlot() const { return slots_.NextCircularSlot(); }
  // Stores in the first free slot; 0 when every slot is used.
  int AddFirstFree(std::uint16_t id, void* item, int* index = nullptr) {
    return slots_.AddFirstFreeID(id, item, index);
  }
  int FindPos(std::uint16_t id, int* index) const;
  void* GetByID(std::uint16_t id) const { return slots_.GetByID(id); }
  void* GetAt(int index) const { return slots_.GetAt(index); }
  std::uint16_t GetIDAt(int index) const { return slots_.GetIDAt(index); }
  int RemoveAt(int index) { return slots_.RemoveAt(index); }
  int GetCount() const { return slots_.GetCount(); }
  int GetPosLSForward(std::uint16_t id, int* index, int start) const;
  int GetPosLSBackward(std::uint16_t id, int* index, int start) const;
  int Grow(int n) { return slots_.Grow(n); }

 private:
  // Found answers 1 and the slot.
  static int Found(int slot, int* index);

  CSlotRing<void, CNotOwned, CIDSlotScan> slots_;
};

// Pointers with a 16-bit type each, at positions 1 to count.
class CVPTList {
 public:
  int Init(int n);
  int SetAt(int position, void* item, std::uint16_t type);
  int AddFirstFree(int* position, void* item, std::uint16_t type);
  std::uint16_t GetType(int position) const;
  void* GetItem(int position) const;
  int GetCount() const { return static_cast<int>(items_.size()); }
  void Clear();

 private:
  std::vector<void*> items_;
  std::vector<std::uint16_t> types_;
};

void ZeroVPTList(CVPTList* list);
int InitVPTList(CVPTList* list, int n);
int SetVPTListAt(CVPTList* list, int position, void* item, std::uint16_t type);
int AddVPTListFirstFree(CVPTList* list, int* position, void* item, std::uint16_t type);
std::uint16_t GetVPTListType(const CVPTList* list, int position);
void* GetVPTListItem(const CVPTList* list, int position);

struct CVPLinkedListNode {
  void* data = nullptr;
  CVPLinkedListNode* next = nullptr;
};

// A singly linked list; nodes count from 0 at the head. The list frees its nodes (not the data).
class CVPLinkedList {
 public:
  CVPLinkedList() = default;
  CVPLinkedList(const CVPLinkedList&) = delete;
  CVPLinkedList& operator=(const CVPLinkedList&) = delete;
  ~CVPLinkedList() { FreeNodes(); }

  int AddHead(void* data);
  // A new node after node, or at the head when node is null; returns the new node or null.
  CVPLinkedListNode* AddPos(void* data, CVPLinkedListNode* node);
  void* RemoveAt(int i);
  void* GetAt(int i) const;
  CVPLinkedListNode* GetTail() const;
  // Node i (i <= 0: the head), unlinked when unlink is set (the caller then owns it).
  CVPLinkedListNode* GetNodeAt(int i, int unlink);
  CVPLinkedListNode* InsertNodeAfter(CVPLinkedListNode* node, CVPLinkedListNode* predecessor);
  void FreeNodes();
  CVPLinkedListNode* GetHead() const { return head_; }
  CVPLinkedListNode* Detach();

 private:
  CVPLinkedListNode* head_ = nullptr;
};

struct CVPILinkedListNode {
  std::uint16_t id = 0;
  void* data = nullptr;
  CVPILinkedListNode* next = nullptr;
};

void ZeroIDListNode(CVPILinkedListNode* node);

// A singly linked list keyed by 16-bit IDs. The list frees its nodes (not the data). It keeps its tail, so that
// a loader appending entry after entry takes linear time; its nodes are linked only through its operations.
class CVPILinkedList {
 public:
  CVPILinkedList() = default;
  CVPILinkedList(const CVPILinkedList&) = delete;
  CVPILinkedList& operator=(const CVPILinkedList&) = delete;
  ~CVPILinkedList() { FreeNodes(); }

  // Appends at the tail.
  int Add(std::uint16_t id, void* data);
  // Unlinks and frees the first node with the ID; its data, or null. *found (may be null) says whether there was
  // such a node, which null data alone cannot tell.
  void* Remove(std::uint16_t id, bool* found = nullptr);
  void FreeNodes();
  CVPILinkedListNode* GetHead() const { return head_; }
  CVPILinkedListNode* Detach();

 private:
  CVPILinkedListNode* head_ = nullptr;
  CVPILinkedListNode* tail_ = nullptr;
};

// The head node; the list is left empty and the caller owns the chain.
CVPLinkedListNode* DetachListNodes(CVPLinkedList* list);
CVPILinkedListNode* DetachListNodes(CVPILinkedList* list);
void FreeNodeChain(CVPLinkedList* list);
void FreeNodeChain(CVPILinkedList* list);

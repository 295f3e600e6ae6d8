// Lists of pointers: by 1-based position, by 16-bit ID, with a type per item, and singly linked. None of them
// owns the objects it points to.
#include "framework/pointer_lists.h"

#include <new>

#include "framework/console.h"
#include "framework/last_error.h"

namespace {

// The two linked lists differ only in their nodes; their chains are freed and handed out alike.
template <class Node>
void FreeChain(Node*& head) {
  // The next pointer is read before the delete, because the node is gone afterwards. The head is
  // passed by reference and ends up null, so a second call finds nothing to free.
  while (head) {
    Node* next = head->next;
    delete head;
    head = next;
  }
}

// Hands the chain to the caller and leaves the head null, so the list's destructor does not delete
// nodes it no longer owns.
template <class Node>
Node* TakeChain(Node*& head) {
  Node* taken = head;
  head = nullptr;
  return taken;
}

}  // namespace

// ---- CVPList ----

int CVPList::Init(int n) {
  // The old contents go before n is checked, so a failed Init leaves an empty list, not the
  // previous one.
  items_.clear();
  firstFree_ = 0;
  if (n < 0) return 0;
  try {
    items_.assign(static_cast<std::size_t>(n), nullptr);
  } catch (...) {
    items_.clear();
    return 0;
  }
  return 1;
}

int CVPList::SetAt(int position, void* item) {
  if (position < 1 || position > GetCount()) return 0;
  items_[position - 1] = item;
  // Clearing a slot below the search start pulls the start back: with firstFree_ at 7, a null at
  // position 3 sets it to 2. Storing an item needs no update, since the search steps over used
  // slots.
  if (!item && position - 1 < firstFree_) firstFree_ = position - 1;
  return 1;
}

void* CVPList::Get(int position) const {
  if (position < 1 || position > GetCount()) {
    PrintMessage("ERROR (CVPList::Get): Position out of range: %d", position - 1);
    return nullptr;
  }
  return items_[position - 1];
}

void* CVPList::Find(int position) const {
  return position < 1 || position > GetCount() ? nullptr : items_[position - 1];
}

int CVPList::AddFirstFree(int* position, void* item) {
  for (int i = firstFree_; i < GetCount(); ++i) {
    if (!items_[i]) {
      items_[i] = item;
      // A null item leaves the slot free, so the search start may not pass it.
      firstFree_ = item ? i + 1 : i;
      if (position) *position = i + 1;
      return 1;
    }
  }
  // A full list puts the search start at the end, so the next call scans nothing until a slot is
  // freed or the list grows.
  firstFree_ = GetCount();
  return 0;
}

// With 4 used slots and a growth of 3, the list becomes 7 long, the item goes to index 4 and
// *position is 5; positions 6 and 7 stay free. On failure *position is not written.
int CVPList::Add(int* position, void* item, int growth) {
  if (AddFirstFree(position, item)) return 1;
  if (growth < 1) return 0;
  int old = GetCount();
  if (!Resize(old + growth)) return 0;
  items_[old] = item;
  if (position) *position = old + 1;
  return 1;
}

// Shrinking drops the pointers past n without freeing their objects.
int CVPList::Resize(int n) {
  if (n < 0) return 0;
  try {
    items_.resize(static_cast<std::size_t>(n), nullptr);
  } catch (...) {
    return 0;
  }
  // A start left past the end would hide free slots after a later growth: full at 10, cut to 4 and
  // grown to 8, a search from 10 would miss indices 4 to 7.
  if (firstFree_ > n) firstFree_ = n;
  return 1;
}

int CVPList::CountUsed() const {
  int used = 0;
  for (void* item : items_) used += item != nullptr;
  return used;
}

// ---- CVPIList ----

int CVPIList::Init(int capacity, int ringStart) {
  slots_.Reset();
  if (capacity < 0) {
    SetLastErrorText("CVPIList::Init: Failed to create container list");
    return 0;
  }
  // A negative ring start counts as 0, which makes the whole list the ring.
  switch (slots_.Make(capacity, ringStart < 0 ? 0 : ringStart)) {
    case CSlotMake::kMade:
      return 1;
    case CSlotMake::kNoItemRoom:
      SetLastErrorText("CVPIList::Init: Failed to create container list");
      return 0;
    case CSlotMake::kNoIDRoom:
      SetLastErrorText("CVPIList::Init: Failed to create ID list");
      return 0;
  }
  return 0;
}

// Turns a slot number, negative for no match, into the 1 or 0 the callers expect; slot 0 is a
// valid match. *index is left alone when nothing was found.
int CVPIList::Found(int slot, int* index) {
  if (slot < 0) return 0;
  if (index) *index = slot;
  return 1;
}

int CVPIList::FindPos(std::uint16_t id, int* index) const { return Found(slots_.Find(id), index); }

int CVPIList::GetPosLSForward(std::uint16_t id, int* index, int start) const {
  // The start slot itself is searched too, so it must exist; an empty list has no valid start.
  if (!slots_.InRange(start)) {
    PrintDebugPlain("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  return Found(slots_.ScanForward(id, start), index);
}

int CVPIList::GetPosLSBackward(std::uint16_t id, int* index, int start) const {
  if (!slots_.InRange(start)) {
    PrintDebugPlain("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  // Runs from start down to slot 0, so of several slots with the ID the nearest at or below start
  // wins.
  return Found(slots_.ScanBackward(id, start), index);
}

// ---- CVPTList ----

int CVPTList::Init(int n) {
  Clear();
  if (n < 0) return 0;
  try {
    items_.assign(static_cast<std::size_t>(n), nullptr);
    types_.assign(static_cast<std::size_t>(n), 0);
  } catch (...) {
    // The second assign can fail after the first succeeded; clearing both keeps the two vectors
    // the same length, which the range checks on items_ alone rely on.
    Clear();
    return 0;
  }
  return 1;
}

int CVPTList::SetAt(int position, void* item, std::uint16_t type) {
  if (position < 1 || position > GetCount()) return 0;
  items_[position - 1] = item;
  types_[position - 1] = type;
  return 1;
}

int CVPTList::AddFirstFree(int* position, void* item, std::uint16_t type) {
  for (int i = 0; i < GetCount(); ++i) {
    // The item alone decides whether a slot is free; a type stored with a null item does not
    // reserve it.
    if (!items_[i]) {
      items_[i] = item;
      types_[i] = type;
      if (position) *position = i + 1;
      return 1;
    }
  }
  return 0;
}

std::uint16_t CVPTList::GetType(int position) const {
  // 0 is also a type that can be stored, so it does not prove the position is out of range.
  return position < 1 || position > GetCount() ? 0 : types_[position - 1];
}

void* CVPTList::GetItem(int position) const {
  return position < 1 || position > GetCount() ? nullptr : items_[position - 1];
}

void CVPTList::Clear() {
  items_.clear();
  types_.clear();
}

void ZeroVPTList(CVPTList* list) {
  if (list) list->Clear();
}
int InitVPTList(CVPTList* list, int n) { return list ? list->Init(n) : 0; }
int SetVPTListAt(CVPTList* list, int position, void* item, std::uint16_t type) {
  return list ? list->SetAt(position, item, type) : 0;
}
int AddVPTListFirstFree(CVPTList* list, int* position, void* item, std::uint16_t type) {
  return list ? list->AddFirstFree(position, item, type) : 0;
}
std::uint16_t GetVPTListType(const CVPTList* list, int position) { return list ? list->GetType(position) : 0; }
void* GetVPTListItem(const CVPTList* list, int position) { return list ? list->GetItem(position) : nullptr; }

// ---- CVPLinkedList ----

int CVPLinkedList::AddHead(void* data) {
  CVPLinkedListNode* node = new (std::nothrow) CVPLinkedListNode;
  if (!node) {
    PrintMessage("ERROR (CVPLinkedList::AddHead): Could not allocate new node");
    return 0;
  }
  node->data = data;
  node->next = head_;
  head_ = node;
  return 1;
}

CVPLinkedListNode* CVPLinkedList::AddPos(void* data, CVPLinkedListNode* node) {
  CVPLinkedListNode* added = new (std::nothrow) CVPLinkedListNode;
  if (!added) {
    PrintMessage("ERROR (CVPLinkedList::AddHead): Could not allocate new node");
    return nullptr;
  }
  added->data = data;
  if (!node) {
    added->next = head_;
    head_ = added;
    return added;
  }
  // The warning does not stop the insertion: adding b after a in a, c gives a, b, c.
  if (node->next) PrintMessage("WARNING (CVPLinkedList::AddPos): Next exists");
  added->next = node->next;
  node->next = added;
  return added;
}

// Walks with previous one node behind, since unlinking must change the pointer that leads to the
// node. An index past the end gives null and changes nothing.
CVPLinkedListNode* CVPLinkedList::GetNodeAt(int i, int unlink) {
  CVPLinkedListNode* previous = nullptr;
  CVPLinkedListNode* node = head_;
  for (int k = 0; node && k < i; ++k) {
    previous = node;
    node = node->next;
  }
  if (node && unlink) {
    if (previous) {
      previous->next = node->next;
    } else {
      head_ = node->next;
    }
    // Cuts the unlinked node off, so its new owner cannot walk back into the list.
    node->next = nullptr;
  }
  return node;
}

void* CVPLinkedList::RemoveAt(int i) {
  CVPLinkedListNode* node = GetNodeAt(i, 1);
  // Null can mean there was no such node or that the node held null data.
  if (!node) return nullptr;
  void* data = node->data;
  delete node;
  return data;
}

void* CVPLinkedList::GetAt(int i) const {
  if (i < 0) return nullptr;
  CVPLinkedListNode* node = head_;
  for (int k = 0; node && k < i; ++k) node = node->next;
  return node ? node->data : nullptr;
}

CVPLinkedListNode* CVPLinkedList::GetTail() const {
  CVPLinkedListNode* node = head_;
  while (node && node->next) node = node->next;
  return node;
}

// The list takes over the node and overwrites its next pointer, so pass a single node, not a
// chain. The result is the predecessor when there is one, otherwise the new head; inserting b and
// then c after a gives a, c, b.
CVPLinkedListNode* CVPLinkedList::InsertNodeAfter(CVPLinkedListNode* node, CVPLinkedListNode* predecessor) {
  if (!node) return predecessor;
  if (!predecessor) {
    node->next = head_;
    head_ = node;
    return node;
  }
  node->next = predecessor->next;
  predecessor->next = node;
  return predecessor;
}

void CVPLinkedList::FreeNodes() { FreeChain(head_); }

CVPLinkedListNode* CVPLinkedList::Detach() { return TakeChain(head_); }

// ---- CVPILinkedList ----

void ZeroIDListNode(CVPILinkedListNode* node) {
  // Clears the fields only; nodes that followed this one are neither freed nor reachable through
  // it any more.
  if (node) *node = CVPILinkedListNode{};
}

int CVPILinkedList::Add(std::uint16_t id, void* data) {
  CVPILinkedListNode* node = new (std::nothrow) CVPILinkedListNode;
  if (!node) {
    PrintMessage("ERROR (CVPILinkedList::Add): Could not allocate new node");
    return 0;
  }
  node->id = id;
  node->data = data;
  // tail_ is null exactly when the list is empty, so the first node also becomes the head.
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
  return 1;
}

void* CVPILinkedList::Remove(std::uint16_t id, bool* found) {
  if (found) *found = false;
  CVPILinkedListNode* previous = nullptr;
  // link addresses the pointer that leads to the current node, head_ or a next field, so removing
  // the head needs no special case. previous is kept only to repair the tail.
  for (CVPILinkedListNode** link = &head_; *link; previous = *link, link = &(*link)->next) {
    if ((*link)->id == id) {
      CVPILinkedListNode* node = *link;
      *link = node->next;
      // Removing the only node sets tail_ to null, as previous is still null, and the next Add
      // starts a new head.
      if (node == tail_) tail_ = previous;
      void* data = node->data;
      delete node;
      if (found) *found = true;
      return data;
    }
  }
  return nullptr;
}

void CVPILinkedList::FreeNodes() {
  FreeChain(head_);
  // Left set, tail_ would point to a deleted node and the next Add would write into it.
  tail_ = nullptr;
}

CVPILinkedListNode* CVPILinkedList::Detach() {
  // With the old tail kept, the next Add would extend the caller's chain while head_ stayed null.
  tail_ = nullptr;
  return TakeChain(head_);
}

CVPLinkedListNode* DetachListNodes(CVPLinkedList* list) { return list ? list->Detach() : nullptr; }
CVPILinkedListNode* DetachListNodes(CVPILinkedList* list) { return list ? list->Detach() : nullptr; }
void FreeNodeChain(CVPLinkedList* list) {
  if (list) list->FreeNodes();
}
void FreeNodeChain(CVPILinkedList* list) {
  if (list) list->FreeNodes();
}

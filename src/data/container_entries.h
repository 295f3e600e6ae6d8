// The container block (a vehicle's cargo, a container item's content) and the item entries inventories share.
#pragma once

#include <cstdio>

#include "data/item_container.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"
#include "framework/token_reader.h"

// The word that closes a container block; a block cut off before it fails, so a damaged save is never taken
// for a whole one.
constexpr const char* kContainerEndWord = "END";

// Shared item-entry parts.
// "game ID, definition ID, quantity" of one entry into the item; how many of the three were read.
int ParseInventoryEntry(const char* text, CGItemObj* item);
// Writes one entry: "; " on an open line, else "INVEX: " (the line is then open); then "%d %d %d" and each
// secondary line that applies ("CHARGES:", the vehicle lines, "SECCHECK"), each after a line end of its own,
// which closes the line. 1; 0 for a missing argument or a failed write.
int SaveInventoryEntry(int* lineOpen, std::FILE* file, const CGItemObj* item);
// A word read at the start of a line after an entry: the secondary lines fill the last entry read (the rest
// of their line is left to the caller); any other word is ignored with 1. A secondary line without a last
// entry, without its value, or a vehicle line for an item that holds another kind of object: the error line
// and 0.
int LoadInventorySecEntries(const char* word, std::FILE* file, CGItemObj* last);

// The container block after its "INV:" key: the weight, the entries and their secondary lines up to "END" (the
// rest of the "END" line is left unread). A new container, or none with an error line; what a failed read
// made is freed.
CContainerPtr LoadContainerEntries(CDataFileReader* reader);
// "INV: weight", the entries and "END"; 1, 0 for a missing argument or a failed write.
int SaveContainerEntries(std::FILE* file, const CIContainer* container);
// The entries of the rest of the current line and of the following lines up to "END", after the list's last
// node and in file order. 0 with an error line on a failure (items already read stay in the list) and when
// the file ends before "END".
int LoadLLInventoryOpenFile(CDataFileReader* reader, CVPLinkedList* list);
// The entries of the rest of the line, each inserted after *current (at the head when none), which moves on
// to it; *last becomes the line's last item (none when the line had none). On a failure the item is freed,
// *last becomes none and 0 is returned.
int LoadLLInventoryEntry(std::FILE* file, CVPLinkedList* list, CGItemObj** last, CVPLinkedListNode** current);
// The entries of the list in list order on a line already open (after "INV: weight"), the line end and
// "END"; a missing list writes "END" all the same. 1; 0 for no file or a failed write.
int SaveLLInventoryEntries(std::FILE* file, const CVPLinkedList* list);

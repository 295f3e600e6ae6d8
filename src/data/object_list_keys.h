// Map object lists: the reading state and key rows every kind's section shares, and the helpers its keys use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "data/map_objects.h"
#include "framework/console.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/pointer_lists.h"
#include "framework/token_reader.h"

struct CObjectListRead;

// What a key needs before it can take effect.
enum class ObjectKeyNeed {
  kNone,         // entry lines and "DEFAULT:"
  kSkipWithout,  // passed over while the section has no current object yet
  kFailWithout,  // fails the whole load while there is none
};

// A handler is placed just after its key; false fails the load (it prints its own error line).
using ObjectKeyHandler = bool (*)(CObjectListRead& r, int param);
using ObjectKeyRow = TKeywordHandlerRow<ObjectKeyHandler, ObjectKeyNeed>;

// One kind of list: its letter, the word that names its objects in messages, its keys and its writer.
struct CObjectListKind {
  char letter;
  const char* name;
  const ObjectKeyRow* keys;
  std::size_t keyCount;
  void (*freeList)(CVPList* list);
  // One object's lines under its ID (its list position, which is what a reload places it by, whatever its
  // stored ID says); false on a failed write. Null: the kind is never saved (its section stays empty).
  bool (*write)(std::FILE* file, const void* obj, int id);
};

extern const CObjectListKind kCreatureListKind;
extern const CObjectListKind kLocationListKind;
extern const CObjectListKind kItemListKind;
extern const CObjectListKind kVehicleListKind;

using CObjectOwner = std::unique_ptr<void, void (*)(void*)>;

struct CObjectListRead {
  CDataFileReader* reader;
  CVPList* list;
  const CObjectListKind* kind;
  std::int64_t nextAutoID = 1;
  // What the key lines modify: the last entry (also one dropped for its ID) or the creature template.
  void* current = nullptr;
  // An entry dropped for its ID, kept until the next entry so that its own key lines still have an object.
  CObjectOwner dropped{nullptr, nullptr};
  std::unique_ptr<CGCreatureObj> creatureTemplate{};
  // A "NEXT:" line: the location of the next "L:" line starts switched off.
  bool nextStartsOff = false;

  // The rest of the current line, kept until the next call (one buffer for the whole section, so no line
  // costs an allocation).
  std::string line{};

  std::FILE* File() const { return reader->GetFile(); }
  // The rest of the current line; its line end is left unread.
  const std::string& Rest() {
    const char* text = reader->ReadRestOfLine();
    line.assign(text ? text : "");
    return line;
  }
};

// The quoted text that stands for none.
inline constexpr const char* kNoTextWord = "<NULL>";

// The values of a key stand on the rest of its line.
inline constexpr CLineRules kObjectListLine{LineBlanks::kBlank};

// Takes the entry's ID (0: the next automatic ID) and stores obj at that position, replacing (with a warning)
// an object given the same ID before. Outside the list: the kind's "Could not load" line, and obj is dropped
// at the next entry. Either way obj becomes the current object.
void PlaceObject(CObjectListRead& r, std::uint16_t givenID, void* obj, void (*free)(void*), std::uint16_t* gameID);

template <class T>
void FreeObject(void* obj) {
  delete static_cast<T*>(obj);
}

template <class T>
void PlaceObject(CObjectListRead& r, std::uint16_t givenID, std::unique_ptr<T> obj) {
  T* raw = obj.release();
  PlaceObject(r, givenID, raw, FreeObject<T>, &raw->gameID);
}

// "ERROR: Must define type ID": an entry without a definition fails the load.
bool RefuseNoDefinition();

template <class T>
T* Current(CObjectListRead& r) {
  return static_cast<T*>(r.current);
}

// The field a member pointer names in an object of class T (which may have it from its base).
template <class T, auto Field>
using FieldOf = std::remove_reference_t<decltype(std::declval<T&>().*Field)>;

// "number": the rest of the line read as an integer by its leading digits, cut to the field's width. A line
// with nothing after its key leaves the field as it was.
template <class T, auto Field>
bool KeyNumber(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  int value = 0;
  if (CLineCursor(rest, kObjectListLine).IntWord(&value)) Current<T>(r)->*Field = static_cast<FieldOf<T, Field>>(value);
  return true;
}

// "%hu": one unsigned 16-bit number, cut to the field's width (signed fields take back what "%d" wrote).
template <class T, auto Field>
bool KeyShort(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::uint16_t value = 0;
  if (CLineCursor(rest, kObjectListLine).U16(&value)) Current<T>(r)->*Field = static_cast<FieldOf<T, Field>>(value);
  return true;
}

// A key alone that sets the row's bits in a flag field.
template <class T, auto Field>
bool KeyFlag(CObjectListRead& r, int bits) {
  auto& field = Current<T>(r)->*Field;
  field = static_cast<FieldOf<T, Field>>(field | bits);
  return true;
}

// A key alone that sets its field to the row's value.
template <class T, auto Field>
bool KeySet(CObjectListRead& r, int value) {
  Current<T>(r)->*Field = static_cast<FieldOf<T, Field>>(value);
  return true;
}

// A word through a keyword table, which takes a number for a word it does not know.
template <class T, auto Field, std::uint8_t (*Parse)(const char*)>
bool KeyWord(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::string word;
  if (CLineCursor(rest, kObjectListLine).Word(&word)) Current<T>(r)->*Field = Parse(word.c_str());
  return true;
}

// A text in double quotes; "" or "<NULL>" leaves none, a line without a quoted text leaves the field alone.
template <class T, auto Field>
bool KeyText(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::string text;
  if (!CLineCursor(rest, kObjectListLine).Quoted(&text)) return true;
  CDefText& field = Current<T>(r)->*Field;
  if (text.empty() || text == kNoTextWord) {
    field.Reset();
    return true;
  }
  if (!field.Set(text.c_str())) PrintMessage("ERROR (LoadObjectList): Out of memory for a text");
  return true;
}

// "INV:": the container block (the cargo of a vehicle, the content of an item). A block that cannot be read
// fails the load.
CContainerPtr LoadObjectContainer(CObjectListRead& r);

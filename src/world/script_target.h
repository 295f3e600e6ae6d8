// The script target slot and object handles: what a running script works on, and how a caller finds an object
// again after a script that may have removed it or changed the map.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "script/script_records.h"
#include "world/map_iterators.h"

class CGCreatureObj;
class CGItemObj;
class CGPC;
class CGVehicleObj;

// One run of the party iterator command: the next slot to visit and who was active when it began.
struct CGPartyIterator {
  std::uint8_t nextSlot = 0;
  CGPC* startActive = nullptr;  // borrowed from the party list
};

// Knows the kind of its record: objects of the map or an inventory are borrowed (their lists own them and clear
// the slot when they go), iterators and start records are owned. A reader asking for another kind than the one
// held sees no object.
class CGScriptTarget {
 public:
  void Clear() { value_ = std::monostate{}; }
  bool Empty() const { return std::holds_alternative<std::monostate>(value_); }

  void SetItem(CGItemObj* item) { SetBorrowed(item); }
  void SetCreature(CGCreatureObj* creature) { SetBorrowed(creature); }
  void SetVehicle(CGVehicleObj* vehicle) { SetBorrowed(vehicle); }
  // The slot takes the record over; the record is returned for the caller to fill.
  template <class T>
  T* Own(std::unique_ptr<T> record) {
    T* raw = record.get();
    value_ = std::move(record);
    return raw;
  }

  CGItemObj* GetItem() const { return GetBorrowed<CGItemObj>(); }
  CGCreatureObj* GetCreature() const { return GetBorrowed<CGCreatureObj>(); }
  CGVehicleObj* GetVehicle() const { return GetBorrowed<CGVehicleObj>(); }
  CCircleIterator* GetCircleIterator() const { return GetOwned<CCircleIterator>(); }
  CSLineIterator* GetSLineIterator() const { return GetOwned<CSLineIterator>(); }
  CGPartyIterator* GetPartyIterator() const { return GetOwned<CGPartyIterator>(); }
  CGZMStartOpts* GetZMStartOpts() const { return GetOwned<CGZMStartOpts>(); }
  CGDynZMStartOpts* GetDynZMStartOpts() const { return GetOwned<CGDynZMStartOpts>(); }

  // Whether the slot holds this very object (of any kind).
  bool Names(const void* object) const;
  // Empties the slot when it holds the object: the object is about to go.
  void Forget(const void* object) {
    if (object && Names(object)) Clear();
  }

 private:
  using Value = std::variant<std::monostate, CGItemObj*, CGCreatureObj*, CGVehicleObj*,
                             std::unique_ptr<CCircleIterator>, std::unique_ptr<CSLineIterator>,
                             std::unique_ptr<CGPartyIterator>, std::unique_ptr<CGZMStartOpts>,
                             std::unique_ptr<CGDynZMStartOpts>>;

  template <class T>
  void SetBorrowed(T* object) {
    if (object) {
      value_ = object;
    } else {
      Clear();
    }
  }
  template <class T>
  T* GetBorrowed() const {
    T* const* held = std::get_if<T*>(&value_);
    return held ? *held : nullptr;
  }
  template <class T>
  T* GetOwned() const {
    const std::unique_ptr<T>* held = std::get_if<std::unique_ptr<T>>(&value_);
    return held ? held->get() : nullptr;
  }

  Value value_;
};

// A map object named by its kind (1 creature, 2 vehicle, 3 location, 4 item), its 1-based list position and
// its serial number: it resolves to that object while it is still in that slot of the current map's list, and
// to none once it was removed, the slot taken by another object or the map changed.
struct CGObjectHandle {
  std::uint8_t kind = 0;
  std::uint16_t index = 0;
  std::uint32_t serial = 0;
};

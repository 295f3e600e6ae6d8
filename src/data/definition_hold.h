// Held definitions: an object's hold on a definition, released when the holder goes, so no count is missed.
#pragma once

#include <utility>

#include "data/definition_records.h"

// Holds the definition for as long as the holder lives (see HoldDef): a definition its list lets go of in the
// meantime is freed when the last holder goes. Moving hands the hold over; a copy takes a hold of its own.
template <class T = CGDef>
class CDefHold {
 public:
  CDefHold() = default;
  explicit CDefHold(T* def) : def_(def) { HoldDef(def_); }
  ~CDefHold() { ReleaseDef(def_); }
  CDefHold(const CDefHold& other) : CDefHold(other.def_) {}
  CDefHold& operator=(const CDefHold& other) {
    reset(other.def_);
    return *this;
  }
  CDefHold(CDefHold&& other) noexcept : def_(std::exchange(other.def_, nullptr)) {}
  CDefHold& operator=(CDefHold&& other) noexcept {
    if (this != &other) {
      ReleaseDef(def_);
      def_ = std::exchange(other.def_, nullptr);
    }
    return *this;
  }

  // Holds def instead (null: nothing). The new hold is taken first, so holding the same definition again
  // never frees it on the way.
  void reset(T* def = nullptr) {
    HoldDef(def);
    ReleaseDef(def_);
    def_ = def;
  }

  T* get() const { return def_; }
  T* operator->() const { return def_; }
  explicit operator bool() const { return def_ != nullptr; }

 private:
  T* def_ = nullptr;
};

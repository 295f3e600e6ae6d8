// Object serial numbers: every new map object takes one, so that a handle kept across a script can tell the
// object it named from another one that took its list slot later.
#pragma once

#include <cstdint>

class CObjectSerial {
 public:
  CObjectSerial() : value_(Next()) {}
  // A copy is another object.
  CObjectSerial(const CObjectSerial&) : value_(Next()) {}
  // Assigning an object's fields keeps the object's own number.
  CObjectSerial& operator=(const CObjectSerial&) { return *this; }

  std::uint32_t Get() const { return value_; }

 private:
  // Never 0, so a zeroed handle names nothing.
  static std::uint32_t Next();

  std::uint32_t value_;
};

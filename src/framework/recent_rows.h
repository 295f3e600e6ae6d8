// The few rows a loader keeps of what it read last, found by a match and replaced oldest first, so a loader that
// reads the same few files again keeps what it learnt of each in one place.
#pragma once

#include <cstddef>

template <class Row, std::size_t N>
class CRecentRows {
 public:
  // The first row that matches; null when none does.
  template <class Match>
  Row* Find(Match match) {
    for (Row& row : rows_) {
      if (match(row)) return &row;
    }
    return nullptr;
  }
  // The row that matches, or else the oldest one, for the caller to fill.
  template <class Match>
  Row& Take(Match match) {
    if (Row* row = Find(match)) return *row;
    Row& row = rows_[next_];
    next_ = (next_ + 1) % N;
    return row;
  }

 private:
  Row rows_[N];
  std::size_t next_ = 0;
};

// Owned pointers freed by the free function of their kind, for records whose loaders hand out raw pointers.
#pragma once

#include <memory>

template <auto Free>
struct CFreeBy {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};

// e.g. COwnedPtr<CVPList, FreeEffectTable>: the table, freed by its own free function when the owner goes.
template <class T, auto Free>
using COwnedPtr = std::unique_ptr<T, CFreeBy<Free>>;

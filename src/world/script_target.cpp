// The script target slot and object handles.
#include "world/script_target.h"

// Compares the address held, borrowed or owned, with the given one, so Forget can empty the slot.
bool CGScriptTarget::Names(const void* object) const {
  return std::visit(
      [object](const auto& held) -> bool {
        using Held = std::decay_t<decltype(held)>;
        // An empty slot matches nothing, not even null.
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return false;
        } else if constexpr (std::is_pointer_v<Held>) {
          return held == object;
        } else {
          return held.get() == object;
        }
      },
      value_);
}

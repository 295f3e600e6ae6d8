// Fuzz target: the complex spells file, and the lookups of a character's known spells in it.
#include "data/cspell_list.h"
#include "support/fuzz_run.h"

namespace {

// Known spell IDs as a character might hold them: the ends of the range among them.
const std::uint16_t kKnown[] = {0, 1, 2, 3, 7, 255, 65535};
constexpr int kKnownCount = sizeof kKnown / sizeof kKnown[0];

}  // namespace

ORVANEL_FUZZ_TARGET(cspells) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/cspells.dat", run.Part(0));
  CSpellListPtr list(LoadCSpellList(1));
  if (!list) return 0;
  ListCSpellsEx(list.get(), kKnown, kKnownCount, 255, 1);
  GetNthCSpell(list.get(), kKnown, kKnownCount, 255, 2);
  FindCSpellByName(list.get(), kKnown, kKnownCount, 255, "a");
  return 0;
}

// The flag line of a character file: the byte flags as their list size and the positions that are set.
#include "data/flag_list_line.h"

#include <memory>
#include <new>

#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kFlagEntry{LineBlanks::kBlank};

// One "position value" entry; an entry without a number is passed over.
void LoadFlagEntry(CBList* list, const char* text) {
  CLineCursor c(text, kFlagEntry);
  std::int64_t position = 0;
  if (!c.Number(&position)) return;
  std::uint8_t value = 0;
  c.U8(&value);
  // The range test runs on the 64-bit number, so the cast to int below cannot turn a huge position
  // into a valid one.
  if (position < 1 || position > list->GetSize()) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Could not load %lld", static_cast<long long>(position));
    return;
  }
  SetBListByte(list, static_cast<int>(position), value);
}

}  // namespace

int LoadCreateBListOpenFile(std::FILE* file, CBList** list) {
  if (!file || !list) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Missing parameter(s)");
    return 0;
  }
  std::int64_t size = 0;
  if (!NumberFollowsOnLineOpenFile(file) || !ReadNumberOpenFile(file, &size)) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Missing list size");
    return 0;
  }
  // Checked before the cast to int and before anything is allocated; 0 and 65535 themselves are
  // accepted.
  if (size < 0 || size > kMaxFlagListSize) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Invalid list size %lld", static_cast<long long>(size));
    return 0;
  }
  // The new list is built apart from *list, so each early return frees it and leaves the caller's
  // list alone.
  std::unique_ptr<CBList> flags(new (std::nothrow) CBList);
  if (!flags || !InitBList(flags.get(), static_cast<int>(size))) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Could not create list");
    return 0;
  }
  while (const char* entry = ReadListEntryOpenFile(file)) LoadFlagEntry(flags.get(), entry);
  // The old list goes only once the new one is filled. *list must be null or a list made with new.
  delete *list;
  *list = flags.release();
  return 1;
}

int SaveBListOpenFile(std::FILE* file, const CBList* list, const char* key) {
  if (!file) return 0;
  if (!list) return 1;
  // The first failed write clears ok and ends the loop. A list of 5 with 1 at position 2 and 7 at
  // position 5 gives "FLAGS: 5; 2 1; 5 7".
  bool ok = std::fprintf(file, "%s: %d", key ? key : kFlagListKey, list->GetSize()) >= 0;
  const std::uint8_t* bytes = list->GetData();
  for (int i = 0; ok && i < list->GetSize(); ++i) {
    // Positions in the file count from 1 and bytes from 0, hence i + 1, which LoadFlagEntry reads
    // back.
    if (bytes[i] != 0) ok = std::fprintf(file, "; %d %d", i + 1, bytes[i]) >= 0;
  }
  return ok && std::fputc('\n', file) != EOF ? 1 : 0;
}
